// The renderer on its own: blending, the design-to-pixels fit, sprite geometry, flips, opacity and
// screenshots, all read back as pixels from the software renderer.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/scene/Sprite.h"

#include <filesystem>

using namespace engine;
using namespace render_test;

namespace {

std::shared_ptr<Texture> textureOf(Renderer& r, const std::vector<unsigned char>& png,
                                   const std::string& name = "test.png") {
    auto t = Texture::fromImageBytes(r, png, name);
    EXPECT_TRUE(t) << name;
    return t;
}

// Draws a whole texture as the quad (0,0)-(w,h) placed with its lower-left corner at design
// (x, y).
void drawAt(Renderer& r, const Texture& t, float x, float y, BlendFunc blend,
            Color4B colour = kWhite) {
    Transform toPixels = r.pixelsFromDesign() * Transform::translation(x, y);
    r.drawTexture(t, Rect(0, 0, t.size().width, t.size().height), t.size(), toPixels, colour,
                  blend);
}

struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B below, picture, expected;
};

class RendererBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(RendererBlend, MixesThePictureWithWhatLiesBelow) {
    const BlendCase& c = GetParam();
    auto r = pixelRenderer(8, 8, c.below);
    auto t = textureOf(*r, solidPng(4, 4, c.picture));
    drawAt(*r, *t, 2, 2, c.blend);
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 4, 4), c.expected, 2)) << c.name;
    EXPECT_TRUE(near(pixelAt(pixels.get(), 0, 0), c.below)) << c.name << ": outside the quad";
}

INSTANTIATE_TEST_SUITE_P(
    Factors, RendererBlend,
    ::testing::Values(
        BlendCase{"straight",
                  BlendFunc::alphaNonPremultiplied(),
                  kBlue,
                  {255, 0, 0, 128},
                  {128, 0, 127, 255}},
        BlendCase{"one, one minus source alpha",
                  BlendFunc::alphaPremultiplied(),
                  kBlue,
                  {255, 0, 0, 128},
                  {128, 0, 127, 255}},
        BlendCase{"additive", BlendFunc::additive(), kBlue, {255, 0, 0, 128}, {128, 0, 255, 255}},
        BlendCase{"multiply",
                  {BlendFunc::kDstColor, BlendFunc::kZero},
                  {200, 100, 50, 255},
                  {128, 128, 128, 255},
                  {100, 50, 25, 255}},
        BlendCase{"clear", BlendFunc::clear(), kBlue, kRed, kClear},
        BlendCase{
            "clear with a transparent picture", BlendFunc::clear(), kBlue, {255, 0, 0, 0}, kClear},
        BlendCase{"unknown pair blends as usual",
                  {BlendFunc::kZero, BlendFunc::kOne},
                  kBlue,
                  {255, 0, 0, 128},
                  {128, 0, 127, 255}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(RendererFit, StretchesDesignSpaceOverTheOutputInBothDirections) {
    auto r = engine::SdlRenderer::offScreen(200, 100);
    ASSERT_TRUE(r);
    r->setDesignSize(Size(100, 200));
    EXPECT_EQ(r->outputSize(), Size(200, 100));
    Transform fit = r->pixelsFromDesign();
    EXPECT_EQ(fit.apply({0, 0}), Vec2(0, 100));     // design lower-left: bottom-left pixel
    EXPECT_EQ(fit.apply({100, 200}), Vec2(200, 0)); // design upper-right: top-right pixel
    EXPECT_EQ(fit.apply({50, 100}), Vec2(100, 50));

    // A 50 x 100 design-unit picture in the lower-left quarter fills the output's lower-left
    // quarter: 100 x 50 pixels.
    r->beginFrame(kBlack);
    auto t = textureOf(*r, solidPng(5, 10, kGreen));
    Transform toPixels = fit * Transform::scaling(10, 10);
    r->drawTexture(*t, Rect(0, 0, 5, 10), Size(5, 10), toPixels, kWhite,
                   BlendFunc::alphaNonPremultiplied());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 1, 98), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 98, 51), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 101, 75), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 50, 48), kBlack));
}

