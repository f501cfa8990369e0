/*
 * Holds pixels as one byte buffer that both constructors fill together with the size, or leave
 * empty with it, so the bounds check in pixel and setPixel also guards the buffer.
 */
#include "engine/render/Image.h"

namespace engine {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    // Widened before multiplying, since 32768 x 32768 x 4 overflows a 32-bit int.
    rgba_.assign(size_t(width) * size_t(height) * 4, 0);
}

Image::Image(int width, int height, std::vector<unsigned char> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

Color4B Image::pixel(int x, int y) const {
    if (!contains(x, y))
        return Color4B{0, 0, 0, 0};
    // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const unsigned char* p = rgba_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B colour) {
    if (!contains(x, y))
        return;
    unsigned char* p = rgba_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

bool Image::isOpaque() const {
    for (size_t i = 3; i < rgba_.size(); i += 4)
        if (rgba_[i] != 255)
            return false;
    // An empty image passes the loop unchecked, yet counts as not opaque.
    return !rgba_.empty();
}

void Image::makeOpaque() {
    for (size_t i = 3; i < rgba_.size(); i += 4)
        rgba_[i] = 255;
}

} // namespace engine
