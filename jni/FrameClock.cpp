#include "FrameClock.h"

#include <algorithm>
#include <cmath>

double FrameClock::advance(double now, double interval) {
    if (!std::isfinite(now))
        return 0;
    if (!std::isfinite(interval) || interval <= 0)
        interval = 1.0 / 60.0;
    if (!started_) {
        started_ = true;
        last_ = now;
        return interval;
    }
    double elapsed = now - last_;
    if (elapsed < 0) {
        // A clock that went back (a host that restarted its timeline): start counting again.
        last_ = now;
        return 0;
    }
    if (elapsed + kEarlySlack < interval)
        return 0;
    last_ = now;
    return std::min(elapsed, kLongestStep);
}
