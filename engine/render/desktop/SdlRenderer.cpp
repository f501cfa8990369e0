#include "engine/render/desktop/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/QuadPainter.h"
#include "engine/render/TexturedQuad.h"
#include "engine/render/desktop/SdlScaledBlend.h"
#include "engine/render/desktop/SdlTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Every texture this renderer draws is one it made.
const SdlTexture& own(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture);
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

bool isFinite(const SDL_Vertex* v, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i].position.x) || !std::isfinite(v[i].position.y))
            return false;
    return true;
}

// The quad's box in floating point, as its extremes (it may reach far beyond any integer, where
// a width would lose the box's far edge to rounding).
struct Extent {
    float minX, minY, maxX, maxY;
};

Extent extentOf(const SDL_Vertex* v) {
    Extent e{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (int i = 1; i < 4; ++i) {
        e.minX = std::min(e.minX, v[i].position.x);
        e.maxX = std::max(e.maxX, v[i].position.x);
        e.minY = std::min(e.minY, v[i].position.y);
        e.maxY = std::max(e.maxY, v[i].position.y);
    }
    return e;
}

bool overlaps(const Extent& e, const SDL_Rect& bounds) {
    return e.minX < float(bounds.x + bounds.w) && e.maxX > float(bounds.x) &&
           e.minY < float(bounds.y + bounds.h) && e.maxY > float(bounds.y);
}

bool liesWithin(const Extent& e, const SDL_Rect& bounds) {
    return e.minX >= float(bounds.x) && e.minY >= float(bounds.y) &&
           e.maxX <= float(bounds.x + bounds.w) && e.maxY <= float(bounds.y + bounds.h);
}

// Whether the quad turns the same way at each of its corners, none of them flat: what is left of
// a turned quad once its corners are rounded to whole pixels, unless it is only a few pixels
// across.
bool isStrictlyConvex(const SDL_Vertex* v) {
    int turnsLeft = 0, turnsRight = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& a = v[i].position;
        const SDL_FPoint& b = v[(i + 1) % 4].position;
        const SDL_FPoint& c = v[(i + 2) % 4].position;
        double turn =
            (double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x);
        turnsLeft += turn > 0;
        turnsRight += turn < 0;
    }
    return turnsLeft == 4 || turnsRight == 4;
}

// Whether the quad shows the whole texture, its top-left texel at its top-left corner and its
// bottom-right texel at its bottom-right one (corners on whole pixels, upright).
bool showsWholeTextureUnturned(const SDL_Vertex* v) {
    Extent box = extentOf(v);
    for (int i = 0; i < 4; ++i) {
        float u = v[i].position.x == box.maxX ? 1.0f : 0.0f;
        float t = v[i].position.y == box.maxY ? 1.0f : 0.0f;
        if (v[i].tex_coord.x != u || v[i].tex_coord.y != t)
            return false;
    }
    return true;
}

// Whether SDL copies the quad texel for texel: upright, unmirrored, its snapped box exactly the
// size of the texels it shows.
bool copiesTexelForTexel(const SDL_Vertex* snapped, bool acrossTheAxes, const Rect& src) {
    if (acrossTheAxes || !isUpright(snapped) || isMirrored(snapped))
        return false;
    Extent box = extentOf(snapped);
    return box.maxX - box.minX == std::round(src.size.width) &&
           box.maxY - box.minY == std::round(src.size.height);
}

// A corner of a clipped polygon, worked out in double precision: a quad may reach a billion
// pixels beyond the target, where a float cannot place a pixel.
struct ClipCorner {
    double x, y, u, v;
    SDL_Color colour;
};

