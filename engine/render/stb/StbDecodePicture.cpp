// The web page and the device read their pictures with stb_image: neither has libpng or libtiff.

#include "engine/render/PictureDecoder.h"
#include "engine/render/stb/StbPictureDecoder.h"

namespace engine {

Image decodePicture(const std::vector<unsigned char>& bytes, const std::string& name) {
    return StbPictureDecoder::decode(bytes, name);
}

} // namespace engine
