#pragma once

#include "engine/base/Geometry.h"

#include <cmath>

namespace engine {
namespace action_timing {

// Elapsed time is summed frame by frame in floats, so 30 steps of 1/60 s may come to a hair
// under or over 0.5 s. A time this close to an end counts as having reached it, which keeps
// "0.5 s at 60 frames a second" ending on frame 30. The margin stays far below a frame.
inline float tolerance(float end) {
    return 1e-6f + 2e-5f * std::fabs(end);
}

inline bool reached(float time, float end) {
    return time >= end - tolerance(end);
}

// Interpolation that lands exactly on the end value when t is exactly 1; t beyond 1 (an easing
// that overshoots) extrapolates.
inline float lerp(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

inline Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return Vec2(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
}

} // namespace action_timing
} // namespace engine