ClipCorner between(const ClipCorner& a, const ClipCorner& b, double t) {
    auto mix = [t](double p, double q) { return p + (q - p) * t; };
    auto mixByte = [t](Uint8 p, Uint8 q) { return Uint8(std::lround(p + (double(q) - p) * t)); };
    return ClipCorner{mix(a.x, b.x),
                      mix(a.y, b.y),
                      mix(a.u, b.u),
                      mix(a.v, b.v),
                      {mixByte(a.colour.r, b.colour.r), mixByte(a.colour.g, b.colour.g),
                       mixByte(a.colour.b, b.colour.b), mixByte(a.colour.a, b.colour.a)}};
}

// A convex polygon of at most eight corners: a quad cut by the four sides of a rectangle.
struct ClippedPolygon {
    ClipCorner corners[8];
    int count = 0;
};

// Keeps the part of a polygon on the inside of one side of the target: along the axis x (or y),
// at or past the limit in the direction given. Corners made on the side sit exactly on it.
void keepInside(ClippedPolygon& poly, bool alongX, double limit, double direction) {
    auto inside = [&](const ClipCorner& c) { return ((alongX ? c.x : c.y) - limit) * direction; };
    ClippedPolygon kept;
    for (int i = 0; i < poly.count; ++i) {
        const ClipCorner& a = poly.corners[i];
        const ClipCorner& b = poly.corners[(i + 1) % poly.count];
        double da = inside(a), db = inside(b);
        if (da >= 0 && kept.count < 8)
            kept.corners[kept.count++] = a;
        if ((da >= 0) != (db >= 0) && kept.count < 8) {
            ClipCorner cut = between(a, b, da / (da - db));
            (alongX ? cut.x : cut.y) = limit;
            kept.corners[kept.count++] = cut;
        }
    }
    poly = kept;
}

// The quad cut to the target, texture coordinates and colours carried along.
ClippedPolygon clipToBounds(const SDL_Vertex* quad, const SDL_Rect& bounds) {
    ClippedPolygon poly;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = quad[i];
        poly.corners[poly.count++] =
            ClipCorner{v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, v.color};
    }
    keepInside(poly, true, bounds.x, 1);
    keepInside(poly, true, double(bounds.x) + bounds.w, -1);
    keepInside(poly, false, bounds.y, 1);
    keepInside(poly, false, double(bounds.y) + bounds.h, -1);
    return poly;
}

SDL_Vertex toVertex(const ClipCorner& c) {
    return SDL_Vertex{{float(c.x), float(c.y)}, c.colour, {float(c.u), float(c.v)}};
}

// A streaming texture's pixels for as long as the lock lives.
class TextureLock {
public:
    TextureLock(SDL_Texture* texture, const SDL_Rect* area) : texture_(texture) {
        if (SDL_LockTexture(texture, area, &pixels_, &pitch_) != 0)
            texture_ = nullptr;
    }
    ~TextureLock() {
        if (texture_)
            SDL_UnlockTexture(texture_);
    }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

    explicit operator bool() const { return texture_ != nullptr; }
    void* pixels() const { return pixels_; }
    int pitch() const { return pitch_; }

private:
    SDL_Texture* texture_;
    void* pixels_ = nullptr;
    int pitch_ = 0;
};

// A tint as a pixel in the pictures' own layout (ARGB8888: alpha in the top byte).
std::uint32_t tintPixel(Color4B c) {
    return std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Vertex vertex(const Transform& toPixels, Vec2 corner, float u, float v, SDL_Color colour) {
    Vec2 p = toPixels.apply(corner);
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, colour, SDL_FPoint{u, v}};
}

// The software renderer cuts corners down to whole pixels; rounding them first covers the pixels
// whose centres lie inside the quad, instead of shifting everything up and left. A GPU keeps
// the fractions, so moving pictures glide there.
void snapToPixels(SDL_Vertex* v, int count) {
    for (int i = 0; i < count; ++i)
        v[i].position = SDL_FPoint{std::round(v[i].position.x), std::round(v[i].position.y)};
}

