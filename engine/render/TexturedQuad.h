#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// A picture's part laid on a quad the way every renderer draws it: the corners (0,0), (w,0),
// (w,h), (0,h) of a node's space, y up, each with the texture coordinate it shows (0 to 1
// across the texture, its top row at 0), so the part's bottom edge lies along y = 0. Flipping
// swaps the coordinates, never the corners, so a mirrored picture covers the same pixels.
struct TexturedQuad {
    // src in texture pixels (origin top-left) of a texture of textureWidth x textureHeight,
    // both above zero.
    static TexturedQuad of(Size quad, const Rect& src, int textureWidth, int textureHeight,
                           bool flipX, bool flipY);

    Vec2 corner[4];
    float u[4];
    float v[4];
};

} // namespace engine
