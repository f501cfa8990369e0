#pragma once

#include "engine/render/Texture.h"

struct SDL_Texture;

namespace engine {

// A texture of SDL's renderer. Owns its SDL texture, which SDL frees together with its renderer,
// so it must go before the renderer that made it.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque);
    ~SdlTexture() override;

    SDL_Texture* sdl() const { return texture_; }

private:
    SDL_Texture* texture_ = nullptr;
};

} // namespace engine
