// The GL ES 2 renderer on Mesa's headless EGL, held against the software renderer: the same
// quads (upright, stretched, turned, mirrored, tinted, blended, erased, cut by a clip, into and
// out of render textures) must give the same pixels, and a lost context must keep every picture.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/GlesTexture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace render_test;
using engine::BlendFunc;
using engine::GlesRenderer;
using engine::Rect;
using engine::Size;
using engine::Transform;

namespace {

// The design size is set to the same 64 x 48, so one design unit is one pixel. Design y runs up
// while read-back rows run down: a quad at design y 10 to 14 fills rows 34 to 37, which is why
// checks below look at row kH - 12 = 36.
constexpr int kW = 64, kH = 48;
// The mean difference per channel the two renderers may show, out of 255.
constexpr double kMeanTolerance = 2.0;

// SDL_RWFromConstMem does not copy, so the bytes must stay alive until the load is done. The 1
// makes SDL_image close the stream, also when decoding fails; the result is then null.
SurfacePtr decode(const std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return SurfacePtr(IMG_Load_RW(rw, 1));
}

// Mean absolute difference per channel between two same-sized pictures.
double meanDifference(SDL_Surface* a, SDL_Surface* b) {
    EXPECT_EQ(a->w, b->w);
    EXPECT_EQ(a->h, b->h);
    double sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Color4B p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                   std::abs(p.a - q.a);
        }
    // A 64 x 48 picture has 12288 channel values, background included, so kMeanTolerance of 2.0
    // allows a total of 24576.
    return sum / (4.0 * a->w * a->h);
}

// Cells are 2 x 2 pixels. Row 0 of an 8-pixel picture reads red, green, blue, white, and mirrored
// it reads the other way round, so a wrong flip shows. checker(0, 7) is colour 0 + 3, white.
Color4B checker(int x, int y) {
    static const Color4B colours[4] = {kRed, kGreen, kBlue, kWhite};
    return colours[(x / 2 + y / 2) % 4];
}

// Pictures in the game are smooth; a turned one is sampled a little differently by each renderer
// at its texel edges, which a fine checker pattern would magnify.
Color4B gradient(int x, int y) {
    // Fits pictures up to 16 pixels a side: 16 * 15 = 240 is still a byte, while 16 * 16 would
    // wrap to 0.
    return Color4B{static_cast<unsigned char>(16 * x), static_cast<unsigned char>(16 * y), 128,
                   255};
}

// A checker in the middle of a wide transparent margin, as most pictures of the game have.
Color4B inAMargin(int x, int y) {
    // The opaque part is columns 3 to 8 and rows 2 to 11. In a 16 x 16 picture the four margins
    // are 3, 7, 2 and 4 wide, so mirroring visibly moves the body, to columns 7 to 12.
    if (x < 3 || x >= 9 || y < 2 || y >= 12)
        return Color4B{0, 0, 0, 0};
    return checker(x, y);
}

// The left four columns have alpha 128, the rest are opaque. In column 7 the red value 40 * 7 =
// 280 wraps to 24; both renderers get the same PNG bytes, so the comparison is unaffected.
Color4B halfSeeThrough(int x, int y) {
    return Color4B{static_cast<unsigned char>(40 * x), 200, static_cast<unsigned char>(30 * y),
                   static_cast<unsigned char>(x < 4 ? 128 : 255)};
}

// One quad: a picture drawn with a node transform (design space = the pixel grid, y up).
struct QuadCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    int w, h;
    std::function<Color4B(int, int)> picture;
    Transform node;
    Color4B colour;
    BlendFunc blend;
    bool flipX;
};

// gtest finds this by argument-dependent lookup, so it has to stay in QuadCase's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

// The rightmost factor applies first: the quad's centre goes to the origin, is scaled, turned,
// then moved to (x, y). So x and y name the centre, which scaling and turning leave in place:
// placed(20, 20, 0, 1, 1, 8, 8) covers 16 to 24 both ways.
Transform placed(float x, float y, float degrees, float sx, float sy, int w, int h) {
    float r = -degrees * 3.14159265f / 180; // positive turns clockwise on screen
    Transform turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    return Transform::translation(x, y) * turn * Transform::scaling(sx, sy) *
           Transform::translation(-w / 2.0f, -h / 2.0f);
}

