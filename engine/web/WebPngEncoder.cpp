// The web page writes its PNG files with stb_image_write: libpng has no build for it.

#include "engine/render/PngEncoder.h"
#include "engine/web/StbPngEncoder.h"

namespace engine {

bool encodePng(const Image& image, std::vector<unsigned char>& out, std::string& why) {
    return StbPngEncoder::encode(image, out, why);
}

} // namespace engine