struct Sample {
    int x, y; // output pixel, origin top-left
    Color4B colour;
};

struct TurnCase {
    float rotation;
    std::vector<Sample> samples;
};

class SpriteTurn : public ::testing::TestWithParam<TurnCase> {};

// A 20 x 10 red picture with a green band (3 columns) at its right end and a blue band (3 rows)
// along its top, doubled around its centre at (50, 50) in a 100 x 100 output and turned
// clockwise. Samples keep a texel away from every edge: SDL's software renderer rasterises turned
// pictures to within a texel.
TEST_P(SpriteTurn, RotatedAndScaledSpriteLandsOnTheExpectedPixels) {
    const TurnCase& c = GetParam();
    auto r = pixelRenderer(100, 100, kBlack);
    auto sprite = Sprite::createWithTexture(textureOf(*r, png(20, 10, [](int x, int y) {
        if (x >= 17)
            return kGreen;
        return y < 3 ? kBlue : kRed;
    })));
    sprite->setPosition(50, 50);
    sprite->setRotation(c.rotation);
    sprite->setScale(2);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    for (const Sample& s : c.samples)
        EXPECT_TRUE(near(pixelAt(pixels.get(), s.x, s.y), s.colour))
            << "rotation " << c.rotation << " at pixel " << s.x << "," << s.y;
}

// Unturned the sprite covers pixels 30..69 x 40..59: green in columns 64..69, blue in rows 40..45.
const std::vector<Sample> kUnturned = {{67, 50, kGreen}, {66, 42, kGreen}, {50, 42, kBlue},
                                       {50, 52, kRed},   {32, 58, kRed},   {28, 50, kBlack},
                                       {71, 50, kBlack}, {50, 38, kBlack}, {50, 61, kBlack}};
// A quarter clockwise it stands 20 wide and 40 tall (pixels 40..59 x 30..69): its right end
// (green, rows 64..69) at the bottom, its top (blue, columns 54..59) on the right.
const std::vector<Sample> kQuarterClockwise = {{41, 67, kGreen}, {50, 67, kGreen}, {57, 67, kGreen},
                                               {57, 40, kBlue},  {57, 60, kBlue},  {50, 40, kRed},
                                               {42, 60, kRed},   {50, 28, kBlack}, {50, 71, kBlack},
                                               {38, 50, kBlack}, {61, 50, kBlack}};
// A quarter the other way: green at the top (rows 30..35), blue on the left (columns 40..45).
const std::vector<Sample> kQuarterAnticlockwise = {
    {50, 32, kGreen}, {42, 32, kGreen}, {42, 40, kBlue},  {42, 60, kBlue},  {50, 50, kRed},
    {57, 60, kRed},   {50, 28, kBlack}, {50, 71, kBlack}, {38, 50, kBlack}, {61, 50, kBlack}};
// Half a turn: green on the left (columns 30..35), blue below (rows 54..59).
const std::vector<Sample> kHalfTurn = {{32, 50, kGreen}, {32, 57, kGreen}, {50, 57, kBlue},
                                       {50, 50, kRed},   {66, 42, kRed},   {28, 50, kBlack},
                                       {71, 50, kBlack}, {50, 38, kBlack}, {50, 61, kBlack}};

INSTANTIATE_TEST_SUITE_P(Turns, SpriteTurn,
                         ::testing::Values(TurnCase{0, kUnturned}, TurnCase{90, kQuarterClockwise},
                                           TurnCase{-270, kQuarterClockwise},
                                           TurnCase{180, kHalfTurn},
                                           TurnCase{270, kQuarterAnticlockwise},
                                           TurnCase{-90, kQuarterAnticlockwise}));

