#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// How large a content file of one kind may be before it is refused unread. A hostile or broken
// pack may hold a file of gigabytes under a game's name; each kind has a ceiling well above any
// honest file of it, and a picture's ceiling follows from the size it declares in its first
// bytes, so a small picture with gigabytes behind it is refused too.
struct ContentLimit {
    // Reads a tighter ceiling from a file's first bytes; the full ceiling when they say nothing.
    using HeaderCeiling = uint64_t (*)(const unsigned char* data, size_t size, uint64_t ceiling,
                                       std::string& why);

    const char* kind = "content file"; // how log lines name the file: "picture", "sound", ...
    uint64_t maxBytes = 0;
    size_t headerBytes = 0; // how many first bytes headerCeiling wants, 0 for none
    HeaderCeiling headerCeiling = nullptr;

    // The game's particle files are a few kilobytes of values and a small embedded picture.
    static constexpr uint64_t kMaxParticleFileBytes = 16ull << 20;
    // A 13-minute loop at the highest MP3 bit rate (320 kbit/s) fits, far longer than any music
    // of the game; an effect, which is decoded whole before it plays, is held to it too.
    static constexpr uint64_t kMaxSoundBytes = 32ull << 20;

    static ContentLimit particleFile();
    static ContentLimit sound();

    // "16 MB" or "16777801 bytes": a byte count for log lines.
    static std::string sizeText(uint64_t bytes);
};

} // namespace engine
