#pragma once

#include "engine/base/ContentLimit.h"

#include <cstdint>
#include <string>

namespace engine {

struct PictureHeader;

// How large a picture file may be: no larger than the picture it declares could take. That is
// its pixels unpacked at the deepest format a PNG has (16-bit RGBA, 8 bytes a pixel, a filter
// byte a row), stored without any compression, an eighth more for the framing of stored blocks
// and chunks, and room for metadata (colour profiles, text, previews). A file that declares no
// size is held to what the largest picture the game decodes could take.
class PictureFileLimit {
public:
    static constexpr uint64_t kMetadataBytes = 16ull << 20;
    // The first bytes that hold a PNG's declared size (and a TIFF's, when its first directory
    // follows its header, as it does in the files encoders write).
    static constexpr size_t kHeaderBytes = 4096;

    static ContentLimit limit();
    // The most bytes a file declaring this picture may have.
    static uint64_t ceilingFor(uint32_t width, uint32_t height);
    static uint64_t largestCeiling();

private:
    static uint64_t fromHeader(const unsigned char* data, size_t size, uint64_t ceiling,
                               std::string& why);
};

} // namespace engine
