#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturedQuad.h"
#include "engine/render/gles/GlQuadBatch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlProgram;
class GlesTexture;
class PictureSource;

// Draws textured quads through OpenGL ES 2 into the GL context that is current: the host's
// surface (its framebuffer at the start of each frame) or a render texture's framebuffer.
// Design space is mapped onto the output by the exact-fit transform pixelsFromDesign(), the
// same as the software renderer, and pictures are sampled and blended the same way.
class GlesRenderer : public Renderer {
public:
    // On the current context; null with a log line when its program cannot be made.
    static std::unique_ptr<GlesRenderer> create(int width, int height);
    ~GlesRenderer() override;

    Size outputSize() const override { return output_; }
    void setOutputSize(int width, int height);

    void beginFrame(Color4B clearColour) override;
    void present() override;

    // As the software renderer: src in texture pixels (origin top-left), the quad (0,0)-(w,h) of
    // a node's space mapped onto the target by toPixels, colour multiplying the texels.
    void drawTexture(const Texture& texture, const Rect& src, Size quad, const Transform& toPixels,
                     Color4B colour, BlendFunc blend, bool flipX = false,
                     bool flipY = false) override;

    void pushTarget(Texture& target) override;
    void popTarget() override;
    bool isDrawingIntoTarget() const override { return target_ != nullptr; }
    void clearTarget(Color4B colour) override;
    void setClip(const Rect& pixels) override;
    void clearClip() override;

    // A picture from decoded pixels; null with a log line.
    std::shared_ptr<Texture> createTexture(const Image& decoded, const std::string& name) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;

    // The current target (or the output), top row first.
    Image readPixels() const override;
    bool saveScreenshot(const std::string& path) const override;

    // The context was lost and a new one is current: makes every GL object again and gives every
    // live texture its pixels again. False with a log line when the program cannot be made.
    void keepPixelsForContextLoss() override;
    // Pictures the source can give again keep no copy of their pixels here: a rebuild asks it
    // for them by name.
    bool rebuild() override;
    ContextNow contextNow() const override;
    void resizeOutput(int width, int height) override { setOutputSize(width, height); }
    void setPictureSource(PictureSource* source) override { source_ = source; }
    void forgetPictureSource(PictureSource* source) override;
    size_t liveTextureCount() const;
    // How often pixels were read back from the GPU: screenshots, pictures read, copies kept.
    size_t readBackCount() const { return readBacks_; }
    // Draw calls made so far: one a batch of quads.
    size_t drawCallCount() const { return drawCalls_; }
    // Of those, the ones drawn with the program that only fetches texels (untinted quads).
    size_t fetchOnlyDrawCallCount() const { return fetchOnlyDrawCalls_; }

private:
    // A drawing program with where its inputs are: tinting multiplies each texel by the quad's
    // colour, fetching draws the texel as it is.
    struct Program {
        std::unique_ptr<GlProgram> program;
        int position = -1, texCoord = -1, colour = -1, texture = -1;
    };
    enum { kTinting, kFetching, kShadingCount };

    GlesRenderer();
    // On the current context; false with a log line when one cannot be made.
    bool makePrograms();
    bool hasPrograms() const;
    void bindCurrentFramebuffer() const;
    Size currentTargetSize() const;
    using Corners = GlQuadBatch::Corner[4];
    static bool trimToVisibleTexels(const GlesTexture& texture, const Rect& src, bool flipX,
                                    bool flipY, Vec2 (&pixel)[4], TexturedQuad& shown);
    bool toClipSpace(const Vec2 (&pixel)[4], const TexturedQuad& laid, Color4B colour,
                     Corners& out) const;
    void applyBlend(int blend) const;
    // Draws the quads waiting in the batch.
    void flush() const;
    void makeBuffers() const;
    std::shared_ptr<Texture> keep(std::shared_ptr<GlesTexture> texture);
    // Uploads a live texture again on a new context; a picture that could not be had again is
    // logged and shows nothing.
    bool uploadAgain(GlesTexture& texture);

    Program programs_[kShadingCount];
    PictureSource* source_ = nullptr;
    Size output_;
    int screenFramebuffer_ = 0; // the host's, as bound when the frame began
    uintptr_t context_ = 0;     // the context the GL objects were made on
    GlesTexture* target_ = nullptr;
    std::vector<std::weak_ptr<GlesTexture>> textures_;
    mutable size_t readBacks_ = 0;
    mutable size_t drawCalls_ = 0;
    mutable size_t fetchOnlyDrawCalls_ = 0;
    mutable GlQuadBatch batch_;
    // The batch's corners, and two triangles a quad; made on first use on each context.
    mutable unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
};

} // namespace engine
