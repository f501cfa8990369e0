#include "engine/render/gles/GlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/gles/CurrentGlContext.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlesTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_colour;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * u_colour;
}
)";

std::unique_ptr<GlProgram> makeProgram() {
    auto program = std::make_unique<GlProgram>(kVertexShader, kFragmentShader);
    if (!program->isValid()) {
        log("GL renderer: no drawing program: %s", program->error().c_str());
        return nullptr;
    }
    return program;
}

bool isOneOf(int value, int first, int second) {
    return value == first || value == second;
}

// The blends the software renderer has, with the same straight-alpha formulas.
enum class Blend { Normal, Add, Modulate, None };

Blend blendFor(BlendFunc f) {
    if (isOneOf(f.src, BlendFunc::kSrcAlpha, BlendFunc::kOne)) {
        if (f.dst == BlendFunc::kOneMinusSrcAlpha)
            return Blend::Normal;
        if (f.dst == BlendFunc::kOne)
            return Blend::Add;
    }
    if (f.src == BlendFunc::kDstColor &&
        isOneOf(f.dst, BlendFunc::kZero, BlendFunc::kOneMinusSrcAlpha))
        return Blend::Modulate;
    return Blend::Normal;
}

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GL renderer: no output of %d x %d pixels", width, height);
        return nullptr;
    }
    auto program = makeProgram();
    if (!program)
        return nullptr;
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer(std::move(program)));
    renderer->setOutputSize(width, height);
    return renderer;
}

GlesRenderer::GlesRenderer(std::unique_ptr<GlProgram> program)
    : program_(std::move(program)), context_(currentGlContextId()) {
    bindProgram();
}

GlesRenderer::~GlesRenderer() = default;

bool GlesRenderer::bindProgram() {
    if (!program_)
        return false;
    positionAttribute_ = program_->attribute("a_position");
    texCoordAttribute_ = program_->attribute("a_texCoord");
    colourUniform_ = program_->uniform("u_colour");
    textureUniform_ = program_->uniform("u_texture");
    return true;
}

void GlesRenderer::setOutputSize(int width, int height) {
    output_ = Size(float(std::max(width, 1)), float(std::max(height, 1)));
}

void GlesRenderer::beginFrame(Color4B clearColour) {
    target_ = nullptr;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFramebuffer_);
    bindCurrentFramebuffer();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    clearClip();
    clearTarget(clearColour);
}

void GlesRenderer::present() {
    // The host swaps its surface's buffers; everything asked for is sent on its way.
    glFlush();
}

Size GlesRenderer::currentTargetSize() const {
    return target_ ? Size(float(target_->width()), float(target_->height())) : output_;
}

void GlesRenderer::bindCurrentFramebuffer() const {
    glBindFramebuffer(GL_FRAMEBUFFER,
                      target_ ? target_->glFramebuffer() : GLuint(screenFramebuffer_));
    Size size = currentTargetSize();
    glViewport(0, 0, GLsizei(size.width), GLsizei(size.height));
}

void GlesRenderer::applyBlend(BlendFunc blend, bool clears) const {
    if (clears) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (blendFor(blend)) {
    case Blend::Normal:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Blend::Add:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case Blend::Modulate:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    case Blend::None:
        glDisable(GL_BLEND);
        break;
    }
}

