/*
 * Hands the size, name and two flags to the base class, and destroys the SDL texture with the
 * object if there is one.
 */
#include "engine/render/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque,
                       bool readable)
    : Texture(w, h, std::move(name), target, opaque), texture_(t), readable_(readable) {}

SdlTexture::~SdlTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

} // namespace engine
