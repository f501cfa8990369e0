/*
 * Computes the design-to-pixel transform afresh on each call.
 */
#include "engine/render/Renderer.h"

namespace engine {

Transform Renderer::pixelsFromDesign() const {
    Size out = outputSize();
    // Dividing by zero is avoided: one unit becomes one pixel.
    if (design_.width <= 0 || design_.height <= 0)
        return Transform{1, 0, 0, -1, 0, out.height};
    return Transform::translation(0, out.height) *
           Transform::scaling(out.width / design_.width, -out.height / design_.height);
}

} // namespace engine
