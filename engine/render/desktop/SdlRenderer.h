#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/QuadPainter.h"
#include "engine/render/Renderer.h"
#include "engine/render/desktop/ScratchTexture.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class SdlTexture;
class Texture;

// Draws textured quads with SDL2's renderer, either into an off-screen surface (software
// renderer: simulator and tests) or into a window.
class SdlRenderer : public Renderer {
public:
    // Off-screen software rendering into a width x height surface.
    static std::unique_ptr<SdlRenderer> offScreen(int width, int height);
    // Accelerated (or software fallback) rendering into a window.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    ~SdlRenderer() override;

    // SDL's renderer underneath, for a front end that asks it about its window.
    SDL_Renderer* sdl() const { return renderer_; }
    // Output size in pixels.
    Size outputSize() const override;

    void beginFrame(Color4B clearColour) override;
    void present() override;
    double lastPresentSeconds() const override { return lastPresentSeconds_; }

    void drawTexture(const Texture& texture, const Rect& src, Size quad, const Transform& toPixels,
                     Color4B colour, BlendFunc blend, bool flipX = false,
                     bool flipY = false) override;

    void pushTarget(Texture& target) override;
    void popTarget() override;
    bool isDrawingIntoTarget() const override { return target_ != nullptr; }
    void clearTarget(Color4B colour) override;
    void setClip(const Rect& pixels) override;
    void clearClip() override;

    // Pictures on the software renderer are streaming textures, whose texels the renderer reads
    // to paint turned and stretched pictures itself.
    std::shared_ptr<Texture> createTexture(const Image& decoded, const std::string& name) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;

    Image readPixels() const override;
    bool saveScreenshot(const std::string& path) const override;

private:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface);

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
    bool erasesRectangle(const SDL_Vertex* corners, const SDL_Rect& bounds);
    bool erasesTurnedQuad(const SDL_Vertex* corners, const SDL_Rect& bounds);
    bool stretchTargetOntoOutput(const Texture& texture, const SDL_Vertex* corners, Color4B colour,
                                 int blendMode);
    ScratchTexture& scratchFor(int blendMode);
    SDL_Rect currentTargetBounds() const;
    SDL_Rect visibleBounds() const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned when software
    SdlTexture* target_ = nullptr;
    bool software_ = false; // SDL's software renderer, asked once
    double lastPresentSeconds_ = 0;
    // One for copies, additions, multiplications and blends each; each grows to the largest block
    // it has held, never beyond the largest target.
    ScratchTexture scratch_[4];
    // The rows a turned eraser clears, kept between draws so erasing allocates nothing.
    std::vector<SDL_Rect> erasedRows_;
};

} // namespace engine
