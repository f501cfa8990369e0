#pragma once

#include <cstddef>

namespace engine {

// How much a property list may ask of the reader. Particle files hold a few dozen values two
// levels deep; these leave room for any honest file and stop the ones built to exhaust memory
// or the stack.
struct PlistLimits {
    size_t maxInputBytes = 64u << 20;
    int maxDepth = 128;
    // Values and string or data bytes in the tree built: in a binary list, an object shared by
    // many containers counts once for each, so a few kilobytes cannot unfold into gigabytes.
    size_t maxValues = 1u << 18;
    size_t maxPayloadBytes = 64u << 20;
};

} // namespace engine
