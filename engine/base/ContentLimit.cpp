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

// Whole megabytes when the count is one, else kilobytes, else bytes: the ceilings are round.
std::string ContentLimit::sizeText(uint64_t bytes) {
    constexpr uint64_t kKilo = 1024, kMega = kKilo * 1024;
    if (bytes >= kMega && bytes % kMega == 0)
        return std::to_string(bytes / kMega) + " MB";
    if (bytes >= kKilo && bytes % kKilo == 0)
        return std::to_string(bytes / kKilo) + " KB";
    return std::to_string(bytes) + " bytes";
}

} // namespace engine
