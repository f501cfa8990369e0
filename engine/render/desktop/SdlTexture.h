#pragma once

#include "engine/render/Texture.h"
#include "engine/render/desktop/TargetTexels.h"

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A texture of SDL's renderer. Owns its SDL texture, which SDL frees together with its renderer,
// so it must go before the renderer that made it.
class SdlTexture : public Texture {
public:
    // texels (owned, may be null): a copy of the picture's pixels for the renderer to read.
    SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque,
               SDL_Surface* texels);
    ~SdlTexture() override;

    SDL_Texture* sdl() const { return texture_; }
    // Pictures on the software renderer keep their texels (in the pictures' ARGB8888 layout),
    // which it reads to paint turned and stretched pictures itself.
    bool isReadable() const { return texels_ != nullptr; }
    const SDL_Surface* texels() const { return texels_; }
    // For each texel row, the first column and the column past the last whose texels are not
    // wholly see-through (equal when the whole row is): blending skips the rest unread. Null
    // without texels.
    const std::int32_t* seenColumns() const {
        return seenColumns_.empty() ? nullptr : seenColumns_.data();
    }

    // A render texture's pixels as last read back (render textures only).
    TargetTexels& targetTexels() const { return targetTexels_; }

private:
    void findSeenColumns();

    SDL_Texture* texture_ = nullptr;
    SDL_Surface* texels_ = nullptr;
    std::vector<std::int32_t> seenColumns_;
    mutable TargetTexels targetTexels_;
};

} // namespace engine