struct FlipCase {
    bool flipX, flipY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

class SpriteFlip : public ::testing::TestWithParam<FlipCase> {};

// The picture's quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
TEST_P(SpriteFlip, MirrorsThePictureNotThePlace) {
    const FlipCase& c = GetParam();
    auto r = pixelRenderer(40, 40, kBlack);
    auto sprite = Sprite::createWithTexture(textureOf(*r, png(4, 4, [](int x, int y) {
        if (y < 2)
            return x < 2 ? kRed : kGreen;
        return x < 2 ? kBlue : kWhite;
    })));
    sprite->setPosition(20, 20);
    sprite->setScale(10);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 5), c.topLeft));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 35, 5), c.topRight));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 35), c.bottomLeft));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 35, 35), c.bottomRight));
    EXPECT_EQ(sprite->boundingBox(), Rect(0, 0, 40, 40));
}

INSTANTIATE_TEST_SUITE_P(Flips, SpriteFlip,
                         ::testing::Values(FlipCase{false, false, kRed, kGreen, kBlue, kWhite},
                                           FlipCase{true, false, kGreen, kRed, kWhite, kBlue},
                                           FlipCase{false, true, kBlue, kWhite, kRed, kGreen},
                                           FlipCase{true, true, kWhite, kBlue, kGreen, kRed}));

class SpriteCopy : public ::testing::TestWithParam<std::pair<bool, bool>> {};

// Every texel of an unturned picture lands on exactly one pixel, mirrored or not.
TEST_P(SpriteCopy, UprightSpriteShowsEveryTexelInItsPlace) {
    auto [flipX, flipY] = GetParam();
    constexpr int kW = 7, kH = 5;
    auto texel = [](int x, int y) {
        return Color4B{static_cast<unsigned char>(30 * x), static_cast<unsigned char>(50 * y), 200,
                       255};
    };
    auto r = pixelRenderer(20, 20, kBlack);
    auto sprite = Sprite::createWithTexture(textureOf(*r, png(kW, kH, texel)));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(3, 9); // lower-left corner: pixel rows 6..10, columns 3..9
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color4B expected = texel(flipX ? kW - 1 - x : x, flipY ? kH - 1 - y : y);
            EXPECT_TRUE(near(pixelAt(pixels.get(), 3 + x, 6 + y), expected))
                << "texel " << x << "," << y;
        }
    EXPECT_TRUE(near(pixelAt(pixels.get(), 2, 8), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 10, 8), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 5), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 11), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Mirrors, SpriteCopy,
                         ::testing::Values(std::make_pair(false, false),
                                           std::make_pair(true, false), std::make_pair(false, true),
                                           std::make_pair(true, true)));

struct TintCase {
    unsigned char opacity;
    Color3B colour;
    Color4B expected;
};

class SpriteTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(SpriteTint, OpacityAndColourScaleTheTexels) {
    const TintCase& c = GetParam();
    auto r = pixelRenderer(10, 10, kBlack);
    auto sprite = Sprite::createWithTexture(textureOf(*r, solidPng(10, 10, kWhite)));
    sprite->setPosition(5, 5);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.colour);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 5), c.expected, 2));
}

INSTANTIATE_TEST_SUITE_P(Tints, SpriteTint,
                         ::testing::Values(TintCase{255, {255, 255, 255}, kWhite},
                                           TintCase{128, {255, 255, 255}, {128, 128, 128, 255}},
                                           TintCase{0, {255, 255, 255}, kBlack},
                                           TintCase{255, {255, 0, 0}, kRed},
                                           TintCase{128, {0, 255, 0}, {0, 128, 0, 255}}));

TEST(SpriteDrawing, TextureRectShowsOnlyThatPartOfThePicture) {
    auto r = pixelRenderer(20, 20, kBlack);
    // Left half red, right half green; the rect takes the right half (6 x 4 of 12 x 4).
    auto sprite = Sprite::createWithTexture(
        textureOf(*r, png(12, 4, [](int x, int) { return x < 6 ? kRed : kGreen; })));
    sprite->setTextureRect(Rect(6, 0, 6, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    sprite->setPosition(10, 10);
    sprite->setScale(2);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    // The quad is 12 x 8 pixels: columns 4..15, rows 6..13.
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 10), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 14, 7), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 2, 10), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 17, 10), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 10, 3), kBlack));
}

