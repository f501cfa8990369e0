#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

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

int topLeftCorner(const SDL_Vertex* v) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (v[i].position.x + v[i].position.y < v[best].position.x + v[best].position.y)
            best = i;
    return best;
}

// The whole pixels a quad with snapped corners covers.
SDL_Rect boxAround(const SDL_Vertex* v) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        const SDL_Vertex& corner = v[i];
        minX = std::min(minX, corner.position.x);
        maxX = std::max(maxX, corner.position.x);
        minY = std::min(minY, corner.position.y);
        maxY = std::max(maxY, corner.position.y);
    }
    int x = int(std::floor(minX)), y = int(std::floor(minY));
    return SDL_Rect{x, y, int(std::ceil(maxX)) - x, int(std::ceil(maxY)) - y};
}

// Whether the quad's sides run along the target's axes.
bool isUpright(const SDL_Vertex* v) {
    return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
           v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
}

// Whether the picture shows mirrored: its top-left texel does not land at the top-left corner.
bool isMirrored(const SDL_Vertex* v) {
    const SDL_Vertex& tl = v[topLeftCorner(v)];
    for (int i = 0; i < 4; ++i)
        if (v[i].tex_coord.x < tl.tex_coord.x || v[i].tex_coord.y < tl.tex_coord.y)
            return true;
    return false;
}

// The texture coordinates of a quad's sides.
struct TexCoords {
    float u0, u1, vTop, vBottom;
};

// A picture turned (and perhaps stretched or mirrored) without shearing, as SDL's rotating copy
// draws it: dst is the unturned rectangle, turned clockwise by angle degrees about its centre.
struct TurnedRectangle {
    SDL_FRect dst;
    double angle;
    bool mirrored;
};

float lengthOf(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Whether the quad's sides stay square under toPixels; if so, how SDL's rotating copy draws it.
bool asTurnedRectangle(const Transform& toPixels, Size quad, TexCoords tc, TurnedRectangle& out) {
    Vec2 p0 = toPixels.apply({0, 0}), p1 = toPixels.apply({quad.width, 0});
    Vec2 p2 = toPixels.apply({quad.width, quad.height}), p3 = toPixels.apply({0, quad.height});
    Vec2 alongX(p1.x - p0.x, p1.y - p0.y), alongY(p3.x - p0.x, p3.y - p0.y);
    float w = lengthOf(alongX), h = lengthOf(alongY);
    constexpr float kSquare = 1e-3f;
    if (w < 1 || h < 1 || std::fabs(alongX.x * alongY.x + alongX.y * alongY.y) > kSquare * w * h)
        return false;
    // Where the picture's texel columns and rows run on the target.
    float su = tc.u1 >= tc.u0 ? 1.0f : -1.0f, sv = tc.vBottom >= tc.vTop ? 1.0f : -1.0f;
    Vec2 right(alongX.x * su, alongX.y * su), down(-alongY.x * sv, -alongY.y * sv);
    bool mirrored = right.x * down.y - right.y * down.x < 0;
    constexpr double kDegrees = 57.29577951308232;
    out.angle = std::atan2(-double(down.x), double(down.y)) * kDegrees;
    out.mirrored = mirrored;
    Vec2 centre((p0.x + p2.x) / 2, (p0.y + p2.y) / 2);
    out.dst = SDL_FRect{centre.x - w / 2, centre.y - h / 2, w, h};
    return true;
}

SDL_Rect texelRect(const Rect& src) {
    return SDL_Rect{int(std::lround(src.minX())), int(std::lround(src.minY())),
                    int(std::lround(src.size.width)), int(std::lround(src.size.height))};
}

// Every texture this renderer draws is one it made.
SDL_Texture* sdlTexture(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture).sdl();
}

// Whether every texel of a 32-bit surface with alpha in its top byte is fully opaque.
bool everyTexelOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & 0xff000000u) != 0xff000000u)
                return false;
    }
    return true;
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

std::unique_ptr<SdlRenderer> SdlRenderer::offScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("renderer: no off-screen surface of %d x %d pixels", width, height);
        return nullptr;
    }
    loadImageDecoders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // (The pictures' own layout: see Texture.)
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* surface) : renderer_(r), surface_(surface) {}