class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A GL renderer needs a current context, so this comes first. A skip or a failed ASSERT in
        // SetUp keeps the test body from running, so tests may use gl without checking it.
        context = engine::EglPbufferContext::create(kW, kH, &why);
        if (!context)
            GTEST_SKIP() << "no headless GL here: " << why;
        gl = GlesRenderer::create(kW, kH);
        ASSERT_NE(gl, nullptr);
        gl->setDesignSize(Size(kW, kH));
    }

    std::shared_ptr<engine::Texture> glPicture(const std::vector<unsigned char>& png,
                                               const char* name = "picture.png") {
        SurfacePtr s = decode(png);
        return gl->createTexture(toImage(s.get()), name);
    }

    // Must stay declared before gl: members are destroyed in reverse order, so the renderer goes
    // while its context still exists. Textures held in a test's locals are gone before either.
    std::unique_ptr<engine::EglPbufferContext> context;
    std::unique_ptr<GlesRenderer> gl;
};

class GlesQuadTest : public GlesRendererTest, public ::testing::WithParamInterface<QuadCase> {};

} // namespace

// The source rectangle and the quad are both the picture's w x h, so stretching, turning and
// placing come from c.node alone, which both renderers share unchanged.
TEST_P(GlesQuadTest, DrawsWhatTheSoftwareRendererDraws) {
    const QuadCase& c = GetParam();
    const Color4B background{30, 60, 90, 255};
    auto bytes = png(c.w, c.h, c.picture);
    Rect src(0, 0, float(c.w), float(c.h));
    Size quad(float(c.w), float(c.h));

    auto sw = pixelRenderer(kW, kH, background);
    auto swPicture = engine::Texture::fromImageBytes(*sw, bytes, "picture.png");
    ASSERT_NE(swPicture, nullptr);
    sw->drawTexture(*swPicture, src, quad, sw->pixelsFromDesign() * c.node, c.colour, c.blend,
                    c.flipX);
    SurfacePtr expected = readPixels(*sw);

    gl->beginFrame(background);
    auto glPic = glPicture(bytes);
    ASSERT_NE(glPic, nullptr);
    gl->drawTexture(*glPic, src, quad, gl->pixelsFromDesign() * c.node, c.colour, c.blend, c.flipX);
    SurfacePtr actual = toSurface(gl->readPixels());
    ASSERT_NE(actual, nullptr);
    EXPECT_LE(meanDifference(actual.get(), expected.get()), kMeanTolerance);
}

