#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

namespace engine {

namespace {

// Pictures are PNG, and particle files may embed TIFF; anything else is refused before decoding.
bool looksLikePicture(SDL_RWops* rw) {
    return IMG_isPNG(rw) || IMG_isTIF(rw);
}

SDL_Surface* decode(const std::vector<unsigned char>& bytes, const std::string& name) {
    if (bytes.empty()) {
        log("picture \"%s\" could not be decoded: the file is empty", name.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    if (!looksLikePicture(rw)) {
        SDL_RWclose(rw);
        log("picture \"%s\" could not be decoded: not a PNG or TIFF picture", name.c_str());
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    // Every picture, render texture and the off-screen output share one pixel layout, the one
    // SDL's software blitters have their fastest copies and blends for.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
    return converted;
}

} // namespace

std::shared_ptr<Texture> Texture::fromImageBytes(Renderer& renderer,
                                                 const std::vector<unsigned char>& bytes,
                                                 const std::string& name) {
    SDL_Surface* surface = decode(bytes, name);
    if (!surface)
        return nullptr;
    auto texture = renderer.createTexture(surface, name);
    SDL_FreeSurface(surface);
    return texture;
}

std::shared_ptr<Texture> Texture::createTarget(Renderer& renderer, int width, int height) {
    return renderer.createTarget(width, height);
}

} // namespace engine
