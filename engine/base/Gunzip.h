#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Nothing the game embeds comes near this once inflated; a hostile stream must not be able to
// eat the memory.
constexpr size_t kGunzipMaxBytes = 32u << 20;

enum class GunzipResult { Done, TooLarge, Broken };

// Inflates a gzip or a zlib stream (told apart by their headers) into out. TooLarge when it
// inflates to more than maxBytes, Broken (with why) when it is damaged or cut short; out is
// then empty.
GunzipResult gunzip(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                    std::string& why, size_t maxBytes = kGunzipMaxBytes);

} // namespace engine
