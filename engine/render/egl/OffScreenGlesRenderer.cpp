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
    auto renderer = GlesRenderer::create(width, height);
    if (!renderer)
        return nullptr;
    return std::unique_ptr<OffScreenGlesRenderer>(
        new OffScreenGlesRenderer(std::move(context), std::move(renderer)));
}

OffScreenGlesRenderer::OffScreenGlesRenderer(std::unique_ptr<EglPbufferContext> context,
                                             std::unique_ptr<GlesRenderer> renderer)
    : context_(std::move(context)), renderer_(std::move(renderer)) {}

// The GL objects go while their context is still current.
OffScreenGlesRenderer::~OffScreenGlesRenderer() {
    context_->makeCurrent();
    renderer_.reset();
}

Size OffScreenGlesRenderer::outputSize() const {
    return renderer_->outputSize();
}

void OffScreenGlesRenderer::beginFrame(Color4B clearColour) {
    renderer_->beginFrame(clearColour);
}

void OffScreenGlesRenderer::present() {
    renderer_->present();
}

void OffScreenGlesRenderer::drawTexture(const Texture& texture, const Rect& src, Size quad,
                                        const Transform& toPixels, Color4B colour, BlendFunc blend,
                                        bool flipX, bool flipY) {
    renderer_->drawTexture(texture, src, quad, toPixels, colour, blend, flipX, flipY);
}

void OffScreenGlesRenderer::pushTarget(Texture& target) {
    renderer_->pushTarget(target);
}

void OffScreenGlesRenderer::popTarget() {
    renderer_->popTarget();
}

bool OffScreenGlesRenderer::isDrawingIntoTarget() const {
    return renderer_->isDrawingIntoTarget();
}

void OffScreenGlesRenderer::clearTarget(Color4B colour) {
    renderer_->clearTarget(colour);
}

void OffScreenGlesRenderer::setClip(const Rect& pixels) {
    renderer_->setClip(pixels);
}

void OffScreenGlesRenderer::clearClip() {
    renderer_->clearClip();
}

std::shared_ptr<Texture> OffScreenGlesRenderer::createTexture(const Image& decoded,
                                                              const std::string& name) {
    return renderer_->createTexture(decoded, name);
}

std::shared_ptr<Texture> OffScreenGlesRenderer::createTarget(int width, int height) {
    return renderer_->createTarget(width, height);
}

Image OffScreenGlesRenderer::readPixels() const {
    return renderer_->readPixels();
}

bool OffScreenGlesRenderer::saveScreenshot(const std::string& path) const {
    return renderer_->saveScreenshot(path);
}

bool OffScreenGlesRenderer::rebuild() {
    return renderer_->rebuild();
}

} // namespace engine
