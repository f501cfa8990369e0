#pragma once

// A small scene of turned, stretched, mirrored, tinted and see-through pictures over a patterned
// background, drawn by the software renderer. Its look was recorded once as
// tests/data/render/turned_scene.png and the renderer must keep it.

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <vector>

namespace render_test {

constexpr int kTurnedSceneWidth = 200, kTurnedSceneHeight = 160;

// A picture whose colour runs red along x, green along y and blue across both, with an opaque
// first row and column: a picture out of place, mirrored, turned the wrong way or wrongly tinted
// shows.
inline std::vector<unsigned char> patternedPng(int w, int h, unsigned char alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 r = Uint8(x * 255 / (w - 1)), g = Uint8(y * 255 / (h - 1));
            Uint8 b = Uint8(255 - (x * 128 / (w - 1) + y * 127 / (h - 1)));
            Uint8 a = (x == 0 || y == 0) ? 255 : alpha;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, r, g, b, a);
        }
    std::vector<unsigned char> buffer(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

struct TurnedPicture {
    float x, y, rotation, scaleX, scaleY;
    unsigned char opacity;
    engine::Color3B tint;
    bool flipX, seeThrough;
};

inline const std::vector<TurnedPicture>& turnedPictures() {
    static const std::vector<TurnedPicture> pictures = {
        {40, 40, 13, 1.0f, 1.0f, 255, {255, 255, 255}, false, false},
        {100, 50, 37, 1.6f, 1.6f, 255, {255, 255, 255}, false, true},
        {160, 40, -60, 1.3f, 0.8f, 200, {255, 255, 255}, true, false},
        {50, 115, 100, 2.2f, 2.2f, 255, {255, 200, 120}, false, true},
        {120, 110, 200, 0.7f, 1.4f, 160, {255, 255, 255}, false, false},
        {175, 125, 310, 1.1f, 1.1f, 255, {120, 255, 255}, true, true},
    };
    return pictures;
}

// Draws the scene (its first count pictures, all by default) with a renderer, onto whatever it
// draws into now.
inline void drawTurnedSceneWith(engine::Renderer& r, int count = -1) {
    using namespace engine;
    auto background = Sprite::createWithTexture(Texture::fromImageBytes(
        r, patternedPng(kTurnedSceneWidth, kTurnedSceneHeight, 255), "background.png"));
    background->setAnchorPoint(Vec2(0, 0));
    background->visit(r, r.pixelsFromDesign());
    auto opaque = Texture::fromImageBytes(r, patternedPng(30, 20, 255), "card.png");
    auto seeThrough = Texture::fromImageBytes(r, patternedPng(30, 20, 150), "glass.png");
    for (const TurnedPicture& p : turnedPictures()) {
        if (count-- == 0)
            break;
        auto sprite = Sprite::createWithTexture(p.seeThrough ? seeThrough : opaque);
        sprite->setPosition(p.x, p.y);
        sprite->setRotation(p.rotation);
        sprite->setScale(p.scaleX, p.scaleY);
        sprite->setOpacity(p.opacity);
        sprite->setColor(p.tint);
        sprite->setFlippedX(p.flipX);
        sprite->visit(r, r.pixelsFromDesign());
    }
}

// Draws the scene onto a fresh software renderer and returns it.
inline std::unique_ptr<engine::Renderer> drawTurnedScene(int count = -1) {
    using namespace engine;
    auto r = engine::SdlRenderer::offScreen(kTurnedSceneWidth, kTurnedSceneHeight);
    r->setDesignSize(Size(float(kTurnedSceneWidth), float(kTurnedSceneHeight)));
    r->beginFrame(Color4B{20, 30, 60, 255});
    drawTurnedSceneWith(*r, count);
    return r;
}

} // namespace render_test