Image readCurrentTarget(SDL_Renderer* renderer, int w, int h) {
    Image image(w, h);
    if (image.empty()) {
        log("renderer: cannot read pixels of a %d x %d target", w, h);
        return image;
    }
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, image.data(),
                             int(image.pitch())) != 0) {
        log("renderer: cannot read pixels: %s", SDL_GetError());
        return Image();
    }
    return image;
}

// Pictures, render textures and the off-screen output share one pixel layout, the one SDL's
// software blitters have their fastest copies and blends for.
SDL_Surface* inPictureLayout(const Image& image) {
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(image.data()), image.width(), image.height(), 32,
        int(image.pitch()), SDL_PIXELFORMAT_RGBA32);
    if (!view)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(view);
    return converted;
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

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* surface)
    : renderer_(r), surface_(surface), software_(isSoftware(r)) {}

// Textures made by this renderer must go before it (the engine releases scenes and the texture
// cache first): SDL frees them together with the renderer.
SdlRenderer::~SdlRenderer() {
    for (ScratchTexture& scratch : scratch_)
        scratch.release();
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
    Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    lastPresentSeconds_ =
        double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, Size quad,
                              const Transform& toPixels, Color4B colour, BlendFunc blend,
                              bool flipX, bool flipY) {
    // A render texture cannot show itself while it is being drawn into.
    if (&texture == target_ || texture.width() <= 0 || texture.height() <= 0)
        return;
    const TexturedQuad laid =
        TexturedQuad::of(quad, src, texture.width(), texture.height(), flipX, flipY);

    // The eraser: with blending off and a zero colour the quad writes transparent black.
    bool clears = blend == BlendFunc::clear();
    SDL_Color c =
        clears ? SDL_Color{0, 0, 0, 0} : SDL_Color{colour.r, colour.g, colour.b, colour.a};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = vertex(toPixels, laid.corner[i], laid.u[i], laid.v[i], c);
    // Nothing is worked out in whole pixels before the quad is known to touch the target, so
    // no transform, however extreme, overflows an integer or costs more than the target's size.
    SDL_Rect bounds = currentTargetBounds();
    if (!isFinite(v, 4) || !overlaps(extentOf(v), bounds))
        return;
    SDL_BlendMode mode = clears ? SDL_BLENDMODE_NONE : sdlBlendMode(blend);
    // A picture without a see-through texel, at full opacity, hides what lies below: blending
    // would change nothing, so it is copied.
    if (mode == SDL_BLENDMODE_BLEND && texture.isOpaque() && colour.a == 255)
        mode = SDL_BLENDMODE_NONE;
    bool across = turnsAcrossTheAxes(toPixels);
    SDL_Vertex snapped[4] = {v[0], v[1], v[2], v[3]};
    if (software_)
        snapToPixels(snapped, 4);
    if (software_ && clears && !across &&
        (erasesRectangle(snapped, bounds) || erasesTurnedQuad(snapped, bounds)))
        return;
    if (software_ && !clears) {
        // SDL copies or blends an upright picture at its own size as fast as memory allows,
        // skipping the see-through runs of the pictures it has encoded.
        if (copiesTexelForTexel(snapped, across, src)) {
            drawQuad(own(texture).sdl(), snapped, false, mode);
            return;
        }
        // Upright pictures keep their snapped corners so their edges stay on whole pixels;
        // turned ones keep their exact corners, which stay a parallelogram.
        const SDL_Vertex* corners = isUpright(snapped) ? snapped : v;
        if (paintPicture(texture, corners, src, colour, mode))
            return;
    }
    drawClipped(own(texture).sdl(), software_ ? snapped : v, across, mode);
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

// Hands SDL only the part of the quad inside the target, so SDL never sees a coordinate
// beyond it.
void SdlRenderer::drawClipped(SDL_Texture* texture, const SDL_Vertex* v, bool acrossTheAxes,
                              int blendMode) {
    SDL_Rect bounds = currentTargetBounds();
    if (liesWithin(extentOf(v), bounds)) {
        drawQuad(texture, v, acrossTheAxes, blendMode);
        return;
    }
    ClippedPolygon poly = clipToBounds(v, bounds);
    if (poly.count < 3)
        return;
    SDL_Vertex corners[8];
    for (int i = 0; i < poly.count; ++i)
        corners[i] = toVertex(poly.corners[i]);
    SDL_SetTextureBlendMode(texture, SDL_BlendMode(blendMode));
    // One triangle at a time, so that the software renderer never takes a pair of them for a
    // plain rectangle copy (see drawQuad).
    for (int i = 1; i + 1 < poly.count; ++i) {
        int triangle[3] = {0, i, i + 1};
        SDL_RenderGeometry(renderer_, texture, corners, poly.count, triangle, 3);
    }
}

// SDL's software renderer blends a stretched or turned picture texel by texel in its generic
// (slow) code, and turns one only through a rotating copy that allocates whole pictures on every
// draw. So the quad is painted here: straight onto the off-screen output when it is copied or
// blended there, otherwise tinted but unblended into a scratch texture, which SDL then blends
// onto the target unstretched, in its fast code. The result is the same: a texel's tint and
// blend do not depend on where it came from, and the scratch pixels the quad leaves uncovered
// are transparent black, which neither blending nor adding changes (or opaque white for
// multiplying).
bool SdlRenderer::paintPicture(const Texture& texture, const SDL_Vertex* corners, const Rect& src,
                               Color4B colour, int blendMode) {
    float w = float(texture.width()), h = float(texture.height());
    Vec2 at[4], texelAt[4];
    for (int i = 0; i < 4; ++i) {
        at[i] = Vec2(corners[i].position.x, corners[i].position.y);
        texelAt[i] = Vec2(corners[i].tex_coord.x * w, corners[i].tex_coord.y * h);
    }
    SDL_Rect visible = visibleBounds();
    QuadPainter painter;
    if (!painter.setUp(at, texelAt, QuadPainter::Block{visible.x, visible.y, visible.w, visible.h}))
        return true; // no pixel centre of the target lies inside
    QuadPainter::Block block = painter.block();
    QuadPainter::Texels texels;
    texels.x0 = std::clamp(int(std::lround(std::clamp(src.minX(), 0.0f, w))), 0, texture.width());
    texels.y0 = std::clamp(int(std::lround(std::clamp(src.minY(), 0.0f, h))), 0, texture.height());
    texels.x1 = std::clamp(int(std::lround(std::clamp(src.maxX(), 0.0f, w))), 0, texture.width());
    texels.y1 = std::clamp(int(std::lround(std::clamp(src.maxY(), 0.0f, h))), 0, texture.height());
    if (texels.x0 >= texels.x1 || texels.y0 >= texels.y1)
        return true;
    SDL_BlendMode mode = SDL_BlendMode(blendMode);
    if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE) && !target_ && surface_ &&
        own(texture).isReadable())
        return paintOntoOutput(texture, painter, texels, colour, mode == SDL_BLENDMODE_BLEND);
    // Copying without blending would put the transparent corners around a turned picture onto
    // the target; blending its opaque texels copies them all the same.
    if (mode == SDL_BLENDMODE_NONE && !painter.coversBlock())
        mode = SDL_BLENDMODE_BLEND;
    if (!own(texture).isReadable())
        return stretchTargetOntoOutput(texture, corners, colour, blendMode);
    ScratchTexture& scratch = scratchFor(mode);
    if (!scratch.ensure(renderer_, block.w, block.h))
        return false;
    SDL_Rect area{0, 0, block.w, block.h};
    {
        TextureLock painted(scratch.sdl(), &area);
        if (!painted)
            return false;
        texels.pixels = own(texture).texels()->pixels;
        texels.pitch = own(texture).texels()->pitch;
        // Multiplying by opaque white, like blending or adding transparent black, changes
        // nothing.
        std::uint32_t uncovered = mode == SDL_BLENDMODE_MOD ? 0xffffffffu : 0u;
        painter.paint(texels, tintPixel(colour), uncovered, painted.pixels(), painted.pitch());
    }
    SDL_SetTextureBlendMode(scratch.sdl(), mode);
    SDL_Rect onTarget{block.x, block.y, block.w, block.h};
    SDL_RenderCopy(renderer_, scratch.sdl(), &area, &onTarget);
    return true;
}

