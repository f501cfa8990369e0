#pragma once

#include "engine/render/Image.h"

#include <cstdlib>

namespace image_difference {

// The mean difference of two pictures' colours, a channel, out of 255 (alpha aside: captures are
// opaque); 255 when they are not pictures of one size.
inline double meanDifference(const engine::Image& a, const engine::Image& b) {
    if (a.empty() || a.width() != b.width() || a.height() != b.height())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace image_difference
