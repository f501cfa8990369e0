#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture or a render texture on the GL renderer. A lost context takes the GL texture with it,
// so the pixels must be had again: a picture that can be decoded again from its file keeps no
// copy (its pixels are only on the GPU); any other picture keeps its pixels (RGBA, top row
// first) beside the GL texture; a render texture keeps a copy that it refreshes when the host
// pauses, if it was drawn into since.
class GlesTexture : public Texture {
public:
    enum class Copy { Kept, DecodedAgain };

    GlesTexture(int width, int height, std::string name, bool target,
                const std::vector<std::uint8_t>& pixels, Copy copy);
    ~GlesTexture() override;

    unsigned glTexture() const { return texture_; }
    // The smallest rectangle of texels (origin top-left) outside which every texel is fully
    // transparent: the whole texture for a render texture, empty when nothing shows.
    const Rect& visibleTexels() const { return visible_; }
    unsigned glFramebuffer() const { return framebuffer_; }
    // Whether a rebuild must be given the pixels again (upload(pixels)).
    bool keepsNoCopy() const { return !isTarget() && pixels_.empty(); }

    // Makes the GL objects on the current context from the kept pixels (the old ones, if any,
    // belonged to a context that is gone and are forgotten, not deleted).
    bool upload();
    // The same from pixels given again (width * height * 4 bytes; anything else, as a picture
    // that could not be had again, uploads a transparent texture of the same size, so drawing
    // it stays safe and shows nothing).
    bool upload(const std::vector<std::uint8_t>& pixels);
    // Reads the render texture's pixels back into the kept copy (its framebuffer is bound).
    void keepPixelsFromFramebuffer();
    // Drawing into the render texture ended; the kept copy is older than what it shows.
    void markDrawnInto() { unkeptDrawing_ = true; }
    bool hasUnkeptDrawing() const { return unkeptDrawing_; }

private:
    bool uploadFrom(const std::uint8_t* pixels);
    size_t byteCount() const { return size_t(width()) * size_t(height()) * 4; }

    std::vector<std::uint8_t> pixels_;
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    bool unkeptDrawing_ = false;
    Rect visible_;
};

} // namespace engine
