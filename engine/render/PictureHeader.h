#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a picture file says about itself before any pixel is decoded: its kind and its declared
// size. The size alone decides whether decoding it is affordable, so a small file that declares
// an enormous picture is refused before anything is allocated for it.
struct PictureHeader {
    enum class Kind { Unknown, Png, Tiff };

    // The largest picture decoded: no side longer than this, and no more pixels in all. The
    // biggest picture of the game is a 768 x 1024 screen; real art at four times that still fits.
    static constexpr uint32_t kMaxSide = 8192;
    static constexpr uint64_t kMaxPixels = 32ull * 1024 * 1024;

    Kind kind = Kind::Unknown;
    uint32_t width = 0, height = 0;
    // False when the file starts as a PNG or a TIFF but its size cannot be read: it is broken.
    bool sizeKnown = false;

    // Reads the kind (by the file's signature) and the declared size from the first bytes;
    // Unknown when they are neither a PNG nor a TIFF.
    static PictureHeader read(const std::vector<unsigned char>& bytes);
    static PictureHeader read(const unsigned char* data, size_t size);

    bool withinLimit() const;
    // "8192 x 8192 pixels or 32 megapixels": the limit in words, for log lines.
    static std::string limitText();
};

} // namespace engine
