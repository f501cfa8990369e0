#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture or a render texture on the GL renderer. It keeps its pixels (RGBA, top row first)
// beside the GL texture, so a lost context can be given them again; a render texture refreshes
// that copy whenever drawing into it ends.
class GlesTexture {
public:
    GlesTexture(int width, int height, std::string name, bool target,
                std::vector<std::uint8_t> pixels);
    ~GlesTexture();
    GlesTexture(const GlesTexture&) = delete;
    GlesTexture& operator=(const GlesTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool isTarget() const { return target_; }
    bool isOpaque() const { return opaque_; }
    unsigned glTexture() const { return texture_; }
    unsigned glFramebuffer() const { return framebuffer_; }

    // Makes the GL objects on the current context from the kept pixels (the old ones, if any,
    // belonged to a context that is gone and are forgotten, not deleted).
    bool upload();
    // Reads the render texture's pixels back into the kept copy (its framebuffer is bound).
    void keepPixelsFromFramebuffer();

private:
    int width_, height_;
    std::string name_;
    bool target_;
    bool opaque_ = false;
    std::vector<std::uint8_t> pixels_;
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
};

} // namespace engine
