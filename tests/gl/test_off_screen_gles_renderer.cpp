// The GL ES 2 renderer on a context of its own, as a build that draws only through GL ES 2 gives
// a front end with no surface: it draws and reads back, several live at once, and each takes
// its GL objects with it whichever goes first.

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/egl/OffScreenGlesRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color4B;
using engine::Image;
using engine::OffScreenGlesRenderer;

namespace {

Color4B pixelAt(const Image& image, int x, int y) {
    const unsigned char* p = image.data() + size_t(y) * image.pitch() + size_t(x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

bool everyPixelIs(const Image& image, Color4B colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color4B p = pixelAt(image, x, y);
            if (p.r != colour.r || p.g != colour.g || p.b != colour.b || p.a != colour.a)
                return false;
        }
    return true;
}

Image solid(int w, int h, Color4B colour) {
    Image image(w, h);
    for (int i = 0; i < w * h; ++i) {
        unsigned char* p = image.data() + size_t(i) * 4;
        p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
    }
    return image;
}

constexpr Color4B kTeal{0, 128, 128, 255}, kOrange{255, 140, 0, 255};

TEST(OffScreenGlesRenderer, ClearsAndReadsBackItsOwnOutput) {
    auto r = OffScreenGlesRenderer::create(32, 24);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outputSize().width, 32);
    EXPECT_EQ(r->outputSize().height, 24);
    r->beginFrame(kTeal);
    const Image pixels = r->readPixels();
    ASSERT_EQ(pixels.width(), 32);
    ASSERT_EQ(pixels.height(), 24);
    EXPECT_TRUE(everyPixelIs(pixels, kTeal));
}

TEST(OffScreenGlesRenderer, DrawsAPictureOverTheWholeOutput) {
    auto r = OffScreenGlesRenderer::create(16, 16);
    ASSERT_TRUE(r);
    r->setDesignSize(engine::Size(16, 16));
    auto picture = r->createTexture(solid(4, 4, kOrange), "orange.png");
    ASSERT_TRUE(picture);
    r->beginFrame(kTeal);
    r->drawTexture(*picture, engine::Rect(0, 0, 4, 4), engine::Size(16, 16), r->pixelsFromDesign(),
                   Color4B{255, 255, 255, 255}, engine::BlendFunc::alphaPremultiplied());
    EXPECT_TRUE(everyPixelIs(r->readPixels(), kOrange));
}

// A test makes one engine after another, and a front end may outlive the one before it: each
// renderer keeps to its own context.
TEST(OffScreenGlesRenderer, TwoAtOnceEachKeepTheirOwnPictures) {
    auto first = OffScreenGlesRenderer::create(8, 8);
    auto second = OffScreenGlesRenderer::create(8, 8);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    auto kept = first->createTexture(solid(2, 2, kOrange), "kept.png");
    ASSERT_TRUE(kept);
    second->beginFrame(kTeal);
    EXPECT_TRUE(everyPixelIs(second->readPixels(), kTeal));
    second.reset();
    first->beginFrame(kTeal);
    EXPECT_TRUE(everyPixelIs(first->readPixels(), kTeal));
}

TEST(OffScreenGlesRenderer, RefusesAnEmptyOutput) {
    EXPECT_FALSE(OffScreenGlesRenderer::create(0, 8));
    EXPECT_FALSE(OffScreenGlesRenderer::create(8, -1));
}

} // namespace
