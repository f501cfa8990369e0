/*
 * Pairs a GlesRenderer with the off-screen context it draws on and passes the Renderer calls
 * through to it. Each forwarding method reaches the renderer through gl() rather than renderer_,
 * because GL calls act on whichever context is current on the thread. A new forwarding method must
 * do the same, or it could draw into another context. Construction makes the context first, and
 * destruction releases the renderer first.
 */
#include "engine/render/egl/OffScreenGlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/render/gles/GlesRenderer.h"

#include <utility>

namespace engine {

std::unique_ptr<OffScreenGlesRenderer> OffScreenGlesRenderer::create(int width, int height) {
    std::string why;
    auto context = EglPbufferContext::create(width, height, &why);
    if (!context) {
        log("GL renderer: no off-screen context: %s", why.c_str());
        return nullptr;
    }
    // Needs the context that was just created and made current. If this fails, the local context
    // is destroyed on return.
    auto renderer = GlesRenderer::create(width, height);
    if (!renderer)
        return nullptr;
    return std::unique_ptr<OffScreenGlesRenderer>(
        new OffScreenGlesRenderer(std::move(context), std::move(renderer)));
}

OffScreenGlesRenderer::OffScreenGlesRenderer(std::unique_ptr<EglPbufferContext> context,
                                             std::unique_ptr<GlesRenderer> renderer)
    : context_(std::move(context)), renderer_(std::move(renderer)) {}

// Const so that queries such as readPixels() can use it too: constness does not pass through the
// unique_ptr, so the renderer comes back modifiable.
GlesRenderer& OffScreenGlesRenderer::gl() const {
    if (!context_->isCurrent())
        context_->makeCurrent();
    return *renderer_;
}

// The GL objects go while their context is still current.
OffScreenGlesRenderer::~OffScreenGlesRenderer() {
    // Another context may have become current since the last call, and GL deletes objects by
    // number in the current context. Member order alone would destroy the renderer before the
    // context, but would not switch to the right context first.
    context_->makeCurrent();
    renderer_.reset();
}

Size OffScreenGlesRenderer::outputSize() const {
    return gl().outputSize();
}

void OffScreenGlesRenderer::beginFrame(Color4B clearColour) {
    gl().beginFrame(clearColour);
}

void OffScreenGlesRenderer::present() {
    gl().present();
}

void OffScreenGlesRenderer::drawTexture(const Texture& texture, const Rect& src, Size quad,
                                        const Transform& toPixels, Color4B colour, BlendFunc blend,
                                        bool flipX, bool flipY) {
    gl().drawTexture(texture, src, quad, toPixels, colour, blend, flipX, flipY);
}

void OffScreenGlesRenderer::pushTarget(Texture& target) {
    gl().pushTarget(target);
}

void OffScreenGlesRenderer::popTarget() {
    gl().popTarget();
}

bool OffScreenGlesRenderer::isDrawingIntoTarget() const {
    // Even a plain query goes through gl(), so it may change the thread's current context.
    return gl().isDrawingIntoTarget();
}

void OffScreenGlesRenderer::clearTarget(Color4B colour) {
    gl().clearTarget(colour);
}

void OffScreenGlesRenderer::setClip(const Rect& pixels) {
    gl().setClip(pixels);
}

void OffScreenGlesRenderer::clearClip() {
    gl().clearClip();
}

std::shared_ptr<Texture> OffScreenGlesRenderer::createTexture(const Image& decoded,
                                                              const std::string& name) {
    return gl().createTexture(decoded, name);
}

std::shared_ptr<Texture> OffScreenGlesRenderer::createTarget(int width, int height) {
    return gl().createTarget(width, height);
}

Image OffScreenGlesRenderer::readPixels() const {
    return gl().readPixels();
}

bool OffScreenGlesRenderer::saveScreenshot(const std::string& path) const {
    return gl().saveScreenshot(path);
}

bool OffScreenGlesRenderer::rebuild() {
    return gl().rebuild();
}

void OffScreenGlesRenderer::setPictureSource(PictureSource* source) {
    gl().setPictureSource(source);
}

void OffScreenGlesRenderer::forgetPictureSource(PictureSource* source) {
    gl().forgetPictureSource(source);
}

} // namespace engine
