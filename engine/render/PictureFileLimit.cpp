#include "engine/render/PictureFileLimit.h"

#include "engine/render/PictureHeader.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint64_t kDeepestPixelBytes = 8;

} // namespace

uint64_t PictureFileLimit::ceilingFor(uint32_t width, uint32_t height) {
    const uint64_t unpacked = uint64_t(height) * (1 + uint64_t(width) * kDeepestPixelBytes);
    return unpacked + unpacked / 8 + kMetadataBytes;
}

// The largest picture decoded has its most pixels in the most rows (each row adds a filter
// byte): as tall as the side limit allows, as wide as the pixel limit then leaves.
uint64_t PictureFileLimit::largestCeiling() {
    const uint64_t tallest = PictureHeader::kMaxSide;
    const uint64_t widest = PictureHeader::kMaxPixels / tallest;
    return ceilingFor(uint32_t(std::min<uint64_t>(widest, PictureHeader::kMaxSide)),
                      uint32_t(tallest));
}

ContentLimit PictureFileLimit::limit() {
    ContentLimit limit;
    limit.kind = "picture";
    limit.maxBytes = largestCeiling();
    limit.headerBytes = kHeaderBytes;
    limit.headerCeiling = &PictureFileLimit::fromHeader;
    return limit;
}

// A picture over the decoding limit keeps the full ceiling here: its header alone refuses it
// once read, in its own words.
uint64_t PictureFileLimit::fromHeader(const unsigned char* data, size_t size, uint64_t ceiling,
                                      std::string& why) {
    const PictureHeader header = PictureHeader::read(data, size);
    if (!header.withinLimit())
        return ceiling;
    const uint64_t declared = ceilingFor(header.width, header.height);
    if (declared >= ceiling)
        return ceiling;
    why = "the " + ContentLimit::sizeText(declared) + " a " + std::to_string(header.width) + " x " +
          std::to_string(header.height) + " picture may take";
    return declared;
}

} // namespace engine
