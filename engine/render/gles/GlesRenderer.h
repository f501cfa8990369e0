#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class GlProgram;
class GlesTexture;

// Draws textured quads through OpenGL ES 2 into the GL context that is current: the host's
// surface (its framebuffer at the start of each frame) or a render texture's framebuffer.
// Design space is mapped onto the output by the exact-fit transform pixelsFromDesign(), the
// same as the software renderer, and pictures are sampled and blended the same way.
class GlesRenderer {
public:
    // On the current context; null with a log line when its program cannot be made.
    static std::unique_ptr<GlesRenderer> create(int width, int height);
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    Size outputSize() const { return output_; }
    void setOutputSize(int width, int height);
    void setDesignSize(Size design) { design_ = design; }
    Transform pixelsFromDesign() const;

    void beginFrame(Color4B clearColour);
    void present();

    // As the software renderer: src in texture pixels (origin top-left), the quad (0,0)-(w,h) of
    // a node's space mapped onto the target by toPixels, colour multiplying the texels.
    void drawTexture(const GlesTexture& texture, const Rect& src, Size quad,
                     const Transform& toPixels, Color4B colour, BlendFunc blend, bool flipX = false,
                     bool flipY = false);

    void pushTarget(GlesTexture& target);
    void popTarget();
    bool isDrawingIntoTarget() const { return target_ != nullptr; }
    void clearTarget(Color4B colour);
    // Drawing is cut to a rectangle of the current target's pixels (origin top-left).
    void setClip(const Rect& pixels);
    void clearClip();

    // A picture from a decoded surface (any format SDL converts); null with a log line.
    std::shared_ptr<GlesTexture> createTexture(SDL_Surface* surface, const std::string& name);
    std::shared_ptr<GlesTexture> createTarget(int width, int height);

    // The current target (or the output) as a 32-bit RGBA surface, top row first; the caller
    // frees it with SDL_FreeSurface. Null on failure.
    SDL_Surface* readPixels() const;
    bool saveScreenshot(const std::string& path) const;

    // The context was lost and a new one is current: makes every GL object again and gives every
    // live texture its pixels again. False with a log line when the program cannot be made.
    bool rebuild();
    size_t liveTextureCount() const;

private:
    explicit GlesRenderer(std::unique_ptr<GlProgram> program);
    bool bindProgram();
    void bindCurrentFramebuffer() const;
    Size currentTargetSize() const;
    void applyBlend(BlendFunc blend, bool clears) const;
    std::shared_ptr<GlesTexture> keep(std::shared_ptr<GlesTexture> texture);

    std::unique_ptr<GlProgram> program_;
    int positionAttribute_ = -1, texCoordAttribute_ = -1;
    int colourUniform_ = -1, textureUniform_ = -1;
    Size output_;
    Size design_{768, 1024};
    int screenFramebuffer_ = 0; // the host's, as bound when the frame began
    GlesTexture* target_ = nullptr;
    std::vector<std::weak_ptr<GlesTexture>> textures_;
};

} // namespace engine