// Textures made by this renderer must go before it (the engine releases scenes and the texture
// cache first): SDL frees them together with the renderer.
SdlRenderer::~SdlRenderer() {
    if (scratch_)
        SDL_DestroyTexture(scratch_);
    SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

void SdlRenderer::beginFrame(Color4B clearColour) {
    SDL_SetRenderDrawColor(renderer_, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::present() {
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, Size quad,
                              const Transform& toPixels, Color4B colour, BlendFunc blend,
                              bool flipX, bool flipY) {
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
    SDL_BlendMode mode = clears ? SDL_BLENDMODE_NONE : sdlBlendMode(blend);
    // A picture without a see-through texel, at full opacity, hides what lies below: blending
    // would change nothing, so it is copied.
    if (mode == SDL_BLENDMODE_BLEND && texture.isOpaque() && colour.a == 255)
        mode = SDL_BLENDMODE_NONE;
    bool across = turnsAcrossTheAxes(toPixels);
    if (snap && !clears && mode != SDL_BLENDMODE_MOD) {
        TurnedRectangle turned;
        if ((across || !isUpright(v)) &&
            asTurnedRectangle(toPixels, quad, {u0, u1, vTop, vBottom}, turned)) {
            drawTurned(texture, src, turned.dst, turned.angle, turned.mirrored, colour, mode);
            return;
        }
        if (composeThroughScratch(texture, src, v, across, colour, mode))
            return;
    }
    drawQuad(sdlTexture(texture), v, across, mode);
}

void SdlRenderer::drawQuad(SDL_Texture* texture, const SDL_Vertex* v, bool acrossTheAxes,
                           int blendMode) {
    SDL_SetTextureBlendMode(texture, SDL_BlendMode(blendMode));
    if (acrossTheAxes) {
        // SDL's software renderer copies two triangles that make an upright rectangle as a
        // plain (possibly mirrored) rectangle, which cannot turn the picture a quarter: give it
        // one triangle at a time so it draws them as triangles.
        static constexpr int kFirst[3] = {0, 1, 2}, kSecond[3] = {0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, v, 4, kFirst, 3);
        SDL_RenderGeometry(renderer_, texture, v, 4, kSecond, 3);
        return;
    }
    // Both triangles share the diagonal from the top-left corner, and the second one holds
    // both of its ends: that is what the software renderer needs to copy an upright picture as
    // an exact rectangle instead of rasterising it.
    int tl = topLeftCorner(v);
    int indices[6] = {tl, (tl + 1) % 4, (tl + 2) % 4, tl, (tl + 2) % 4, (tl + 3) % 4};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

// SDL's software renderer blends a stretched or turned picture texel by texel in its generic
// (slow) code, but copies one without blending, and blends an unstretched upright one, in its
// fast code. So a stretched or turned picture is first copied, unblended and untinted, into the
// scratch texture, then blended with its tint onto the target unstretched. The result is the
// same: a texel's tint and blend do not depend on where it came from, and the scratch pixels the
// quad leaves uncovered are transparent black, which neither blending nor adding changes.
bool SdlRenderer::composeThroughScratch(const Texture& texture, const Rect& src,
                                        const SDL_Vertex* v, bool acrossTheAxes, Color4B colour,
                                        int blendMode) {
    SDL_BlendMode mode = SDL_BlendMode(blendMode);
    if (mode == SDL_BLENDMODE_MOD)
        return false; // transparent black would darken what lies below
    SDL_Rect box = boxAround(v);
    bool copiedAsRectangle = isUpright(v) && !acrossTheAxes;
    if (copiedAsRectangle && box.w == int(std::lround(src.size.width)) &&
        box.h == int(std::lround(src.size.height)) && !isMirrored(v))
        return false; // SDL copies it as it stands, the fastest way there is
    SDL_Rect bounds = currentTargetBounds();
    SDL_Rect visible;
    if (!SDL_IntersectRect(&box, &bounds, &visible))
        return true; // wholly outside the target
    // A rectangle copy must fit the scratch whole (SDL would otherwise stretch it through a
    // temporary surface of its own); triangles are cut at the scratch's edges, so only the
    // visible part of a turned picture is drawn.
    SDL_Rect region = copiedAsRectangle ? box : visible;
    if (std::int64_t(region.w) * region.h > kScratchAreaLimit * std::int64_t(bounds.w) * bounds.h)
        return false;
    if (!ensureScratch(region.w, region.h))
        return false;

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scratch_) != 0)
        return false;
    if (!copiedAsRectangle)
        clearScratch(region.w, region.h);
    SDL_Vertex local[4];
    for (int i = 0; i < 4; ++i) {
        local[i] = v[i];
        local[i].position.x -= float(region.x);
        local[i].position.y -= float(region.y);
        local[i].color = SDL_Color{255, 255, 255, 255};
    }
    drawQuad(sdlTexture(texture), local, acrossTheAxes, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, previous);

    SDL_SetTextureBlendMode(scratch_, mode);
    SDL_SetTextureColorMod(scratch_, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(scratch_, colour.a);
    SDL_Rect from{visible.x - region.x, visible.y - region.y, visible.w, visible.h};
    SDL_RenderCopy(renderer_, scratch_, &from, &visible);
    return true;
}

// SDL's software renderer turns a picture with its rotating copy, which steps through the
// texels in fixed point, far faster than it rasterises (and blends) two textured triangles.
void SdlRenderer::drawTurned(const Texture& texture, const Rect& src, const SDL_FRect& dst,
                             double angle, bool mirrored, Color4B colour, int blendMode) {
    SDL_BlendMode mode = SDL_BlendMode(blendMode);
    SDL_Texture* t = sdlTexture(texture);
    // Blending opaque texels copies them; a turned copy without blending would make SDL mask out
    // the corners around the picture, which costs more.
    SDL_SetTextureBlendMode(t, mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : mode);
    SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(t, colour.a);
    SDL_Rect from = texelRect(src);
    SDL_RenderCopyExF(renderer_, t, &from, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}

bool SdlRenderer::ensureScratch(int width, int height) {
    if (scratch_ && width <= scratchWidth_ && height <= scratchHeight_)
        return true;
    int w = std::max(width, scratchWidth_), h = std::max(height, scratchHeight_);
    SDL_Texture* grown =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!grown) {
        log("renderer: no scratch texture of %d x %d pixels: %s", w, h, SDL_GetError());
        return false;
    }
    if (scratch_)
        SDL_DestroyTexture(scratch_);
    scratch_ = grown;
    scratchWidth_ = w;
    scratchHeight_ = h;
    return true;
}

void SdlRenderer::clearScratch(int width, int height) {
    Uint8 r, g, b, a;
    SDL_BlendMode drawMode;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_Rect all{0, 0, width, height};
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
}

SDL_Rect SdlRenderer::currentTargetBounds() const {
    if (target_)
        return SDL_Rect{0, 0, target_->width(), target_->height()};
    Size out = outputSize();
    return SDL_Rect{0, 0, int(out.width), int(out.height)};
}

void SdlRenderer::pushTarget(Texture& target) {
    if (target_)
        log("renderer: drawing into a second render texture before the first one ended");
    auto& own = static_cast<SdlTexture&>(target);
    if (SDL_SetRenderTarget(renderer_, own.sdl()) != 0) {
        log("renderer: cannot draw into a render texture: %s", SDL_GetError());
        return;
    }
    target_ = &own;
}

void SdlRenderer::popTarget() {
    if (!target_)
        return;
    SDL_SetRenderTarget(renderer_, nullptr);
    target_ = nullptr;
}

void SdlRenderer::clearTarget(Color4B colour) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::setClip(const Rect& pixels) {
    int left = static_cast<int>(std::floor(pixels.minX()));
    int top = static_cast<int>(std::floor(pixels.minY()));
    SDL_Rect clip{left, top, static_cast<int>(std::ceil(pixels.maxX())) - left,
                  static_cast<int>(std::ceil(pixels.maxY())) - top};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::clearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::shared_ptr<Texture> SdlRenderer::createTexture(SDL_Surface* decoded, const std::string& name) {
    if (!decoded)
        return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, decoded);
    if (!t) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(t, decoded->w, decoded->h, name, false,
                                        everyTexelOpaque(decoded));
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("render texture of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log("render texture of %d x %d pixels cannot be made: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A new render texture starts transparent; whatever was being drawn into stays the target.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    return std::make_shared<SdlTexture>(t, width, height, std::string(), true, false);
}

SDL_Surface* SdlRenderer::readPixels() const {
    if (target_)
        return readCurrentTarget(renderer_, target_->width(), target_->height());
    Size out = outputSize();
    return readCurrentTarget(renderer_, int(out.width), int(out.height));
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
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

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height) {
    return SdlRenderer::offScreen(width, height);
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    return SdlRenderer::forWindow(window);
}

} // namespace engine
