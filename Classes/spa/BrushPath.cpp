#include "spa/BrushPath.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Rounding of the stamps' own float sums may put one a little beyond the exact line.
constexpr double kSlackStamps = 2;

// Narrows [low, high] of the line's parameter to where start + delta * t lies within
// [least, most] on one axis; false when no t does.
bool clipAxis(double start, double delta, double least, double most, double& low, double& high) {
    if (delta == 0)
        return start >= least && start <= most;
    double a = (least - start) / delta, b = (most - start) / delta;
    if (a > b)
        std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
    return low <= high;
}

} // namespace

BrushPath::BrushPath(Vec2 start, Vec2 towards, float length)
    : start_(start), towards_(towards), length_(length),
      count_(std::isfinite(length) && length > 0 ? std::floor(double(length)) : 0) {}

// The same float sums whatever the stroke's length, so a short stroke lands where it always did.
Vec2 BrushPath::stamp(double i) const {
    float t = float(i) / length_;
    return Vec2(start_.x + towards_.x * t, start_.y + towards_.y * t);
}

BrushPath::Range BrushPath::stampsWithin(const Rect& area) const {
    const Range none{0, 0};
    if (count_ < 1)
        return none;
    const double last = count_ - 1;
    double low = 0, high = last / double(length_);
    if (!clipAxis(start_.x, towards_.x, area.minX(), area.maxX(), low, high) ||
        !clipAxis(start_.y, towards_.y, area.minY(), area.maxY(), low, high))
        return none;
    const double first = std::max(0.0, std::floor(low * length_) - kSlackStamps);
    if (first > last)
        return none;
    // Stamps are one unit apart, so no more than the diagonal's worth fit inside the area; the
    // bound also holds where a stroke so long that its parameter has lost its units says more.
    const double inside = std::ceil((high - low) * length_) + 2 * kSlackStamps + 1;
    const double most = std::ceil(std::hypot(double(area.size.width), double(area.size.height))) +
                        2 * kSlackStamps + 1;
    const double count = std::min({inside, most, last - first + 1});
    return Range{first, static_cast<long>(count)};
}
