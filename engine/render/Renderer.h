#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/QuadPainter.h"
#include "engine/render/ScratchTexture.h"

#include <memory>
#include <string>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class Texture;

// Draws textured quads with SDL2's renderer, either into an off-screen surface (software
// renderer: simulator and tests) or into a window. Design space is mapped onto the output by the
// exact-fit transform pixelsFromDesign().
class Renderer {
public:
    // Off-screen software rendering into a width x height surface.
    static std::unique_ptr<Renderer> createSoftware(int width, int height);
    // Accelerated (or software fallback) rendering into a window.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Output size in pixels.
    Size outputSize() const;
    // Sets the size of design space; the output stretches it in both directions.
    void setDesignSize(Size design) { design_ = design; }
    // Maps design space (y up) onto output pixels (y down).
    Transform pixelsFromDesign() const;

    void beginFrame(Color4B clearColour);
    void present();
    // How long the last present() took (with a window in step with the display, mostly waiting
    // for its refresh).
    double lastPresentSeconds() const { return lastPresentSeconds_; }

    // Draws the part src (texture pixels, origin top-left) of a texture as the quad (0,0)-(w,h) of
    // a node's space, mapped onto the current target by toPixels. colour multiplies the texels.
    void drawTexture(const Texture& texture, const Rect& src, Size quad, const Transform& toPixels,
                     Color4B colour, BlendFunc blend, bool flipX = false, bool flipY = false);

    // Redirects drawing into a target texture until popTarget(); nesting is not supported.
    void pushTarget(Texture& target);
    void popTarget();
    bool isDrawingIntoTarget() const { return target_ != nullptr; }
    // Clears the current target to a colour.
    void clearTarget(Color4B colour);

    // Reads the current target (or the output) as a 32-bit RGBA surface; caller frees it with
    // SDL_FreeSurface. Null on failure.
    SDL_Surface* readPixels() const;
    // Saves the current output (not a target) as PNG; false with a log line on failure.
    bool saveScreenshot(const std::string& path) const;

private:
    Renderer(SDL_Renderer* r, SDL_Surface* surface);

    // The ways drawTexture() hands a quad to SDL (corners are the quad's four vertices in
    // target pixels, blend modes are SDL_BlendMode values).
    void drawQuad(SDL_Texture* texture, const SDL_Vertex* corners, bool acrossTheAxes,
                  int blendMode);
    void drawClipped(SDL_Texture* texture, const SDL_Vertex* corners, bool acrossTheAxes,
                     int blendMode);
    bool paintPicture(const Texture& texture, const SDL_Vertex* corners, const Rect& src,
                      Color4B colour, int blendMode);
    bool paintOntoOutput(const Texture& texture, const QuadPainter& painter,
                         QuadPainter::Texels texels, Color4B colour, bool blend);
    ScratchTexture& scratchFor(int blendMode);
    SDL_Rect currentTargetBounds() const;
    SDL_Rect visibleBounds() const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned when software
    Texture* target_ = nullptr;
    bool software_ = false; // SDL's software renderer, asked once
    double lastPresentSeconds_ = 0;
    Size design_{768, 1024};
    // One for copies, additions, multiplications and blends each; each grows to the largest block
    // it has held, never beyond the largest target.
    ScratchTexture scratch_[4];
};

} // namespace engine
