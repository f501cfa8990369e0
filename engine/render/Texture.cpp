/*
 * Turns picture bytes into a texture in two steps, decoding and then creation by the renderer, and
 * hands requests for blank targets straight to the renderer.
 */
#include "engine/render/Texture.h"

#include "engine/render/PictureDecoder.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromImageBytes(Renderer& renderer,
                                                 const std::vector<unsigned char>& bytes,
                                                 const std::string& name) {
    const Image image = decodePicture(bytes, name);
    // An empty image ends here, before the renderer is asked.
    if (image.empty())
        return nullptr;
    return renderer.createTexture(image, name);
}

std::shared_ptr<Texture> Texture::createTarget(Renderer& renderer, int width, int height) {
    return renderer.createTarget(width, height);
}

} // namespace engine
