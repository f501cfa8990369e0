#include "engine/base/Random.h"

namespace engine {

// splitmix64: a full 64-bit state from any 32-bit seed (0 included), and the same sequence on
// every machine.
void Random::reseed(uint32_t seed) {
    state_ = static_cast<uint64_t>(seed);
}

uint32_t Random::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

// 24 random bits scaled by 2^-24: exactly representable as a float and always below 1.
float Random::nextUnit() {
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

} // namespace engine
