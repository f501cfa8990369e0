/*
 * Builds the GL texture behind a picture or render texture, plus the framebuffer a render texture
 * is drawn through. The constructor works in memory only, finding opacity, visible bounds and the
 * kept copy; GL objects appear once an upload runs with a context current. Both uploads end in
 * uploadFrom, which can run again on a new context. For a render texture,
 * keepPixelsFromFramebuffer refreshes pixels_, from which the next upload() rebuilds it.
 */
#include "engine/render/gles/GlesTexture.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {

namespace {

bool everyTexelOpaque(const std::vector<std::uint8_t>& rgba) {
    // Alpha is every fourth byte, from index 3; an empty vector counts as opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

// The bounds of the texels with any alpha, in texels, origin top-left.
Rect visibleBounds(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The bounds start inside out, so the first visible texel sets all four, and right stays -1 if
    // there is none.
    int left = width, right = -1, top = height, bottom = -1;
    // Rows missing from a short copy count as transparent.
    const size_t rowBytes = size_t(std::max(width, 1)) * 4;
    // Only whole rows count: 40 bytes at width 4 (16 a row) give 2 rows.
    const int rows = int(std::min(size_t(std::max(height, 0)), rgba.size() / rowBytes));
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return Rect();
    // Both ends are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
    return Rect(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
}

std::vector<std::uint8_t> sized(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> out(pixels);
    // Short input is padded with transparent texels and long input cut.
    out.resize(size_t(width) * size_t(height) * 4, 0);
    return out;
}

bool keepsCopy(bool target, GlesTexture::Copy copy) {
    return target || copy == GlesTexture::Copy::Kept;
}

} // namespace

GlesTexture::GlesTexture(int width, int height, std::string name, bool target,
                         const std::vector<std::uint8_t>& pixels, Copy copy)
    : Texture(width, height, std::move(name), target, !target && everyTexelOpaque(pixels)),
      pixels_(keepsCopy(target, copy) ? sized(pixels, width, height) : std::vector<std::uint8_t>()),
      visible_(target ? Rect(0, 0, float(width), float(height))
                      : visibleBounds(pixels, width, height)) {}

GlesTexture::~GlesTexture() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool GlesTexture::upload(const std::vector<std::uint8_t>& pixels) {
    if (pixels.size() == byteCount())
        return uploadFrom(pixels.data());
    const std::vector<std::uint8_t> transparent(byteCount(), 0);
    return uploadFrom(transparent.data());
}

bool GlesTexture::upload() {
    // A picture without a copy has pixels_ empty, so the other overload substitutes transparent
    // texels.
    if (pixels_.size() != byteCount())
        return upload(pixels_);
    return uploadFrom(pixels_.data());
}

bool GlesTexture::uploadFrom(const std::uint8_t* pixels) {
    texture_ = 0;
    framebuffer_ = 0;
    unkeptDrawing_ = false;
    // Only this upload's own errors count.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Nearest texels, as the software renderer samples them; pictures of any size need the edge
    // clamp in GL ES 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed; under an alignment of 8, a 12-byte row of 3 texels would be read as
    // 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    if (glGetError() != GL_NO_ERROR) {
        log("GL renderer: picture \"%s\" of %d x %d pixels could not be uploaded", name().c_str(),
            width(), height());
        return false;
    }
    if (!isTarget())
        return true;
    glGenFramebuffers(1, &framebuffer_);
    // This binding, like the texture's, is still in place on return.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        log("GL renderer: render texture of %d x %d pixels has no complete framebuffer", width(),
            height());
    return complete;
}

void GlesTexture::keepPixelsFromFramebuffer() {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes width * height * 4 bytes without checking the buffer; a render texture's pixels_
    // got that size in the constructor.
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    unkeptDrawing_ = false;
}

} // namespace engine
