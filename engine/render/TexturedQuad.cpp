/*
 * Turns a pixel rectangle into the texture coordinates of a quad's four corners.
 */
#include "engine/render/TexturedQuad.h"

#include <utility>

namespace engine {

TexturedQuad TexturedQuad::of(Size quad, const Rect& src, int textureWidth, int textureHeight,
                              bool flipX, bool flipY) {
    // Pixels 64 to 128 of a texture 256 wide give u 0.25 to 0.5, or 0.5 to 0.25 with flipX.
    float u0 = src.minX() / float(textureWidth), u1 = src.maxX() / float(textureWidth);
    float vTop = src.minY() / float(textureHeight);
    float vBottom = src.maxY() / float(textureHeight);
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    return TexturedQuad{{{0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}},
                        {u0, u1, u1, u0},
                        {vBottom, vBottom, vTop, vTop}};
}

} // namespace engine
