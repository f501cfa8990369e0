#pragma once

#include "engine/render/Texture.h"

struct SDL_Texture;

namespace engine {

// A texture of SDL's renderer. Owns its SDL texture, which SDL frees together with its renderer,
// so it must go before the renderer that made it.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque,
               bool readable);
    ~SdlTexture() override;

    SDL_Texture* sdl() const { return texture_; }
    // The renderer may lock it to read its texels (pictures on the software renderer, which
    // paints turned and stretched pictures itself).
    bool isReadable() const { return readable_; }

private:
    SDL_Texture* texture_ = nullptr;
    bool readable_ = false;
};

} // namespace engine
