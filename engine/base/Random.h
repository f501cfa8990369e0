#pragma once

#include <cstdint>

namespace engine {

// A seedable uniform 32-bit source (xorshift-style). The same seed gives the same numbers on
// every machine, so a script with a seed always plays out the same.
class Random {
public:
    explicit Random(uint32_t seed = 1) { reseed(seed); }
    void reseed(uint32_t seed);
    uint32_t next();
    // Uniform in [0, 1).
    float nextUnit();
    // Uniform in [-1, 1).
    float nextSigned() { return nextUnit() * 2.0f - 1.0f; }

private:
    uint64_t state_ = 0;
};

} // namespace engine
