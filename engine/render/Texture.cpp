#include "engine/render/Texture.h"

#include "engine/base/Log.h"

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

// Whether every texel of a 32-bit surface with alpha in its top byte is fully opaque.
bool everyTexelOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & 0xff000000u) != 0xff000000u)
                return false;
    }
    return true;
}

bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A streaming texture on the software renderer is a plain surface: locking it hands out its own
// pixels, without a copy, so the renderer can read the texels it paints.
SDL_Texture* streamingCopyOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format,
                                       SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

} // namespace

std::shared_ptr<Texture> Texture::fromImageBytes(SDL_Renderer* renderer,
                                                 const std::vector<unsigned char>& bytes,
                                                 const std::string& name) {
    SDL_Surface* surface = decode(bytes, name);
    if (!surface)
        return nullptr;
    bool readable = renderer && drawsInSoftware(renderer);
    SDL_Texture* t = nullptr;
    if (readable)
        t = streamingCopyOf(renderer, surface);
    else if (renderer)
        t = SDL_CreateTextureFromSurface(renderer, surface);
    int w = surface->w, h = surface->h;
    bool opaque = everyTexelOpaque(surface);
    SDL_FreeSurface(surface);
    if (!t) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(),
            renderer ? SDL_GetError() : "no renderer");
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto texture = std::shared_ptr<Texture>(new Texture(t, w, h, name, false));
    texture->opaque_ = opaque;
    texture->readable_ = readable;
    return texture;
}

std::shared_ptr<Texture> Texture::createTarget(SDL_Renderer* renderer, int width, int height) {
    if (!renderer || width <= 0 || height <= 0) {
        log("render texture of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       width, height);
    if (!t) {
        log("render texture of %d x %d pixels cannot be made: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A new render texture starts transparent; whatever was being drawn into stays the target.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, t);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
    return std::shared_ptr<Texture>(new Texture(t, width, height, std::string(), true));
}

Texture::Texture(SDL_Texture* t, int w, int h, std::string name, bool target)
    : texture_(t), width_(w), height_(h), name_(std::move(name)), target_(target) {}

Texture::~Texture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

} // namespace engine
