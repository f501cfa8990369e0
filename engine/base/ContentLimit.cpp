#include "engine/base/ContentLimit.h"

namespace engine {

ContentLimit ContentLimit::particleFile() {
    ContentLimit limit;
    limit.kind = "particle file";
    limit.maxBytes = kMaxParticleFileBytes;
    return limit;
}

ContentLimit ContentLimit::sound() {
    ContentLimit limit;
    limit.kind = "sound";
    limit.maxBytes = kMaxSoundBytes;
    return limit;
}

// Whole megabytes when the count is one (the fixed ceilings are), else the bytes exactly.
std::string ContentLimit::sizeText(uint64_t bytes) {
    constexpr uint64_t kMega = 1024 * 1024;
    if (bytes >= kMega && bytes % kMega == 0)
        return std::to_string(bytes / kMega) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace engine
