#pragma once

#include "engine/render/Image.h"

#include <string>
#include <vector>

namespace engine {

// PNG pictures decoded by stb_image, for the web page and the device, which have no libpng. It
// checks and says what the desktop's decoder does: the declared size against the picture limits
// before anything is allocated, and the picture's name with the reason when it is refused. They
// read PNG only, so a TIFF (which a particle file may embed) is refused like any other bytes.
class StbPictureDecoder {
public:
    // 8-bit RGBA pixels of any PNG colour type and depth, interlaced or not; an empty image and
    // a log line when the bytes are not a PNG this decoder can read.
    static Image decode(const std::vector<unsigned char>& bytes, const std::string& name);
};

} // namespace engine
