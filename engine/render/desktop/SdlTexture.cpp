#include "engine/render/desktop/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque,
                       SDL_Surface* texels)
    : Texture(w, h, std::move(name), target, opaque), texture_(t), texels_(texels) {}

SdlTexture::~SdlTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (texels_)
        SDL_FreeSurface(texels_);
}

} // namespace engine
