#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace engine {

// PNG files written by stb_image_write, for the web page, which has no libpng: 8-bit RGBA, alpha
// kept, into memory.
class StbPngEncoder {
public:
    // The whole file in out (replacing what it held); false with the reason in why.
    static bool encode(const Image& image, std::vector<unsigned char>& out, std::string& why);
};

} // namespace engine
