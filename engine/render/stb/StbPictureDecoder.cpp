#include "engine/render/stb/StbPictureDecoder.h"

#include "engine/base/Log.h"
#include "engine/render/PictureHeader.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

// PNG only, from memory, with readable failure reasons. stb's own size limit backs up ours, and
// its functions stay inside this file so no other copy of stb in a program can clash with them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS (int(engine::PictureHeader::kMaxSide))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr size_t kSignatureSize = 8;
// Every chunk: its length, its type, its data, its checksum.
constexpr size_t kChunkFrame = 12;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// stb_image sizes its buffer for the image data by the chunk lengths the file declares, so a file
// of a few bytes could make it ask for a gigabyte. Every chunk must fit in what is left of the
// file, as libpng's reader demands of the desktop's pictures, and the end chunk must come: a file
// that stops short of it has lost its tail.
bool chunksFitTheFile(const std::vector<unsigned char>& bytes) {
    size_t at = kSignatureSize;
    while (bytes.size() - at >= 8) {
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
            return true;
        const uint64_t chunk = uint64_t(bigEndian32(bytes.data() + at)) + kChunkFrame;
        if (chunk > bytes.size() - at)
            return false;
        at += size_t(chunk);
    }
    return false;
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

Image refused(const char* format, const std::string& name) {
    log(format, name.c_str());
    return Image();
}

} // namespace

Image StbPictureDecoder::decode(const std::vector<unsigned char>& bytes, const std::string& name) {
    const PictureHeader header = PictureHeader::read(bytes);
    if (header.kind != PictureHeader::Kind::Png)
        return refused("picture \"%s\" could not be decoded: not a PNG picture", name);
    if (header.sizeKnown && !header.withinLimit()) {
        log("picture \"%s\" is %u x %u pixels, more than %s; refused", name.c_str(), header.width,
            header.height, PictureHeader::limitText().c_str());
        return Image();
    }
    if (!chunksFitTheFile(bytes))
        return refused("picture \"%s\" could not be decoded: the file is cut short", name);
    if (bytes.size() > size_t(INT_MAX))
        return refused("picture \"%s\" could not be decoded: the file is too large", name);

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        bytes.data(), int(bytes.size()), &width, &height, &channels, STBI_rgb_alpha));
    if (!pixels) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), stbi_failure_reason());
        return Image();
    }
    const size_t size = size_t(width) * size_t(height) * 4;
    return Image(width, height, std::vector<unsigned char>(pixels.get(), pixels.get() + size));
}

} // namespace engine
