#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The picture decoders are loaded once; asking again is harmless, so every renderer asks.
void loadImageDecoders() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_TIF);
}

bool isOneOf(int value, int first, int second) {
    return value == first || value == second;
}

// Textures hold straight (not premultiplied) alpha, so "one" and "source alpha" as the source
// factor both mean the usual blend for them.
SDL_BlendMode sdlBlendMode(BlendFunc f) {
    if (isOneOf(f.src, BlendFunc::kSrcAlpha, BlendFunc::kOne)) {
        if (f.dst == BlendFunc::kOneMinusSrcAlpha)
            return SDL_BLENDMODE_BLEND;
        if (f.dst == BlendFunc::kOne)
            return SDL_BLENDMODE_ADD;
    }
    if (f.src == BlendFunc::kDstColor &&
        isOneOf(f.dst, BlendFunc::kZero, BlendFunc::kOneMinusSrcAlpha))
        return SDL_BLENDMODE_MOD;
    return SDL_BLENDMODE_BLEND;
}

// Whether the picture's x axis runs along the target's y axis (a quarter or three-quarter turn).
bool turnsAcrossTheAxes(const Transform& t) {
    constexpr float kTiny = 1e-4f;
    return std::fabs(t.a) <= kTiny * std::fabs(t.b) && std::fabs(t.d) <= kTiny * std::fabs(t.c);
}

int topLeftCorner(const SDL_Vertex (&v)[4]) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (v[i].position.x + v[i].position.y < v[best].position.x + v[best].position.y)
            best = i;
    return best;
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The software renderer cuts corners down to whole pixels; rounding them first covers the pixels
// whose centres lie inside the quad, instead of shifting everything up and left. A GPU keeps
// the fractions, so moving pictures glide there.
SDL_Vertex vertex(const Transform& toPixels, Vec2 corner, float u, float v, SDL_Color colour,
                  bool snap) {
    Vec2 p = toPixels.apply(corner);
    if (snap)
        p = Vec2(std::round(p.x), std::round(p.y));
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, colour, SDL_FPoint{u, v}};
}

SDL_Surface* readCurrentTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("renderer: cannot read pixels: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        log("renderer: cannot read pixels: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

} // namespace

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("renderer: no off-screen surface of %d x %d pixels", width, height);
        return nullptr;
    }
    loadImageDecoders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("renderer: off-screen surface failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("renderer: software renderer failed: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, surface));
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window) {
        log("renderer: no window to draw into");
        return nullptr;
    }
    loadImageDecoders();
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("renderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("renderer: software renderer failed: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr));
}

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* surface) : renderer_(r), surface_(surface) {}

// Textures made by this renderer must go before it (the engine releases scenes and the texture
// cache first): SDL frees them together with the renderer.
Renderer::~Renderer() {
    SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

Size Renderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

Transform Renderer::pixelsFromDesign() const {
    Size out = outputSize();
    if (design_.width <= 0 || design_.height <= 0)
        return Transform{1, 0, 0, -1, 0, out.height};
    return Transform::translation(0, out.height) *
           Transform::scaling(out.width / design_.width, -out.height / design_.height);
}

void Renderer::beginFrame(Color4B clearColour) {
    SDL_SetRenderDrawColor(renderer_, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    SDL_RenderClear(renderer_);
}

void Renderer::present() {
    SDL_RenderPresent(renderer_);
}

void Renderer::drawTexture(const Texture& texture, const Rect& src, Size quad,
                           const Transform& toPixels, Color4B colour, BlendFunc blend, bool flipX,
                           bool flipY) {
    // A render texture cannot show itself while it is being drawn into.
    if (&texture == target_ || texture.width() <= 0 || texture.height() <= 0)
        return;
    float u0 = src.minX() / float(texture.width()), u1 = src.maxX() / float(texture.width());
    float vTop = src.minY() / float(texture.height());
    float vBottom = src.maxY() / float(texture.height());
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);

    // The eraser: with blending off and a zero colour the quad writes transparent black.
    bool clears = blend == BlendFunc::clear();
    SDL_Color c =
        clears ? SDL_Color{0, 0, 0, 0} : SDL_Color{colour.r, colour.g, colour.b, colour.a};
    bool snap = isSoftware(renderer_);
    SDL_Vertex v[4] = {
        vertex(toPixels, {0, 0}, u0, vBottom, c, snap),
        vertex(toPixels, {quad.width, 0}, u1, vBottom, c, snap),
        vertex(toPixels, {quad.width, quad.height}, u1, vTop, c, snap),
        vertex(toPixels, {0, quad.height}, u0, vTop, c, snap),
    };
    SDL_SetTextureBlendMode(texture.sdl(), clears ? SDL_BLENDMODE_NONE : sdlBlendMode(blend));
    if (turnsAcrossTheAxes(toPixels)) {
        // SDL's software renderer copies two triangles that make an upright rectangle as a
        // plain (possibly mirrored) rectangle, which cannot turn the picture a quarter: give it
        // one triangle at a time so it draws them as triangles.
        static constexpr int kFirst[3] = {0, 1, 2}, kSecond[3] = {0, 2, 3};
        SDL_RenderGeometry(renderer_, texture.sdl(), v, 4, kFirst, 3);
        SDL_RenderGeometry(renderer_, texture.sdl(), v, 4, kSecond, 3);
        return;
    }
    // Both triangles share the diagonal from the top-left corner, and the second one holds
    // both of its ends: that is what the software renderer needs to copy an upright picture as
    // an exact rectangle instead of rasterising it.
    int tl = topLeftCorner(v);
    int indices[6] = {tl, (tl + 1) % 4, (tl + 2) % 4, tl, (tl + 2) % 4, (tl + 3) % 4};
    SDL_RenderGeometry(renderer_, texture.sdl(), v, 4, indices, 6);
}

void Renderer::pushTarget(Texture& target) {
    if (target_)
        log("renderer: drawing into a second render texture before the first one ended");
    if (SDL_SetRenderTarget(renderer_, target.sdl()) != 0) {
        log("renderer: cannot draw into a render texture: %s", SDL_GetError());
        return;
    }
    target_ = &target;
}

void Renderer::popTarget() {
    if (!target_)
        return;
    SDL_SetRenderTarget(renderer_, nullptr);
    target_ = nullptr;
}

void Renderer::clearTarget(Color4B colour) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer_);
}

SDL_Surface* Renderer::readPixels() const {
    if (target_)
        return readCurrentTarget(renderer_, target_->width(), target_->height());
    Size out = outputSize();
    return readCurrentTarget(renderer_, int(out.width), int(out.height));
}

bool Renderer::saveScreenshot(const std::string& path) const {
    // The screenshot shows the output even while a render texture is being drawn into.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target)
        SDL_SetRenderTarget(renderer_, nullptr);
    Size out = outputSize();
    SDL_Surface* pixels = readCurrentTarget(renderer_, int(out.width), int(out.height));
    if (target)
        SDL_SetRenderTarget(renderer_, target);
    bool saved = PngFile::save(pixels, path);
    SDL_FreeSurface(pixels);
    return saved;
}

} // namespace engine
