// The web page writes its PNG files with stb_image_write: libpng has no build for it. The desktop
// and device builds have their own encoder, so this is the page's alone.
#ifdef __EMSCRIPTEN__

#include "engine/render/PngEncoder.h"
#include "engine/web/StbPngEncoder.h"

namespace engine {

bool encodePng(const Image& image, std::vector<unsigned char>& out, std::string& why) {
    return StbPngEncoder::encode(image, out, why);
}

} // namespace engine

#endif
