#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"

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

    SDL_Renderer* sdl() const override { return renderer_; }

    // Output size in pixels.
    Size outputSize() const override;

    void beginFrame(Color4B clearColour) override;
    void present() override;

    // Draws the part src (texture pixels, origin top-left) of a texture as the quad (0,0)-(w,h) of
    // a node's space, mapped onto the current target by toPixels. colour multiplies the texels.
    void drawTexture(const Texture& texture, const Rect& src, Size quad, const Transform& toPixels,
                     Color4B colour, BlendFunc blend, bool flipX = false,
                     bool flipY = false) override;

    // Redirects drawing into a target texture until popTarget(); nesting is not supported.
    void pushTarget(Texture& target) override;
    void popTarget() override;
    bool isDrawingIntoTarget() const override { return target_ != nullptr; }
    // Clears the current target to a colour.
    void clearTarget(Color4B colour) override;
    void setClip(const Rect& pixels) override;
    void clearClip() override;

    std::shared_ptr<Texture> createTexture(SDL_Surface* decoded, const std::string& name) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;

    // Reads the current target (or the output) as a 32-bit RGBA surface; caller frees it with
    // SDL_FreeSurface. Null on failure.
    SDL_Surface* readPixels() const override;
    // Saves the current output (not a target) as PNG; false with a log line on failure.
    bool saveScreenshot(const std::string& path) const override;

private:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface);

    // The ways drawTexture() hands a quad to SDL (corners are the quad's four vertices, blend
    // modes are SDL_BlendMode values).
    void drawQuad(SDL_Texture* texture, const SDL_Vertex* corners, bool acrossTheAxes,
                  int blendMode);
    bool composeThroughScratch(const Texture& texture, const Rect& src, const SDL_Vertex* corners,
                               bool acrossTheAxes, Color4B colour, int blendMode);
    void drawTurned(const Texture& texture, const Rect& src, const SDL_FRect& dst, double angle,
                    bool mirrored, Color4B colour, int blendMode);
    bool ensureScratch(int width, int height);
    void clearScratch(int width, int height);
    SDL_Rect currentTargetBounds() const;

    // The scratch may hold up to this many targets' worth of pixels (a background stretched
    // well beyond the screen draws directly instead).
    static constexpr int kScratchAreaLimit = 4;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned when software
    SdlTexture* target_ = nullptr;
    SDL_Texture* scratch_ = nullptr; // owned; grows to the largest picture it has held
    int scratchWidth_ = 0, scratchHeight_ = 0;
};

} // namespace engine
