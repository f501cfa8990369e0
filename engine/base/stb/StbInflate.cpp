#include "engine/base/stb/StbInflate.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Only the inflater is wanted: every other format is left out, and STB_IMAGE_STATIC keeps the
// decoder's functions inside this file, whatever else in the build includes stb_image.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

struct CrcTable {
    uint32_t entry[256];
};

constexpr CrcTable makeCrcTable() {
    CrcTable t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t.entry[n] = c;
    }
    return t;
}

constexpr CrcTable kCrcTable = makeCrcTable();

uint32_t crc32Of(const std::vector<unsigned char>& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = kCrcTable.entry[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const std::vector<unsigned char>& bytes) {
    constexpr uint32_t kBase = 65521;
    uint32_t a = 1, b = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        // 5552 bytes is the most that can be summed before the sums overflow 32 bits.
        const size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return (b << 16) | a;
}

uint32_t littleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

GunzipResult broken(std::vector<unsigned char>& out, std::string& why, const std::string& reason) {
    out.clear();
    why = reason;
    return GunzipResult::Broken;
}

constexpr size_t kGzipHeaderSize = 10, kGzipTrailerSize = 8, kZlibTrailerSize = 4;

// Where the deflate data starts after a gzip header (RFC 1952), or 0 when the header is bad.
size_t gzipBodyStart(const unsigned char* data, size_t size, std::string& why) {
    enum : unsigned char { kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16 };
    if (size < kGzipHeaderSize) {
        why = "the compressed data is cut short";
        return 0;
    }
    if (data[2] != 8 || (data[3] & 0xE0) != 0) {
        why = "unknown gzip header";
        return 0;
    }
    const unsigned char flags = data[3];
    const size_t end = size;
    size_t at = kGzipHeaderSize;
    if (flags & kExtra) {
        if (end - at < 2 || size_t(data[at] | data[at + 1] << 8) > end - at - 2) {
            why = "the compressed data is cut short";
            return 0;
        }
        at += 2 + size_t(data[at] | data[at + 1] << 8);
    }
    for (unsigned char field : {kName, kComment}) {
        if (!(flags & field))
            continue;
        const void* nul = std::memchr(data + at, 0, end - at);
        if (!nul) {
            why = "the compressed data is cut short";
            return 0;
        }
        at = size_t(static_cast<const unsigned char*>(nul) - data) + 1;
    }
    if (flags & kHeaderCrc)
        at += 2;
    if (at >= end) {
        why = "the compressed data is cut short";
        return 0;
    }
    return at;
}

} // namespace

// Decodes into a buffer that doubles from a guess to the limit; the decoder says "output
// buffer limit" when a buffer is too small, any other failure is damage. The decoder's own
// state (it is compiled into this file) tells where the deflate data ended: the bytes it read,
// less the whole bytes still waiting in its bit buffer.
GunzipResult StbInflate::decode(const unsigned char* data, size_t size, bool zlibHeader,
                                size_t sizeHint, std::vector<unsigned char>& out, size_t& used,
                                std::string& why) const {
    const size_t cap = std::min<size_t>(maxBytes_, INT_MAX);
    if (size > size_t(INT_MAX))
        return broken(out, why, "more compressed data than can be read at once");
    size_t capacity = sizeHint != 0
                          ? std::min(cap, sizeHint)
                          : std::min(cap, std::max<size_t>(std::min(size, cap / 4) * 4, 64u << 10));
    for (;;) {
        out.resize(std::max<size_t>(capacity, 1));
        stbi__zbuf z{};
        z.zbuffer = const_cast<stbi_uc*>(data);
        z.zbuffer_end = const_cast<stbi_uc*>(data) + size;
        char* buffer = reinterpret_cast<char*>(out.data());
        if (stbi__do_zlib(&z, buffer, int(capacity), 0, zlibHeader ? 1 : 0)) {
            out.resize(size_t(z.zout - z.zout_start));
            used = size_t(z.zbuffer - data) - size_t(z.num_bits / 8);
            return GunzipResult::Done;
        }
        const char* reason = stbi_failure_reason();
        if (!reason || std::strcmp(reason, "output buffer limit") != 0)
            return broken(out, why,
                          std::string("the compressed data is damaged (") +
                              (reason ? reason : "unknown") + ")");
        if (capacity >= cap) {
            out.clear();
            why = "it inflates to more than " + std::to_string(maxBytes_) + " bytes";
            return GunzipResult::TooLarge;
        }
        capacity = capacity > cap / 2 ? cap : capacity * 2;
    }
}

GunzipResult StbInflate::gunzipStream(const unsigned char* data, size_t size,
                                      std::vector<unsigned char>& out, std::string& why) const {
    const size_t body = gzipBodyStart(data, size, why);
    if (body == 0) {
        out.clear();
        return GunzipResult::Broken;
    }
    // The trailer goes in too: the decoder reads a little ahead of what it decodes.
    // A gzip stream ending the data says how long it inflates in its last four bytes: a
    // hint only, since more may follow it (or a hostile file may lie).
    size_t used = 0;
    const size_t hint = littleEndian32(data + size - 4);
    const GunzipResult r = decode(data + body, size - body, false, hint, out, used, why);
    if (r != GunzipResult::Done)
        return r;
    const size_t trailer = body + used;
    if (used > size - body || size - trailer < kGzipTrailerSize)
        return broken(out, why, "the compressed data is cut short");
    if (crc32Of(out) != littleEndian32(data + trailer) ||
        uint32_t(out.size()) != littleEndian32(data + trailer + 4))
        return broken(out, why, "the compressed data is damaged (the checksum differs)");
    return GunzipResult::Done;
}

GunzipResult StbInflate::zlibStream(const unsigned char* data, size_t size,
                                    std::vector<unsigned char>& out, std::string& why) const {
    size_t used = 0;
    const GunzipResult r = decode(data, size, true, 0, out, used, why);
    if (r != GunzipResult::Done)
        return r;
    if (used > size || size - used < kZlibTrailerSize)
        return broken(out, why, "the compressed data is cut short");
    if (adler32Of(out) != bigEndian32(data + used))
        return broken(out, why, "the compressed data is damaged (the checksum differs)");
    return GunzipResult::Done;
}

GunzipResult StbInflate::gunzip(const unsigned char* data, size_t size,
                                std::vector<unsigned char>& out, std::string& why) const {
    out.clear();
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b)
        return gunzipStream(data, size, out, why);
    return zlibStream(data, size, out, why);
}

} // namespace engine
