/*
 * Converts between window and frame sizes with plain ratios; an empty size leaves the input
 * unchanged and avoids dividing by zero.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cmath>

engine::Size WindowFit::initialSize(engine::Size frame, engine::Size usable) {
    if (frame.width <= 0 || frame.height <= 0 || usable.width <= 0 || usable.height <= 0)
        return frame;
    float scale = std::min(usable.width / frame.width, usable.height / frame.height);
    // The 0.001 saves a pixel when rounding lands just under a whole number. A 768 x 1024 frame in
    // 1920 x 1000 scales by about 0.977 to 750 x 1000.
    float w = std::max(1.0f, std::floor(frame.width * scale + 0.001f));
    float h = std::max(1.0f, std::floor(frame.height * scale + 0.001f));
    return engine::Size(w, h);
}

engine::Vec2 WindowFit::windowToFrame(engine::Vec2 point, engine::Size window, engine::Size frame) {
    if (window.width <= 0 || window.height <= 0)
        return point;
    return engine::Vec2(point.x * frame.width / window.width,
                        point.y * frame.height / window.height);
}