// Copies and blends onto the off-screen output are done here in one pass, straight into its
// pixels: no scratch to fill and read back, no blending of the empty corners around a turned
// picture.
bool SdlRenderer::paintOntoOutput(const Texture& texture, const QuadPainter& painter,
                                  QuadPainter::Texels texels, Color4B colour, bool blend) {
    // Whatever SDL still holds must land first.
    SDL_RenderFlush(renderer_);
    texels.pixels = own(texture).texels()->pixels;
    texels.pitch = own(texture).texels()->pitch;
    texels.seenColumns = own(texture).seenColumns();
    painter.drawOnto(texels, tintPixel(colour), blend, surface_->pixels, surface_->pitch);
    return true;
}

// The eraser's quad, copied by SDL with its colour and alpha scaled to nothing and no blending,
// turns every pixel of its rectangle (within the clip) to transparent black whatever the
// texels: an upright one lying inside the target is that rectangle filled, which SDL does far
// faster than a copy that works out every texel only to scale it away.
bool SdlRenderer::erasesRectangle(const SDL_Vertex* corners, const SDL_Rect& bounds) {
    if (!isUpright(corners) || !showsWholeTextureUnturned(corners))
        return false;
    Extent box = extentOf(corners);
    if (!liesWithin(box, bounds))
        return false;
    SDL_Rect rect{int(box.minX), int(box.minY), int(box.maxX - box.minX), int(box.maxY - box.minY)};
    if (rect.w > 0 && rect.h > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer_, &rect);
    }
    return true;
}

