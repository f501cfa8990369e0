#include "engine/render/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque)
    : Texture(w, h, std::move(name), target, opaque), texture_(t) {}

SdlTexture::~SdlTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

} // namespace engine