// QuarterTurn is 16 x 12 before the turn and 12 wide by 16 high after it, at x 24 to 36 and y 12
// to 28. MostlyOutside is 24 x 24 about (-2, 50), so just a 10 x 10 corner at the top left of the
// screen is visible.
INSTANTIATE_TEST_SUITE_P(
    Quads, GlesQuadTest,
    ::testing::Values(
        QuadCase{"Upright", 8, 8, checker, placed(20, 20, 0, 1, 1, 8, 8), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"Stretched", 8, 8, checker, placed(32, 24, 0, 2.5f, 1.5f, 8, 8), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"QuarterTurn", 8, 6, checker, placed(30, 20, 90, 2, 2, 8, 6), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"Mirrored", 8, 8, checker, placed(20, 20, 0, 2, 2, 8, 8), kWhite,
                 BlendFunc::alphaNonPremultiplied(), true},
        QuadCase{"SeeThrough", 8, 8, halfSeeThrough, placed(24, 24, 0, 3, 3, 8, 8), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"Faded", 8, 8, checker, placed(24, 24, 0, 3, 3, 8, 8), Color4B{255, 255, 255, 100},
                 BlendFunc::alphaPremultiplied(), false},
        QuadCase{"Tinted", 8, 8, checker, placed(24, 24, 0, 3, 3, 8, 8), Color4B{255, 128, 0, 200},
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"Additive", 8, 8, halfSeeThrough, placed(24, 24, 10, 3, 3, 8, 8), kWhite,
                 BlendFunc::additive(), false},
        QuadCase{"MostlyOutside", 8, 8, checker, placed(-2, 50, 0, 3, 3, 8, 8), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"TurnedSmooth", 16, 16, gradient, placed(30, 22, 25, 2, 1.5f, 16, 16), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"MarginUpright", 16, 16, inAMargin, placed(20, 20, 0, 1, 1, 16, 16), kWhite,
                 BlendFunc::alphaNonPremultiplied(), false},
        QuadCase{"MarginStretchedMirrored", 16, 16, inAMargin,
                 placed(32, 24, 0, 2.5f, 1.5f, 16, 16), kWhite, BlendFunc::alphaNonPremultiplied(),
                 true},
        QuadCase{"MarginTurnedAdditive", 16, 16, inAMargin, placed(30, 22, 35, 2, 1.5f, 16, 16),
                 kWhite, BlendFunc::additive(), false},
        QuadCase{"MarginErased", 16, 16, inAMargin, placed(24, 24, 0, 2, 2, 16, 16), kWhite,
                 BlendFunc::clear(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame of many sprites of one picture costs one draw call; each change of picture, blend or
// clip starts another.
TEST_F(GlesRendererTest, QuadsOfOnePictureAndBlendGoOutInOneDrawCall) {
    auto red = glPicture(solidPng(4, 4, kRed));
    auto blue = glPicture(solidPng(4, 4, kBlue));
    auto drawAt = [&](const std::shared_ptr<engine::Texture>& picture, float x, BlendFunc blend) {
        gl->drawTexture(*picture, Rect(0, 0, 4, 4), Size(4, 4),
                        gl->pixelsFromDesign() * Transform::translation(x, 10), kWhite, blend);
    };
    gl->beginFrame(kBlack);
    size_t before = gl->drawCallCount();
    for (int i = 0; i < 12; ++i)
        drawAt(red, float(i * 5), BlendFunc::alphaNonPremultiplied());
    // Reading back needs the quads drawn, so the count is compared after it; asked earlier, quads
    // still being gathered could be missing from it.
    SurfacePtr pixels = toSurface(gl->readPixels());
    EXPECT_EQ(gl->drawCallCount() - before, 1u);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 56, kH - 12), kRed));

    before = gl->drawCallCount();
    for (int i = 0; i < 6; ++i)
        drawAt(i % 2 ? blue : red, float(i * 5), BlendFunc::alphaNonPremultiplied());
    drawAt(red, 40, BlendFunc::additive());
    gl->setClip(Rect(0, 0, 20, 20));
    drawAt(red, 45, BlendFunc::additive());
    gl->clearClip();
    pixels = toSurface(gl->readPixels());
    // Six alternating pictures make six calls, the additive blend a seventh and the clip an
    // eighth. The quad at x 45 lies outside the clip and still counts; clearClip() adds nothing,
    // as no quad follows it.
    EXPECT_EQ(gl->drawCallCount() - before, 8u);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 6, kH - 12), kBlue));
}

