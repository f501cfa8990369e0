#include "engine/render/gles/GlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PictureSource.h"
#include "engine/render/PngFile.h"
#include "engine/render/TexturedQuad.h"
#include "engine/render/gles/CurrentGlContext.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlQuadBatch.h"
#include "engine/render/gles/GlesTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <utility>

namespace engine {

namespace {

const char* kTintingVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_colour;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_colour = a_colour;
}
)";

const char* kTintingFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_colour;
}
)";

// Most quads are drawn untinted at full opacity: for them the texel is the colour, and a
// rasteriser spends a good part of a fragment's time on the multiply it saves.
const char* kFetchingVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* kFetchingFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

std::unique_ptr<GlProgram> makeProgram(const char* vertexSource, const char* fragmentSource) {
    auto program = std::make_unique<GlProgram>(vertexSource, fragmentSource);
    if (!program->isValid()) {
        log("GL renderer: no drawing program: %s", program->error().c_str());
        return nullptr;
    }
    return program;
}

bool isOneOf(int value, int first, int second) {
    return value == first || value == second;
}

// The blends the software renderer has, with the same straight-alpha formulas, and the eraser's
// (blending off, writing transparent black).
enum class Blend { Normal, Add, Modulate, None, Clear };

// Reduces a pair of factors to a blend the renderer knows. A source factor of one counts as source
// alpha, and a pair that matches nothing is drawn as Normal. The clearing blend is dealt with
// before this is asked.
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

// The point at (s, t) of a quad, s along its bottom edge and t up its side, both 0 to 1.
Vec2 pointOfQuad(const Vec2 (&corner)[4], float s, float t) {
    return corner[0] * ((1 - s) * (1 - t)) + corner[1] * (s * (1 - t)) + corner[2] * (s * t) +
           corner[3] * ((1 - s) * t);
}

Rect intersection(const Rect& a, const Rect& b) {
    float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    float top = std::max(a.minY(), b.minY()), bottom = std::min(a.maxY(), b.maxY());
    if (right <= left || bottom <= top)
        return Rect();
    return Rect(left, top, right - left, bottom - top);
}

// Blends under which a fully transparent texel leaves the target as it was.
bool transparentLeavesTargetAlone(int blend) {
    return Blend(blend) == Blend::Normal || Blend(blend) == Blend::Add;
}

} // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GL renderer: no output of %d x %d pixels", width, height);
        return nullptr;
    }
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    if (!renderer->makePrograms())
        return nullptr;
    renderer->setOutputSize(width, height);
    return renderer;
}

GlesRenderer::GlesRenderer() : context_(currentGlContextId()) {}

GlesRenderer::~GlesRenderer() {
    if (vertexBuffer_)
        glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_)
        glDeleteBuffers(1, &indexBuffer_);
}

bool GlesRenderer::makePrograms() {
    const char* sources[kShadingCount][2] = {
        {kTintingVertexShader, kTintingFragmentShader},
        {kFetchingVertexShader, kFetchingFragmentShader},
    };
    for (int i = 0; i < kShadingCount; ++i) {
        Program& p = programs_[i];
        p.program = makeProgram(sources[i][0], sources[i][1]);
        if (!p.program)
            return false;
        p.position = p.program->attribute("a_position");
        p.texCoord = p.program->attribute("a_texCoord");
        p.colour = p.program->attribute("a_colour");
        p.texture = p.program->uniform("u_texture");
    }
    return true;
}

bool GlesRenderer::hasPrograms() const {
    for (const Program& p : programs_)
        if (!p.program)
            return false;
    return true;
}

void GlesRenderer::setOutputSize(int width, int height) {
    // At least one pixel each way keeps the divisions in drawTexture() from dividing by zero.
    output_ = Size(float(std::max(width, 1)), float(std::max(height, 1)));
}

void GlesRenderer::beginFrame(Color4B clearColour) {
    flush();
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
    flush();
    glFlush();
}

Size GlesRenderer::currentTargetSize() const {
    return target_ ? Size(float(target_->width()), float(target_->height())) : output_;
}

void GlesRenderer::bindCurrentFramebuffer() const {
    glBindFramebuffer(GL_FRAMEBUFFER,
                      target_ ? target_->glFramebuffer() : GLuint(screenFramebuffer_));
    // The viewport does not follow the framebuffer by itself, so both are set together.
    Size size = currentTargetSize();
    glViewport(0, 0, GLsizei(size.width), GLsizei(size.height));
}

void GlesRenderer::applyBlend(int blend) const {
    if (Blend(blend) == Blend::Clear || Blend(blend) == Blend::None) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (Blend(blend)) {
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
    case Blend::Clear:
        break;
    }
}

void GlesRenderer::makeBuffers() const {
    if (vertexBuffer_)
        return;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    const std::vector<std::uint16_t>& indices = GlQuadBatch::indices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(indices[0])),
                 indices.data(), GL_STATIC_DRAW);
}

