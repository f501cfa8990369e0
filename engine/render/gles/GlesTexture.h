#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture or a render texture on the GL renderer. It keeps its pixels (RGBA, top row first)
// beside the GL texture, so a lost context can be given them again; a render texture refreshes
// that copy when the host pauses, if it was drawn into since.
class GlesTexture : public Texture {
public:
    GlesTexture(int width, int height, std::string name, bool target,
                std::vector<std::uint8_t> pixels);
    ~GlesTexture() override;

    unsigned glTexture() const { return texture_; }
    // The smallest rectangle of texels (origin top-left) outside which every texel is fully
    // transparent: the whole texture for a render texture, empty when nothing shows.
    const Rect& visibleTexels() const { return visible_; }
    unsigned glFramebuffer() const { return framebuffer_; }

    // Makes the GL objects on the current context from the kept pixels (the old ones, if any,
    // belonged to a context that is gone and are forgotten, not deleted).
    bool upload();
    // Reads the render texture's pixels back into the kept copy (its framebuffer is bound).
    void keepPixelsFromFramebuffer();
    // Drawing into the render texture ended; the kept copy is older than what it shows.
    void markDrawnInto() { unkeptDrawing_ = true; }
    bool hasUnkeptDrawing() const { return unkeptDrawing_; }

private:
    std::vector<std::uint8_t> pixels_;
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    bool unkeptDrawing_ = false;
    Rect visible_;
};

} // namespace engine
