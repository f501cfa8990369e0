#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {

class EglPbufferContext;
class GlesRenderer;

// The GL ES 2 renderer on a context of its own with a pbuffer surface: how a build that draws
// only through GL ES 2 draws for a front end that has no surface to give it (the simulator and
// the tests). The context outlives every GL object made on it, and is made current again before
// the renderer is used whenever another context has been made current since.
class OffScreenGlesRenderer : public Renderer {
public:
    // Null with a log line when no context or program can be made.
    static std::unique_ptr<OffScreenGlesRenderer> create(int width, int height);
    ~OffScreenGlesRenderer() override;

    Size outputSize() const override;
    void beginFrame(Color4B clearColour) override;
    void present() override;
    void drawTexture(const Texture& texture, const Rect& src, Size quad, const Transform& toPixels,
                     Color4B colour, BlendFunc blend, bool flipX = false,
                     bool flipY = false) override;
    void pushTarget(Texture& target) override;
    void popTarget() override;
    bool isDrawingIntoTarget() const override;
    void clearTarget(Color4B colour) override;
    void setClip(const Rect& pixels) override;
    void clearClip() override;
    std::shared_ptr<Texture> createTexture(const Image& decoded, const std::string& name) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;
    Image readPixels() const override;
    bool saveScreenshot(const std::string& path) const override;
    bool rebuild() override;
    void setPictureSource(PictureSource* source) override;
    void forgetPictureSource(PictureSource* source) override;

private:
    OffScreenGlesRenderer(std::unique_ptr<EglPbufferContext> context,
                          std::unique_ptr<GlesRenderer> renderer);
    GlesRenderer& gl() const;

    // Declared first so it goes last.
    std::unique_ptr<EglPbufferContext> context_;
    std::unique_ptr<GlesRenderer> renderer_;
};

} // namespace engine