TEST(SpriteDrawing, AnInvisibleSpriteDrawsNothing) {
    auto r = pixelRenderer(10, 10, kBlack);
    auto sprite = Sprite::createWithTexture(textureOf(*r, solidPng(10, 10, kWhite)));
    sprite->setPosition(5, 5);
    sprite->setVisible(false);
    sprite->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 5), kBlack));
}

// A sprite at opacity 0 is not drawn at all, but the eraser still erases at any opacity: the
// brush of an erasable picture is drawn faint and must clear what lies under it.
TEST(SpriteDrawing, ATransparentSpriteLeavesThePixelsButTheEraserStillErases) {
    auto r = pixelRenderer(20, 10, kWhite);
    auto texture = textureOf(*r, solidPng(6, 6, kRed));
    auto faint = Sprite::createWithTexture(texture);
    faint->setPosition(5, 5);
    faint->setOpacity(0);
    faint->visit(*r, r->pixelsFromDesign());
    auto eraser = Sprite::createWithTexture(texture);
    eraser->setPosition(15, 5);
    eraser->setOpacity(0);
    eraser->setBlendFunc(BlendFunc::clear());
    eraser->visit(*r, r->pixelsFromDesign());
    auto pixels = readPixels(*r);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 5), kWhite));
    Color4B erased = pixelAt(pixels.get(), 15, 5);
    EXPECT_EQ(erased.r, 0);
    EXPECT_EQ(erased.g, 0);
    EXPECT_EQ(erased.b, 0);
}

class RendererScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: CTest runs the tests of this suite in parallel processes,
        // and one's tear-down must not take away the folder another is saving into.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("princess-render-screenshot-" + std::string(test->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(RendererScreenshot, SavesTheOutputEvenWhileDrawingIntoATarget) {
    auto r = pixelRenderer(16, 8, kBlue);
    auto t = textureOf(*r, solidPng(4, 4, kRed));
    drawAt(*r, *t, 0, 0, BlendFunc::alphaNonPremultiplied());
    auto target = Texture::createTarget(*r, 4, 4);
    ASSERT_TRUE(target);
    r->pushTarget(*target);
    r->clearTarget(kGreen);

    std::string path = (dir_ / "shot.png").string();
    ASSERT_TRUE(r->saveScreenshot(path));
    EXPECT_TRUE(r->isDrawingIntoTarget());
    SurfacePtr saved(IMG_Load(path.c_str()));
    ASSERT_TRUE(saved) << IMG_GetError();
    EXPECT_EQ(saved->w, 16);
    EXPECT_EQ(saved->h, 8);
    EXPECT_TRUE(near(pixelAt(saved.get(), 1, 6), kRed));
    EXPECT_TRUE(near(pixelAt(saved.get(), 10, 2), kBlue));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The target is still the one drawn into.
    auto inTarget = readPixels(*r);
    EXPECT_EQ(inTarget->w, 4);
    EXPECT_TRUE(near(pixelAt(inTarget.get(), 1, 1), kGreen));
    r->popTarget();
}

TEST_F(RendererScreenshot, FailsIntoADirectoryThatDoesNotExist) {
    auto r = pixelRenderer(4, 4, kBlue);
    std::string path = (dir_ / "no-such-dir" / "shot.png").string();
    EXPECT_FALSE(r->saveScreenshot(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RendererSoftware, RefusesAnEmptyOutput) {
    EXPECT_FALSE(engine::SdlRenderer::offScreen(0, 10));
    EXPECT_FALSE(engine::SdlRenderer::offScreen(10, -1));
}

} // namespace
