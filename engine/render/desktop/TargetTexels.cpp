/*
 * Reads a render texture back into memory by making it the target for a moment, then measures each
 * row's visible columns; a copy still current is returned untouched.
 */
#include "engine/render/desktop/TargetTexels.h"

#include <SDL.h>

#include <cstddef>

namespace engine {

bool TargetTexels::refresh(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height) {
    if (!stale_)
        return true;
    pixels_.resize(std::size_t(width) * std::size_t(height));
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture) != 0)
        return false;
    bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                     width * 4) == 0;
    // Restored before the result is looked at, so a failed read does not leave later drawing going
    // into the texture.
    SDL_SetRenderTarget(renderer, previous);
    if (!read)
        return false;
    findSeenColumns(width, height);
    // Cleared only after success, so a failed refresh is tried again next time.
    stale_ = false;
    return true;
}

void TargetTexels::findSeenColumns(int width, int height) {
    seenColumns_.assign(std::size_t(height) * 2, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels_.data() + std::size_t(y) * std::size_t(width);
        int first = 0, end = width;
        while (first < end && (row[first] >> 24) == 0)
            ++first;
        while (end > first && (row[end - 1] >> 24) == 0)
            --end;
        seenColumns_[std::size_t(y) * 2] = first;
        seenColumns_[std::size_t(y) * 2 + 1] = end;
    }
}

} // namespace engine