// Untinted quads at full strength go through the program that only fetches texels; any colour
// or fading takes the tinting one. Quads of one picture alternating between the two each start
// a draw call, and each shows its own colour: the programs' inputs do not leak into each other.
TEST_F(GlesRendererTest, UntintedQuadsDrawWithTheTexelsAloneAndTintedOnesWithTheirColour) {
    auto white = glPicture(solidPng(4, 4, kWhite));
    const Color4B halfGreen{0, 255, 0, 128};
    struct Case {
        Color4B colour;
        BlendFunc blend;
        size_t fetchDraws;
    };
    // Alpha 254 is one step under full strength and already needs the tinting program, while
    // additive blending with plain white does not.
    const Case cases[] = {
        {kWhite, BlendFunc::alphaNonPremultiplied(), 1},
        {kWhite, BlendFunc::additive(), 1},
        {Color4B{255, 255, 255, 254}, BlendFunc::alphaNonPremultiplied(), 0},
        {Color4B{255, 128, 0, 255}, BlendFunc::alphaNonPremultiplied(), 0},
        {kWhite, BlendFunc::clear(), 0}, // the eraser writes transparent black, not the texels
    };
    for (const Case& c : cases) {
        gl->beginFrame(kBlack);
        const size_t before = gl->fetchOnlyDrawCallCount();
        gl->drawTexture(*white, Rect(0, 0, 4, 4), Size(4, 4),
                        gl->pixelsFromDesign() * Transform::translation(10, 10), c.colour, c.blend);
        // The pixels are not looked at; the call makes a pending quad go out before the counter is
        // read.
        gl->readPixels();
        EXPECT_EQ(gl->fetchOnlyDrawCallCount() - before, c.fetchDraws)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << ","
            << int(c.colour.a);
    }

    gl->beginFrame(kBlack);
    const size_t draws = gl->drawCallCount();
    for (int i = 0; i < 4; ++i)
        gl->drawTexture(*white, Rect(0, 0, 4, 4), Size(4, 4),
                        gl->pixelsFromDesign() * Transform::translation(float(i * 10), 10),
                        i % 2 ? halfGreen : kWhite, BlendFunc::alphaNonPremultiplied());
    SurfacePtr pixels = toSurface(gl->readPixels());
    EXPECT_EQ(gl->drawCallCount() - draws, 4u);
    for (int i = 0; i < 4; ++i) {
        // Green at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 leaves
        // room for rounding.
        const Color4B expected = i % 2 ? Color4B{0, 128, 0, 255} : kWhite;
        EXPECT_TRUE(near(pixelAt(pixels.get(), i * 10 + 2, kH - 12), expected, 2)) << "quad " << i;
    }
}

TEST_F(GlesRendererTest, TheScreensRowsComeOutTopFirst) {
    gl->beginFrame(kBlack);
    auto red = glPicture(solidPng(4, 4, kRed));
    // Bottom-left corner of design space: the last rows of the picture read back.
    gl->drawTexture(*red, Rect(0, 0, 4, 4), Size(4, 4), gl->pixelsFromDesign(), kWhite,
                    BlendFunc::alphaNonPremultiplied());
    SurfacePtr pixels = toSurface(gl->readPixels());
    // The quad fills rows 44 to 47. In GL's own bottom-first order it would be in rows 0 to 3, and
    // both checks would fail.
    EXPECT_TRUE(near(pixelAt(pixels.get(), 1, kH - 2), kRed));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 1, 1), kBlack));
}

TEST_F(GlesRendererTest, TheEraserClearsARenderTextureAndTheTextureDrawsLikeTheSoftwareOne) {
    const Color4B background{200, 100, 50, 255};
    auto face = solidPng(32, 32, kGreen);
    auto brush = solidPng(8, 8, kWhite);
    // Generic, so both renderers run the very same steps. The target is popped before it is drawn
    // from, since GL leaves reading a texture while rendering into it undefined.
    auto paint = [&](auto& r, auto& target, auto& facePicture, auto& brushPicture) {
        r.pushTarget(*target);
        r.clearTarget(kClear);
        Transform targetPixels{1, 0, 0, -1, 0, 32}; // the target's space, y up
        r.drawTexture(*facePicture, Rect(0, 0, 32, 32), Size(32, 32), targetPixels, kWhite,
                      BlendFunc::alphaNonPremultiplied());
        // The brush is centred at (16, 10) with y up, so it erases columns 12 to 19 and rows 32 -
        // 14 = 18 to 25. The clear blend leaves transparent black whatever the source holds, so an
        // alpha of 50 does not make a partial hole.
        r.drawTexture(*brushPicture, Rect(0, 0, 8, 8), Size(8, 8),
                      targetPixels * placed(16, 10, 0, 1, 1, 8, 8), Color4B{0, 0, 0, 50},
                      BlendFunc::clear());
        r.popTarget();
        r.beginFrame(background);
        r.drawTexture(*target, Rect(0, 0, 32, 32), Size(32, 32),
                      r.pixelsFromDesign() * Transform::translation(10, 8), kWhite,
                      BlendFunc::alphaNonPremultiplied());
    };

    auto sw = pixelRenderer(kW, kH, background);
    auto swTarget = engine::Texture::createTarget(*sw, 32, 32);
    auto swFace = engine::Texture::fromImageBytes(*sw, face, "face.png");
    auto swBrush = engine::Texture::fromImageBytes(*sw, brush, "brush.png");
    paint(*sw, swTarget, swFace, swBrush);
    SurfacePtr expected = readPixels(*sw);

    auto glTarget = gl->createTarget(32, 32);
    ASSERT_NE(glTarget, nullptr);
    auto glFace = glPicture(face, "face.png");
    auto glBrush = glPicture(brush, "brush.png");
    paint(*gl, glTarget, glFace, glBrush);
    SurfacePtr actual = toSurface(gl->readPixels());
    EXPECT_LE(meanDifference(actual.get(), expected.get()), kMeanTolerance);
    // The hole shows the background; the rest of the texture is the face.
    EXPECT_TRUE(near(pixelAt(actual.get(), 10 + 16, kH - 8 - 10), background));
    EXPECT_TRUE(near(pixelAt(actual.get(), 10 + 2, kH - 8 - 30), kGreen));
}

