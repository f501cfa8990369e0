/*
 * Keeps one streaming texture and makes a bigger one only when a request does not fit, so it may
 * be larger than asked for.
 */
#include "engine/render/desktop/ScratchTexture.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

bool ScratchTexture::ensure(SDL_Renderer* renderer, int width, int height) {
    if (texture_ && width <= width_ && height <= height_)
        return true;
    // Neither side shrinks: 100 x 50 followed by 60 x 80 gives 100 x 80.
    int w = std::max(width, width_), h = std::max(height, height_);
    SDL_Texture* grown =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!grown) {
        log("renderer: no scratch texture of %d x %d pixels: %s", w, h, SDL_GetError());
        return false;
    }
    // Freed only now, so a failed creation leaves the old texture and its size in place.
    release();
    texture_ = grown;
    width_ = w;
    height_ = h;
    return true;
}

void ScratchTexture::release() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
}

} // namespace engine
