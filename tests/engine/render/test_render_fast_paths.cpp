// The software renderer's quick ways of drawing: stretched pictures copied through a scratch
// texture and then blended, turned pictures drawn by SDL's rotating copy, opaque pictures copied
// without blending. Each must land on the same pixels, with the same colours, as the plain way.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace render_test;

namespace {

// Straight-alpha blending of a texel over an opaque pixel, by the book.
Color4B blendOver(Color4B texel, Color4B below) {
    auto mix = [&](int s, int d) {
        return static_cast<unsigned char>((s * texel.a + d * (255 - texel.a) + 127) / 255);
    };
    return Color4B{mix(texel.r, below.r), mix(texel.g, below.g), mix(texel.b, below.b), 255};
}

// A 4 x 4 picture in four differently coloured quarters, all with the same alpha.
Color4B quarterColour(int x, int y, unsigned char alpha) {
    if (y < 2)
        return x < 2 ? Color4B{255, 0, 0, alpha} : Color4B{0, 255, 0, alpha};
    return x < 2 ? Color4B{255, 255, 0, alpha} : Color4B{255, 255, 255, alpha};
}

std::shared_ptr<Sprite> quarterSprite(Renderer& r, unsigned char alpha) {
    auto texture = Texture::fromImageBytes(
        r, png(4, 4, [alpha](int x, int y) { return quarterColour(x, y, alpha); }),
        "quarters.png");
    EXPECT_TRUE(texture);
    return Sprite::createWithTexture(texture);
}

struct StretchCase {
    const char* name;
    int scaleX, scaleY;
    int left, top; // the picture's top-left corner in output pixels (may lie off the output)
    bool flipX;
    unsigned char alpha;
};

class StretchedSprite : public ::testing::TestWithParam<StretchCase> {};

// A 4 x 4 picture stretched by whole factors: every pixel of the stretched box shows its texel
// (mirrored when asked) blended over the background, and every pixel outside it is untouched.
TEST_P(StretchedSprite, EveryPixelShowsItsTexelAndNothingSpills) {
    const StretchCase& c = GetParam();
    constexpr int kSize = 24;
    auto r = pixelRenderer(kSize, kSize, kBlue);
    auto sprite = quarterSprite(*r, c.alpha);
    sprite->setAnchorPoint(Vec2(0, 1));
    sprite->setPosition(float(c.left), float(kSize - c.top)); // design y runs upwards
    sprite->setScale(float(c.scaleX), float(c.scaleY));
    sprite->setFlippedX(c.flipX);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int tx = (x - c.left) / c.scaleX, ty = (y - c.top) / c.scaleY;
            bool inside = x >= c.left && y >= c.top && tx < 4 && ty < 4;
            Color4B expected =
                inside ? blendOver(quarterColour(c.flipX ? 3 - tx : tx, ty, c.alpha), kBlue)
                       : kBlue;
            // SDL's fast blend rounds colours to within 1 and leaves alpha up to 2 short.
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), expected, 2))
                << c.name << " at pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, StretchedSprite,
    ::testing::Values(
        StretchCase{"opaque, twice as wide, three times as tall", 2, 3, 5, 4, false, 255},
        StretchCase{"see-through, three times as wide", 3, 1, 2, 9, false, 128},
        StretchCase{"see-through, mirrored", 2, 2, 7, 7, true, 100},
        StretchCase{"opaque, hanging off the top-left corner", 4, 5, -6, -7, false, 255},
        StretchCase{"see-through, hanging off the bottom-right corner", 5, 4, 15, 17, false, 200}));

struct TurnedCase {
    const char* name;
    float rotation, scale;
    Color4B texel;
    unsigned char opacity;
    Color4B centre; // what the middle of the output shows
};

class TurnedSprite : public ::testing::TestWithParam<TurnedCase> {};

// A 10 x 10 picture turned (not by a quarter) about the middle of a 40 x 40 output: its middle
// shows the blend, the corners of its bounding box (outside the turned square) stay untouched.
TEST_P(TurnedSprite, BlendsInsideAndLeavesTheCornersOfItsBoxAlone) {
    const TurnedCase& c = GetParam();
    auto r = pixelRenderer(40, 40, kBlue);
    auto texture = Texture::fromImageBytes(*r, solidPng(10, 10, c.texel), "solid.png");
    ASSERT_TRUE(texture);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(20, 20);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    sprite->setOpacity(c.opacity);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 20, 20), c.centre, 2)) << c.name;
    Rect box = sprite->boundingBox();
    int left = int(box.minX()) + 1, right = int(box.maxX()) - 2;
    int top = 40 - int(box.maxY()) + 1, bottom = 40 - int(box.minY()) - 2;
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_TRUE(near(pixelAt(pixels.get(), x, y), kBlue))
            << c.name << ": corner pixel " << x << "," << y;
    EXPECT_TRUE(near(pixelAt(pixels.get(), 0, 0), kBlue)) << c.name << ": outside the box";
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedSprite,
    ::testing::Values(TurnedCase{"opaque", 45, 2, kRed, 255, kRed},
                      TurnedCase{"see-through", 30, 2, {255, 0, 0, 128}, 255, {128, 0, 127, 255}},
                      TurnedCase{"half opacity", -60, 1.5f, kRed, 128, {128, 0, 127, 255}},
                      TurnedCase{"stretched and turned", 20, 2.5f, kGreen, 255, kGreen}));

// A stretched picture drawn into a render texture lands there, and only there.
TEST(ScratchDrawing, StretchedPictureDrawnIntoATargetStaysInTheTarget) {
    auto r = pixelRenderer(16, 16, kBlack);
    auto target = Texture::createTarget(*r, 16, 16);
    ASSERT_TRUE(target);
    auto picture = Texture::fromImageBytes(*r, solidPng(2, 2, kGreen), "green.png");
    ASSERT_TRUE(picture);
    r->pushTarget(*target);
    // The target's pixels, y up, one to one: 2 x 2 texels stretched to 8 x 6 at (4, 5).
    Transform toPixels = Transform::translation(0, 16) * Transform::scaling(1, -1) *
                         Transform::translation(4, 5) * Transform::scaling(4, 3);
    r->drawTexture(*picture, Rect(0, 0, 2, 2), Size(2, 2), toPixels, kWhite,
                   BlendFunc::alphaNonPremultiplied());
    auto inTarget = readPixels(*r);
    r->popTarget();
    auto onScreen = readPixels(*r);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 12 && y >= 5 && y < 11;
            ASSERT_TRUE(near(pixelAt(inTarget.get(), x, y), inside ? kGreen : kClear))
                << "target pixel " << x << "," << y;
            ASSERT_TRUE(near(pixelAt(onScreen.get(), x, y), kBlack))
                << "output pixel " << x << "," << y;
        }
}

} // namespace
