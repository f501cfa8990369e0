#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace engine {

class PictureSource;
class Texture;

// What nodes draw through: textured quads into the output or into a render texture. Design space
// is mapped onto the output by the exact-fit transform pixelsFromDesign(). Two kinds draw the
// same pixels: SDL's renderer (software off-screen for the simulator and tests, a window for the
// desktop player) and GL ES 2 (the Android host's context).
class Renderer {
public:
    // GL ES 2 into the context that is current; null with a log line when it cannot draw there.
    static std::unique_ptr<Renderer> createForCurrentGlContext(int width, int height);

    Renderer() = default;
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Output size in pixels.
    virtual Size outputSize() const = 0;
    // Sets the size of design space; the output stretches it in both directions.
    void setDesignSize(Size design) { design_ = design; }
    // Maps design space (y up) onto output pixels (y down).
    Transform pixelsFromDesign() const;

    virtual void beginFrame(Color4B clearColour) = 0;
    virtual void present() = 0;
    // How long the last present() took (with a window in step with the display, mostly waiting
    // for its refresh); 0 where presenting is the host's.
    virtual double lastPresentSeconds() const { return 0; }

    // Draws the part src (texture pixels, origin top-left) of a texture as the quad (0,0)-(w,h) of
    // a node's space, mapped onto the current target by toPixels. colour multiplies the texels.
    virtual void drawTexture(const Texture& texture, const Rect& src, Size quad,
                             const Transform& toPixels, Color4B colour, BlendFunc blend,
                             bool flipX = false, bool flipY = false) = 0;

    // Redirects drawing into a target texture until popTarget(); nesting is not supported.
    virtual void pushTarget(Texture& target) = 0;
    virtual void popTarget() = 0;
    virtual bool isDrawingIntoTarget() const = 0;
    // Clears the current target to a colour.
    virtual void clearTarget(Color4B colour) = 0;
    // Drawing is cut to a rectangle of the current target's pixels (origin top-left) until
    // clearClip().
    virtual void setClip(const Rect& pixels) = 0;
    virtual void clearClip() = 0;

    // A picture of this renderer from decoded pixels; null with a log line.
    virtual std::shared_ptr<Texture> createTexture(const Image& decoded,
                                                   const std::string& name) = 0;
    // A blank, transparent texture that can be drawn into (render textures).
    virtual std::shared_ptr<Texture> createTarget(int width, int height) = 0;

    // Reads the current target (or the output); an empty image with a log line on failure.
    virtual Image readPixels() const = 0;
    // Saves the current output (not a target) as PNG; false with a log line on failure.
    virtual bool saveScreenshot(const std::string& path) const = 0;

    // The host is pausing, after which it may lose the GL context: a renderer that keeps
    // pictures in the context copies back what was drawn into them since the last pause, so a
    // rebuild can give them their pixels again. Drawing itself never reads pixels back.
    virtual void keepPixelsForContextLoss() {}
    // The GL context was lost and a new one is current: every GL object is made again and every
    // texture gets its pixels again. Renderers that keep nothing in a context have nothing to do.
    virtual bool rebuild() { return true; }
    // Where the renderer's objects live against the GL context that is current now: a host that
    // hands over a surface again may have kept its context (a rotation, a split screen) or made a
    // new, empty one (it lost the old). Renderers that keep nothing in a context are on none.
    enum class ContextNow { None, Same, Replaced };
    virtual ContextNow contextNow() const { return ContextNow::None; }
    // The host's surface has a new size in pixels. Renderers whose output is their own surface
    // (off-screen, a window) keep it and go on stretching the design over it.
    virtual void resizeOutput(int width, int height) {
        (void)width;
        (void)height;
    }
    // Where pictures can be had again by name for a rebuild (not owned; it says which names it
    // can give back). A renderer that keeps pictures in a context copies only the others; one that
    // keeps nothing there ignores it. Null, or another source than the one set, changes nothing
    // in forgetPictureSource.
    virtual void setPictureSource(PictureSource*) {}
    virtual void forgetPictureSource(PictureSource*) {}

protected:
    Size design_{768, 1024};
};

} // namespace engine
