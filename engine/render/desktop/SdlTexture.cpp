/*
 * Takes ownership of an SDL texture and an optional surface of its texels, whose visible columns
 * are measured once, at construction, so later changes to the surface would not show in
 * seenColumns().
 */
#include "engine/render/desktop/SdlTexture.h"

#include <SDL.h>

#include <cstddef>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* t, int w, int h, std::string name, bool target, bool opaque,
                       SDL_Surface* texels)
    : Texture(w, h, std::move(name), target, opaque), texture_(t), texels_(texels) {
    if (texels_)
        findSeenColumns();
}

void SdlTexture::findSeenColumns() {
    seenColumns_.assign(std::size_t(texels_->h) * 2, 0);
    for (int y = 0; y < texels_->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(texels_->pixels) +
            std::ptrdiff_t(y) * texels_->pitch);
        // Alphas 0, 0, 9, 0, 7, 0 give first 2 and end 5, gap included; a wholly see-through row
        // gives the width twice.
        int first = 0, end = texels_->w;
        while (first < end && (row[first] >> 24) == 0)
            ++first;
        while (end > first && (row[end - 1] >> 24) == 0)
            --end;
        seenColumns_[std::size_t(y) * 2] = first;
        seenColumns_[std::size_t(y) * 2 + 1] = end;
    }
}

SdlTexture::~SdlTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (texels_)
        SDL_FreeSurface(texels_);
}

} // namespace engine
