#pragma once

#include "engine/base/Gunzip.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// gzip and zlib streams inflated by stb_image's decoder, for the web build, which has no zlib.
// The decoder knows no output limit and checks no checksum, so this class does both: it
// decodes into a buffer that grows up to the limit, parses the gzip header itself, and checks
// the CRC-32 (and length) or Adler-32 found where the deflate data ends, which is also how a
// stream cut short is caught. As with zlib, bytes after the trailer are ignored.
class StbInflate {
public:
    explicit StbInflate(size_t maxBytes = kGunzipMaxBytes) : maxBytes_(maxBytes) {}

    GunzipResult gunzip(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                        std::string& why) const;

private:
    GunzipResult gunzipStream(const unsigned char* data, size_t size,
                              std::vector<unsigned char>& out, std::string& why) const;
    GunzipResult zlibStream(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                            std::string& why) const;
    // Inflates from data (after any gzip header); used tells how many bytes the stream took.
    // sizeHint, when not 0, is where the output buffer starts.
    GunzipResult decode(const unsigned char* data, size_t size, bool zlibHeader, size_t sizeHint,
                        std::vector<unsigned char>& out, size_t& used, std::string& why) const;

    size_t maxBytes_;
};

} // namespace engine