void GlesRenderer::flush() const {
    if (batch_.empty() || !hasPrograms())
        return;
    makeBuffers();
    const Program& p = programs_[batch_.key().shading];
    glUseProgram(p.program->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_.key().texture);
    glUniform1i(p.texture, 0);
    applyBlend(batch_.key().blend);
    using Corner = GlQuadBatch::Corner;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.quads() * 4 * sizeof(Corner)), batch_.corners(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(GLuint(p.position));
    glEnableVertexAttribArray(GLuint(p.texCoord));
    glVertexAttribPointer(GLuint(p.position), 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, x)));
    glVertexAttribPointer(GLuint(p.texCoord), 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, u)));
    const int tintColour = programs_[kTinting].colour;
    if (p.colour >= 0) {
        glEnableVertexAttribArray(GLuint(p.colour));
        glVertexAttribPointer(GLuint(p.colour), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner),
                              reinterpret_cast<const void*>(offsetof(Corner, colour)));
    } else if (tintColour >= 0 && tintColour != p.position && tintColour != p.texCoord) {
        // The tinting program's colours are no input of this one.
        glDisableVertexAttribArray(GLuint(tintColour));
    }
    glDrawElements(GL_TRIANGLES, GLsizei(batch_.quads() * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    if (batch_.key().shading == kFetching)
        ++fetchOnlyDrawCalls_;
    batch_.clear();
}

void GlesRenderer::drawTexture(const Texture& picture, const Rect& src, Size quad,
                               const Transform& toPixels, Color4B colour, BlendFunc blend,
                               bool flipX, bool flipY) {
    // Every texture this renderer draws is one it made.
    const auto& texture = static_cast<const GlesTexture&>(picture);
    // A render texture cannot show itself while it is being drawn into.
    if (&texture == target_ || texture.width() <= 0 || texture.height() <= 0 || !hasPrograms())
        return;
    const bool clears = blend == BlendFunc::clear();
    int blendMode = int(clears ? Blend::Clear : blendFor(blend));
    // An opaque picture drawn at full strength covers what lies under it whatever the blend
    // would make of it: no need to read the target back for it.
    if (Blend(blendMode) == Blend::Normal && texture.isOpaque() && colour.a == 255)
        blendMode = int(Blend::None);
    const TexturedQuad laid =
        TexturedQuad::of(quad, src, texture.width(), texture.height(), flipX, flipY);
    Vec2 pixel[4];
    for (int i = 0; i < 4; ++i) {
        pixel[i] = toPixels.apply(laid.corner[i]);
        if (!finite(pixel[i]))
            return;
        // Whole-pixel corners, as the software renderer has them, so both cover the same pixels.
        pixel[i] = Vec2(std::round(pixel[i].x), std::round(pixel[i].y));
    }
    TexturedQuad shown = laid;
    if (transparentLeavesTargetAlone(blendMode) && src.size.width > 0 && src.size.height > 0 &&
        !trimToVisibleTexels(texture, src, flipX, flipY, pixel, shown))
        return; // nothing of the picture shows
    Corners corners;
    if (!toClipSpace(pixel, shown, clears ? Color4B{0, 0, 0, 0} : colour, corners))
        return; // wholly outside the target
    const bool untinted = !clears && colour == Color4B{255, 255, 255, 255};
    const GlQuadBatch::Key key{texture.glTexture(), blendMode, untinted ? kFetching : kTinting};
    if (!batch_.accepts(key))
        flush();
    batch_.add(key, corners);
}

// The quad cut down to the picture's texels that show: the fill a GPU spends on transparent
// margins is work that changes nothing. The cut corners lie on the whole quad's plane, so each
// pixel still samples the texel it did. False when no texel of src shows.
bool GlesRenderer::trimToVisibleTexels(const GlesTexture& texture, const Rect& src, bool flipX,
                                       bool flipY, Vec2 (&pixel)[4], TexturedQuad& shown) {
    const Rect visible = intersection(src, texture.visibleTexels());
    if (visible.size.width <= 0 || visible.size.height <= 0)
        return false;
    if (visible == src)
        return true;
    float s0 = (visible.minX() - src.minX()) / src.size.width;
    float s1 = (visible.maxX() - src.minX()) / src.size.width;
    // t runs up the quad, from the bottom row of src.
    float t0 = (src.maxY() - visible.maxY()) / src.size.height;
    float t1 = (src.maxY() - visible.minY()) / src.size.height;
    if (flipX)
        std::tie(s0, s1) = std::make_pair(1 - s1, 1 - s0);
    if (flipY)
        std::tie(t0, t1) = std::make_pair(1 - t1, 1 - t0);
    const Vec2 whole[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    pixel[0] = pointOfQuad(whole, s0, t0);
    pixel[1] = pointOfQuad(whole, s1, t0);
    pixel[2] = pointOfQuad(whole, s1, t1);
    pixel[3] = pointOfQuad(whole, s0, t1);
    shown = TexturedQuad::of(Size(1, 1), visible, texture.width(), texture.height(), flipX, flipY);
    return true;
}

bool GlesRenderer::toClipSpace(const Vec2 (&pixel)[4], const TexturedQuad& laid, Color4B colour,
                               Corners& out) const {
    Size size = currentTargetSize();
    // A render texture keeps its top row first, like a picture, so it is drawn upside down.
    const float ySign = target_ ? 1.0f : -1.0f;
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = pixel[i];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        out[i] = {2 * p.x / size.width - 1, ySign * (2 * p.y / size.height - 1), laid.u[i],
                  laid.v[i], colour};
    }
    return !(maxX <= 0 || maxY <= 0 || minX >= size.width || minY >= size.height);
}

void GlesRenderer::pushTarget(Texture& picture) {
    auto& target = static_cast<GlesTexture&>(picture);
    flush();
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
    flush();
    // The copy for a lost context waits for the host's pause: reading back here would stall
    // the GPU on every stroke of the finger.
    target_->markDrawnInto();
    target_ = nullptr;
    bindCurrentFramebuffer();
}

void GlesRenderer::clearTarget(Color4B colour) {
    flush();
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::setClip(const Rect& pixels) {
    flush();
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
    flush();
    glDisable(GL_SCISSOR_TEST);
}

std::shared_ptr<Texture> GlesRenderer::keep(std::shared_ptr<GlesTexture> texture) {
    // Expired entries are dropped on each addition, so the list does not grow with textures long
    // gone. The entries are weak and keep no texture alive.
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
    flush();
    // Without a copy here a picture's pixels live only on the GPU, as on a phone they should.
    const GlesTexture::Copy copy = source_ && !name.empty() && source_->canDecodeAgain(name)
                                       ? GlesTexture::Copy::DecodedAgain
                                       : GlesTexture::Copy::Kept;
    auto texture = std::make_shared<GlesTexture>(decoded.width(), decoded.height(), name, false,
                                                 decoded.bytes(), copy);
    if (!texture->upload(decoded.bytes()))
        return nullptr;
    bindCurrentFramebuffer();
    return keep(std::move(texture));
}

std::shared_ptr<Texture> GlesRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("render texture of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    flush();
    // A new render texture starts transparent.
    auto texture = std::make_shared<GlesTexture>(
        width, height, std::string(), true, std::vector<std::uint8_t>(), GlesTexture::Copy::Kept);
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
    flush();
    std::vector<std::uint8_t> rows(size_t(w) * size_t(h) * 4);
    ++readBacks_;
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
    // The screen's alpha is whatever the blending left (a display shows none): its picture is
    // opaque, as it looks.
    pixels.makeOpaque();
    return PngFile::save(pixels, path);
}

void GlesRenderer::keepPixelsForContextLoss() {
    if (!isGlContextCurrent())
        return;
    flush();
    for (const auto& weak : textures_) {
        auto texture = weak.lock();
        if (!texture || !texture->hasUnkeptDrawing())
            continue;
        glBindFramebuffer(GL_FRAMEBUFFER, texture->glFramebuffer());
        texture->keepPixelsFromFramebuffer();
        ++readBacks_;
    }
    bindCurrentFramebuffer();
}

bool GlesRenderer::rebuild() {
    // What waited to be drawn belonged to the lost context, and so did its buffers.
    batch_.clear();
    vertexBuffer_ = indexBuffer_ = 0;
    for (Program& p : programs_)
        if (p.program)
            p.program->forget();
    if (!makePrograms())
        return false;
    context_ = currentGlContextId();
    target_ = nullptr;
    screenFramebuffer_ = 0;
    size_t uploaded = 0;
    for (const auto& weak : textures_)
        if (auto texture = weak.lock())
            uploaded += uploadAgain(*texture) ? 1 : 0;
    bindCurrentFramebuffer();
    log("GL renderer: context rebuilt, %zu textures uploaded again", uploaded);
    return true;
}

// A context made in place of a lost one may come back under the old one's handle; it is the
// same context only if the programs are still there as well.
Renderer::ContextNow GlesRenderer::contextNow() const {
    const GlProgram* program = programs_[kTinting].program.get();
    const bool kept = currentGlContextId() == context_ && program && program->isValid() &&
                      glIsProgram(program->id()) == GL_TRUE;
    return kept ? ContextNow::Same : ContextNow::Replaced;
}

bool GlesRenderer::uploadAgain(GlesTexture& texture) {
    if (!texture.keepsNoCopy())
        return texture.upload();
    Image again = source_ ? source_->decodeAgain(texture.name()) : Image();
    if (again.width() != texture.width() || again.height() != texture.height()) {
        log("GL renderer: picture \"%s\" could not be had again after the context was lost; it "
            "shows nothing",
            texture.name().c_str());
        return texture.upload(std::vector<std::uint8_t>());
    }
    return texture.upload(again.bytes());
}

void GlesRenderer::forgetPictureSource(PictureSource* source) {
    if (source && source == source_)
        source_ = nullptr;
}

size_t GlesRenderer::liveTextureCount() const {
    // Expired entries stay in the list until the next texture is added, so its size alone would
    // count too many.
    return size_t(std::count_if(textures_.begin(), textures_.end(),
                                [](const std::weak_ptr<GlesTexture>& t) { return !t.expired(); }));
}

// The context must already be current, because creation compiles the shaders at once.
std::unique_ptr<Renderer> Renderer::createForCurrentGlContext(int width, int height) {
    return GlesRenderer::create(width, height);
}

} // namespace engine
