// The web page and the device write their PNG files with stb_image_write: neither has libpng.

#include "engine/render/PngEncoder.h"
#include "engine/render/stb/StbPngEncoder.h"

namespace engine {

bool encodePng(const Image& image, std::vector<unsigned char>& out, std::string& why) {
    return StbPngEncoder::encode(image, out, why);
}

} // namespace engine
