// The web page reads its pictures with stb_image: libpng and libtiff have no build for it.

#include "engine/render/PictureDecoder.h"
#include "engine/web/StbPictureDecoder.h"

namespace engine {

Image decodePicture(const std::vector<unsigned char>& bytes, const std::string& name) {
    return StbPictureDecoder::decode(bytes, name);
}

} // namespace engine