// A turned eraser clears the pixels whose centres its quad holds (top and left edges in, as
// SDL's triangles have them): filled here row by row, as a few rectangles SDL fills at once.
bool SdlRenderer::erasesTurnedQuad(const SDL_Vertex* corners, const SDL_Rect& bounds) {
    if (isUpright(corners) || !isStrictlyConvex(corners) || !liesWithin(extentOf(corners), bounds))
        return false;
    Vec2 at[4];
    for (int i = 0; i < 4; ++i)
        at[i] = Vec2(corners[i].position.x, corners[i].position.y);
    SDL_Rect visible = visibleBounds();
    QuadPainter painter;
    if (!painter.setUp(at, at, QuadPainter::Block{visible.x, visible.y, visible.w, visible.h}))
        return true; // no pixel centre of the target lies inside
    QuadPainter::Block block = painter.block();
    erasedRows_.clear();
    for (int row = block.y; row < block.y + block.h; ++row) {
        int first, end;
        painter.coveredSpan(row, first, end);
        if (first < end)
            erasedRows_.push_back(SDL_Rect{first, row, end - first, 1});
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRects(renderer_, erasedRows_.data(), int(erasedRows_.size()));
    return true;
}

// A render texture stretched whole onto the output, upright and untinted, is what SDL's
// software renderer blends texel by texel in its generic stretching blitter. It is done here
// the same way, pixel for pixel, four at a time and skipping the see-through ends of each row,
// from a copy of the texture read back only after it was drawn into. Anything else stays SDL's.
bool SdlRenderer::stretchTargetOntoOutput(const Texture& texture, const SDL_Vertex* corners,
                                          Color4B colour, int blendMode) {
    if (SDL_BlendMode(blendMode) != SDL_BLENDMODE_BLEND || target_ || !surface_ ||
        !texture.isTarget() || colour.r != 255 || colour.g != 255 || colour.b != 255 ||
        colour.a != 255 || !isUpright(corners) || !showsWholeTextureUnturned(corners))
        return false;
    Extent box = extentOf(corners);
    SDL_Rect visible = visibleBounds();
    if (!liesWithin(box, visible))
        return false;
    SdlScaledBlend::Rectangle onto{int(box.minX), int(box.minY), int(box.maxX - box.minX),
                                   int(box.maxY - box.minY)};
    if (onto.w <= 0 || onto.h <= 0 || (onto.w == texture.width() && onto.h == texture.height()))
        return false;
    // Whatever SDL still holds must land first.
    SDL_RenderFlush(renderer_);
    TargetTexels& texels = own(texture).targetTexels();
    if (!texels.refresh(renderer_, own(texture).sdl(), texture.width(), texture.height()))
        return false;
    SdlScaledBlend::Picture picture;
    picture.pixels = texels.pixels();
    picture.pitch = texture.width() * 4;
    picture.width = texture.width();
    picture.height = texture.height();
    picture.seenColumns = texels.seenColumns();
    SdlScaledBlend::blend(picture, onto, surface_->pixels, surface_->pitch);
    return true;
}

// SDL works out how to blit a surface again, allocating as it does, whenever the surface's
// blend mode or the presence of a tint changes. The painter applies the tint itself, and each
// blend mode has a scratch of its own, so every scratch keeps the same settings for good.
ScratchTexture& SdlRenderer::scratchFor(int blendMode) {
    if (blendMode == SDL_BLENDMODE_NONE)
        return scratch_[0];
    if (blendMode == SDL_BLENDMODE_ADD)
        return scratch_[1];
    if (blendMode == SDL_BLENDMODE_MOD)
        return scratch_[2];
    return scratch_[3];
}

// The target's pixels that may be drawn on: all of them, or those inside the clip SDL holds
// (a transition shows the new scene through one).
SDL_Rect SdlRenderer::visibleBounds() const {
    SDL_Rect bounds = currentTargetBounds();
    if (!SDL_RenderIsClipEnabled(renderer_))
        return bounds;
    SDL_Rect clip, visible{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_IntersectRect(&bounds, &clip, &visible);
    return visible;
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
    SdlTexture& texture = static_cast<SdlTexture&>(target);
    if (SDL_SetRenderTarget(renderer_, texture.sdl()) != 0) {
        log("renderer: cannot draw into a render texture: %s", SDL_GetError());
        return;
    }
    target_ = &texture;
    texture.targetTexels().markStale();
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

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image, const std::string& name) {
    if (image.empty())
        return nullptr;
    SDL_Surface* decoded = inPictureLayout(image);
    if (!decoded) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    // A static texture, which SDL's software renderer run-length encodes for its fast upright
    // blends; the software renderer also keeps the texels to paint turned and stretched
    // pictures itself.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, decoded);
    if (!t) {
        log("picture \"%s\" could not be decoded: %s", name.c_str(), SDL_GetError());
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const bool opaque = everyTexelOpaque(decoded);
    // The software renderer keeps the converted texels; a window's renderer needs none.
    SDL_Surface* texels = software_ ? decoded : nullptr;
    if (!software_)
        SDL_FreeSurface(decoded);
    return std::make_shared<SdlTexture>(t, image.width(), image.height(), name, false, opaque,
                                        texels);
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
    return std::make_shared<SdlTexture>(t, width, height, std::string(), true, false, nullptr);
}

Image SdlRenderer::readPixels() const {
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
    Image pixels = readCurrentTarget(renderer_, int(out.width), int(out.height));
    if (target)
        SDL_SetRenderTarget(renderer_, target);
    // Blending rounds the alpha of an opaque screen down by a step or two where a translucent
    // picture lies; the screen shows none of it, and neither does its picture.
    pixels.makeOpaque();
    return PngFile::save(pixels, path);
}

} // namespace engine
