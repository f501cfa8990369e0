/*
 * Finds a picture's kind and declared size from its header fields, without decoding pixels. The
 * PNG layout is tried first and TIFF only when the PNG signature is absent, so a PNG with a
 * damaged header stays a PNG of unknown size. Each reader sets kind once the signature matches and
 * sizeKnown only when both dimensions have been read, and withinLimit refuses a picture whose size
 * is unknown.
 */
#include "engine/render/PictureHeader.h"

#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint16_t kTiffWidthTag = 256, kTiffHeightTag = 257;
constexpr uint16_t kTiffShort = 3, kTiffLong = 4;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A PNG starts with its signature and then the IHDR chunk: length 13, "IHDR", width, height.
PictureHeader readPng(const unsigned char* data, size_t size) {
    PictureHeader header;
    if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0)
        return header;
    header.kind = PictureHeader::Kind::Png;
    // 24 bytes cover the signature (8), the chunk length (4), the type at 12 and the two
    // dimensions at 16 and 20.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return header;
    header.sizeKnown = true;
    header.width = bigEndian32(data + 16);
    header.height = bigEndian32(data + 20);
    return header;
}

// TIFF words in the byte order the file names ("II" little, "MM" big), read within bounds.
class TiffBytes {
public:
    TiffBytes(const unsigned char* data, size_t size, bool little)
        : data_(data), size_(size), little_(little) {}

    // Offsets are 64-bit so that adding to a 32-bit offset taken from the file cannot wrap round
    // and pass the bounds check.
    bool u16(uint64_t at, uint16_t& out) const {
        if (at + 2 > size_)
            return false;
        const unsigned char* p = data_ + at;
        out = little_ ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
        return true;
    }
    bool u32(uint64_t at, uint32_t& out) const {
        if (at + 4 > size_)
            return false;
        const unsigned char* p = data_ + at;
        out = little_ ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                            uint32_t(p[3]) << 24
                      : bigEndian32(p);
        return true;
    }

    // A size tag's value, stored as a short or a long.
    bool sizeValue(uint64_t at, uint16_t type, uint32_t& out) const {
        uint16_t shortValue = 0;
        if (type == kTiffLong)
            return u32(at, out);
        // A short sits in the first two bytes of the four-byte value field in either byte order,
        // so it needs a 16-bit read at the same offset. A width of 768 in a big-endian file is
        // stored as 03 00 00 00, which read as a long would give 50331648.
        if (type != kTiffShort || !u16(at, shortValue))
            return false;
        out = shortValue;
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    bool little_;
};

// The size of a TIFF is that of its first image: the width and length tags of the first
// directory, each a short or a long.
PictureHeader readTiff(const unsigned char* data, size_t size) {
    PictureHeader header;
    if (size < 8)
        return header;
    const bool little = data[0] == 'I' && data[1] == 'I';
    const bool big = data[0] == 'M' && data[1] == 'M';
    if (!little && !big)
        return header;
    TiffBytes tiff(data, size, little);
    uint16_t magic = 0, entries = 0;
    uint32_t directory = 0;
    if (!tiff.u16(2, magic) || magic != 42)
        return header;
    header.kind = PictureHeader::Kind::Tiff;
    if (!tiff.u32(4, directory) || !tiff.u16(directory, entries))
        return header;
    bool haveWidth = false, haveHeight = false;
    for (uint32_t i = 0; i < entries; ++i) {
        // A directory is a two-byte entry count followed by 12-byte entries: tag at 0, type at 2,
        // value at 8. With the directory at 8, the third entry (i = 2) starts at 8 + 2 + 24 = 34.
        const uint64_t entry = uint64_t(directory) + 2 + uint64_t(i) * 12;
        uint16_t tag = 0, type = 0;
        if (!tiff.u16(entry, tag) || !tiff.u16(entry + 2, type))
            return header;
        if (tag != kTiffWidthTag && tag != kTiffHeightTag)
            continue;
        uint32_t value = 0;
        if (!tiff.sizeValue(entry + 8, type, value))
            return header;
        (tag == kTiffWidthTag ? header.width : header.height) = value;
        (tag == kTiffWidthTag ? haveWidth : haveHeight) = true;
    }
    header.sizeKnown = haveWidth && haveHeight;
    return header;
}

} // namespace

PictureHeader PictureHeader::read(const std::vector<unsigned char>& bytes) {
    return read(bytes.data(), bytes.size());
}

PictureHeader PictureHeader::read(const unsigned char* data, size_t size) {
    PictureHeader png = readPng(data, size);
    return png.kind == Kind::Png ? png : readTiff(data, size);
}

bool PictureHeader::withinLimit() const {
    // 8192 x 8192 passes the side test but is 67108864 pixels, twice the area limit. The product
    // is taken in 64 bits so it cannot wrap.
    return sizeKnown && width <= kMaxSide && height <= kMaxSide &&
           uint64_t(width) * height <= kMaxPixels;
}

std::string PictureHeader::limitText() {
    return std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " pixels or " +
           std::to_string(kMaxPixels / (1024 * 1024)) + " megapixels";
}

} // namespace engine