void GlesRenderer::drawTexture(const Texture& picture, const Rect& src, Size quad,
                               const Transform& toPixels, Color4B colour, BlendFunc blend,
                               bool flipX, bool flipY) {
    // Every texture this renderer draws is one it made.
    const auto& texture = static_cast<const GlesTexture&>(picture);
    // A render texture cannot show itself while it is being drawn into.
    if (&texture == target_ || texture.width() <= 0 || texture.height() <= 0 || !program_)
        return;
    float u0 = src.minX() / float(texture.width()), u1 = src.maxX() / float(texture.width());
    float vTop = src.minY() / float(texture.height());
    float vBottom = src.maxY() / float(texture.height());
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);

    const Vec2 corners[4] = {{0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}};
    const float u[4] = {u0, u1, u1, u0}, v[4] = {vBottom, vBottom, vTop, vTop};
    Size size = currentTargetSize();
    // A render texture keeps its top row first, like a picture, so it is drawn upside down.
    const float ySign = target_ ? 1.0f : -1.0f;
    GLfloat positions[8], texCoords[8];
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels.apply(corners[i]);
        if (!finite(p))
            return;
        // Whole-pixel corners, as the software renderer has them, so both cover the same pixels.
        p = Vec2(std::round(p.x), std::round(p.y));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        positions[2 * i] = 2 * p.x / size.width - 1;
        positions[2 * i + 1] = ySign * (2 * p.y / size.height - 1);
        texCoords[2 * i] = u[i];
        texCoords[2 * i + 1] = v[i];
    }
    if (maxX <= 0 || maxY <= 0 || minX >= size.width || minY >= size.height)
        return; // wholly outside the target

    const bool clears = blend == BlendFunc::clear();
    glUseProgram(program_->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.glTexture());
    glUniform1i(textureUniform_, 0);
    // The eraser writes transparent black: a zero colour with blending off.
    if (clears)
        glUniform4f(colourUniform_, 0, 0, 0, 0);
    else
        glUniform4f(colourUniform_, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                    colour.a / 255.0f);
    applyBlend(blend, clears);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLuint(positionAttribute_));
    glEnableVertexAttribArray(GLuint(texCoordAttribute_));
    glVertexAttribPointer(GLuint(positionAttribute_), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(texCoordAttribute_), 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void GlesRenderer::pushTarget(Texture& picture) {
    auto& target = static_cast<GlesTexture&>(picture);
    if (target_)
        log("renderer: drawing into a second render texture before the first one ended");
    if (!target.glFramebuffer()) {
        log("renderer: cannot draw into a render texture: it has no framebuffer");
        return;
    }
    target_ = &target;
    bindCurrentFramebuffer();
}

void GlesRenderer::popTarget() {
    if (!target_)
        return;
    target_->keepPixelsFromFramebuffer();
    target_ = nullptr;
    bindCurrentFramebuffer();
}

void GlesRenderer::clearTarget(Color4B colour) {
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::setClip(const Rect& pixels) {
    Size size = currentTargetSize();
    float left = std::clamp(std::floor(pixels.minX()), 0.0f, size.width);
    float right = std::clamp(std::ceil(pixels.maxX()), 0.0f, size.width);
    float top = std::clamp(std::floor(pixels.minY()), 0.0f, size.height);
    float bottom = std::clamp(std::ceil(pixels.maxY()), 0.0f, size.height);
    // GL counts rows from the bottom of the screen, and from the top of a render texture.
    float y = target_ ? top : size.height - bottom;
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(left), GLint(y), GLsizei(right - left), GLsizei(bottom - top));
}

void GlesRenderer::clearClip() {
    glDisable(GL_SCISSOR_TEST);
}

std::shared_ptr<Texture> GlesRenderer::keep(std::shared_ptr<GlesTexture> texture) {
    textures_.erase(std::remove_if(textures_.begin(), textures_.end(),
                                   [](const std::weak_ptr<GlesTexture>& t) { return t.expired(); }),
                    textures_.end());
    textures_.push_back(texture);
    return texture;
}

std::shared_ptr<Texture> GlesRenderer::createTexture(const Image& decoded,
                                                     const std::string& name) {
    if (decoded.empty())
        return nullptr;
    auto texture = std::make_shared<GlesTexture>(decoded.width(), decoded.height(), name, false,
                                                 decoded.bytes());
    if (!texture->upload())
        return nullptr;
    bindCurrentFramebuffer();
    return keep(std::move(texture));
}

std::shared_ptr<Texture> GlesRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("render texture of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    // A new render texture starts transparent.
    auto texture = std::make_shared<GlesTexture>(width, height, std::string(), true,
                                                 std::vector<std::uint8_t>());
    bool made = texture->upload();
    bindCurrentFramebuffer();
    if (!made)
        return nullptr;
    return keep(std::move(texture));
}

Image GlesRenderer::readPixels() const {
    Size size = currentTargetSize();
    int w = int(size.width), h = int(size.height);
    Image image(w, h);
    if (image.empty()) {
        log("renderer: cannot read pixels of a %d x %d target", w, h);
        return image;
    }
    std::vector<std::uint8_t> rows(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) {
        // The screen's rows come bottom first; a render texture's top first.
        int from = target_ ? y : h - 1 - y;
        std::memcpy(image.data() + size_t(y) * image.pitch(),
                    rows.data() + size_t(from) * size_t(w) * 4, size_t(w) * 4);
    }
    return image;
}

bool GlesRenderer::saveScreenshot(const std::string& path) const {
    GlesTexture* target = target_;
    // The screenshot shows the output even while a render texture is being drawn into.
    auto* self = const_cast<GlesRenderer*>(this);
    self->target_ = nullptr;
    self->bindCurrentFramebuffer();
    Image pixels = readPixels();
    self->target_ = target;
    self->bindCurrentFramebuffer();
    return PngFile::save(pixels, path);
}

bool GlesRenderer::rebuild() {
    if (program_)
        program_->forget();
    program_ = makeProgram();
    if (!bindProgram())
        return false;
    context_ = currentGlContextId();
    target_ = nullptr;
    screenFramebuffer_ = 0;
    size_t uploaded = 0;
    for (const auto& weak : textures_)
        if (auto texture = weak.lock())
            uploaded += texture->upload() ? 1 : 0;
    bindCurrentFramebuffer();
    log("GL renderer: context rebuilt, %zu textures uploaded again", uploaded);
    return true;
}

// A context made in place of a lost one may come back under the old one's handle; it is the
// same context only if the program is still there as well.
Renderer::ContextNow GlesRenderer::contextNow() const {
    const bool kept = currentGlContextId() == context_ && program_ && program_->isValid() &&
                      glIsProgram(program_->id()) == GL_TRUE;
    return kept ? ContextNow::Same : ContextNow::Replaced;
}

size_t GlesRenderer::liveTextureCount() const {
    return size_t(std::count_if(textures_.begin(), textures_.end(),
                                [](const std::weak_ptr<GlesTexture>& t) { return !t.expired(); }));
}

std::unique_ptr<Renderer> Renderer::createForCurrentGlContext(int width, int height) {
    return GlesRenderer::create(width, height);
}

} // namespace engine