TEST_F(GlesRendererTest, AClipCutsDrawingToItsPixels) {
    gl->beginFrame(kBlack);
    auto red = glPicture(solidPng(4, 4, kRed));
    // Columns 10 to 29 and rows 5 to 14, while the quad scaled by 16 and 12 covers the whole
    // screen. Counted from the bottom the clip would be rows 33 to 42, and the first check would
    // find black.
    gl->setClip(Rect(10, 5, 20, 10)); // target pixels, origin top-left
    gl->drawTexture(*red, Rect(0, 0, 4, 4), Size(4, 4),
                    gl->pixelsFromDesign() * Transform::scaling(16, 12), kWhite,
                    BlendFunc::alphaNonPremultiplied());
    // The clip is lifted before the pixels are read, so a quad still waiting must keep the clip it
    // was drawn under.
    gl->clearClip();
    SurfacePtr pixels = toSurface(gl->readPixels());
    EXPECT_TRUE(near(pixelAt(pixels.get(), 15, 10), kRed));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 5, 10), kBlack));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 15, 20), kBlack));
}

TEST_F(GlesRendererTest, ALostContextKeepsEveryPictureAndWhatWasDrawnIntoTextures) {
    auto picture = glPicture(png(8, 8, checker));
    auto target = gl->createTarget(16, 16);
    gl->pushTarget(*target);
    // This blue comes from a GL clear and not from an image, so it has to be read back from the
    // old context to survive.
    gl->clearTarget(kBlue);
    gl->popTarget();
    auto drawBoth = [&] {
        gl->beginFrame(kBlack);
        gl->drawTexture(*picture, Rect(0, 0, 8, 8), Size(8, 8),
                        gl->pixelsFromDesign() * Transform::translation(4, 4), kWhite,
                        BlendFunc::alphaNonPremultiplied());
        gl->drawTexture(*target, Rect(0, 0, 16, 16), Size(16, 16),
                        gl->pixelsFromDesign() * Transform::translation(30, 20), kWhite,
                        BlendFunc::alphaNonPremultiplied());
        return toSurface(gl->readPixels());
    };
    SurfacePtr before = drawBoth();
    ASSERT_TRUE(near(pixelAt(before.get(), 35, kH - 25), kBlue));
    // Row kH - 5 is the picture's bottom row, and column 1 lies in the same cell as checker(0, 7).
    // The checks are fatal because equality with a wrong first frame would prove nothing.
    ASSERT_TRUE(near(pixelAt(before.get(), 5, kH - 5), checker(0, 7)));

    // The device pauses, then drops the context with everything on it; the host makes a new one.
    gl->keepPixelsForContextLoss();
    // The pixels have to be kept before this, while the old context can still be read, and
    // rebuild() has to wait for the new one. The test goes on using the same picture and target
    // objects.
    context.reset();
    std::string why;
    context = engine::EglPbufferContext::create(kW, kH, &why);
    ASSERT_NE(context, nullptr) << why;
    ASSERT_TRUE(gl->rebuild());
    EXPECT_EQ(gl->liveTextureCount(), 2u);
    SurfacePtr after = drawBoth();
    // Exactly zero, as the same renderer draws the same frame twice; a tolerance would hide a
    // changed texel.
    EXPECT_EQ(meanDifference(after.get(), before.get()), 0.0);
    EXPECT_TRUE(near(pixelAt(after.get(), 35, kH - 25), kBlue));
}
