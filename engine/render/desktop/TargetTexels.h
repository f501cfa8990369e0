#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A copy of a render texture's pixels for the software renderer to read when it stretches the
// texture onto the output itself. It is read back from SDL only when the texture has been drawn
// into since the last copy, so a texture that stays the same is never copied twice.
class TargetTexels {
public:
    // The texture is being drawn into: the copy no longer holds.
    void markStale() { stale_ = true; }
    // Copies the texture's pixels if they changed; texture must not be the renderer's current
    // target, and the output must be. False when SDL cannot read them.
    bool refresh(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);

    const std::uint32_t* pixels() const { return pixels_.data(); }
    // For each row, the first column and the column past the last that are not wholly
    // see-through.
    const std::int32_t* seenColumns() const { return seenColumns_.data(); }

private:
    void findSeenColumns(int width, int height);

    std::vector<std::uint32_t> pixels_;
    std::vector<std::int32_t> seenColumns_;
    bool stale_ = true;
};

} // namespace engine
