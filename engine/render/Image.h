#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <vector>

namespace engine {

// Pixels in memory, independent of any library: RGBA bytes (red first), straight alpha, rows top
// first with no padding. Decoders produce them, renderers take and give them, the PNG encoder
// writes them.
class Image {
public:
    Image() = default;
    // Transparent black.
    Image(int width, int height);
    // Takes width * height * 4 bytes; an empty image when the size does not match.
    Image(int width, int height, std::vector<unsigned char> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    size_t pitch() const { return size_t(width_) * 4; }
    unsigned char* data() { return rgba_.data(); }
    const unsigned char* data() const { return rgba_.data(); }
    const std::vector<unsigned char>& bytes() const { return rgba_; }

    // Outside the image: transparent black, and writes are ignored.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B colour);

    // Every pixel fully opaque.
    bool isOpaque() const;
    // Every pixel made fully opaque, its colour kept: a picture of a screen, whose alpha only
    // says how the drawing rounded (a display shows none).
    void makeOpaque();

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgba_;
};

} // namespace engine
