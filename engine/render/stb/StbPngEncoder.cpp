#include "engine/render/stb/StbPngEncoder.h"

#include <climits>

// From memory to memory only; its functions stay inside this file so no other copy of stb in a
// program can clash with them.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kRgba = 4;

// stb hands over the finished file in one piece.
void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool StbPngEncoder::encode(const Image& image, std::vector<unsigned char>& out, std::string& why) {
    out.clear();
    if (image.empty()) {
        why = "nothing to encode";
        return false;
    }
    // stb sizes its filtered rows (a filter byte and the pixels each) with an int.
    if (image.pitch() + 1 > size_t(INT_MAX) / size_t(image.height())) {
        why = "the picture is too large";
        return false;
    }
    if (!stbi_write_png_to_func(appendToVector, &out, image.width(), image.height(), kRgba,
                                image.data(), int(image.pitch())) ||
        out.empty()) {
        out.clear();
        why = "out of memory";
        return false;
    }
    return true;
}

} // namespace engine
