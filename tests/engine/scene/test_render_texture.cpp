// Render textures: clearing, drawing nodes with world coordinates one to one onto the pixels,
// the (zero, zero) eraser, showing themselves on screen, and saving as PNG with alpha.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace engine;
using namespace render_test;

namespace {

class RenderTextureTest : public EngineTest {
protected:
    // The render texture's pixels, read while it is the target.
    SurfacePtr pixelsOf(RenderTexture& rt) {
        rt.begin();
        SurfacePtr s = render_test::readPixels(renderer());
        rt.end();
        return s;
    }
    std::shared_ptr<Sprite> solidSprite(const std::string& name, int w, int h, Color4B c) {
        addContent(name, solidPng(w, h, c));
        return Sprite::create(name);
    }
};

struct ClearCase {
    float r, g, b, a;
    Color4B expected;
};

class RenderTextureClear : public RenderTextureTest,
                           public ::testing::WithParamInterface<ClearCase> {};

TEST_P(RenderTextureClear, FillsEveryPixelWithTheColour) {
    const ClearCase& c = GetParam();
    auto rt = RenderTexture::create(16, 8);
    rt->clear(0.2f, 0.4f, 0.6f, 1.0f); // something else first
    rt->clear(c.r, c.g, c.b, c.a);
    auto pixels = pixelsOf(*rt);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->w, 16);
    ASSERT_EQ(pixels->h, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), c.expected)) << x << "," << y;
    EXPECT_FALSE(renderer().isDrawingIntoTarget());
}

INSTANTIATE_TEST_SUITE_P(Colours, RenderTextureClear,
                         ::testing::Values(ClearCase{0, 0, 0, 0, kClear},
                                           ClearCase{1, 0.5f, 0, 1, {255, 128, 0, 255}},
                                           ClearCase{0, 0, 1, 0.5f, {0, 0, 255, 128}},
                                           ClearCase{2, -1, 0.5f, 1, {255, 0, 128, 255}}));

TEST_F(RenderTextureTest, StartsTransparent) {
    auto rt = RenderTexture::create(8, 8);
    auto pixels = pixelsOf(*rt);
    EXPECT_TRUE(near(pixelAt(pixels.get(), 0, 0), kClear));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 7, 7), kClear));
}

// A soft round brush: opaque in the middle, fading out, fully transparent in the corners.
std::vector<unsigned char> softBrush(int size) {
    return png(size, size, [size](int x, int y) {
        float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        float d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
        auto alpha = static_cast<unsigned char>(d >= 1 ? 0 : 255 * (1 - d));
        return Color4B{255, 255, 255, alpha};
    });
}

TEST_F(RenderTextureTest, EraserClearsExactlyUnderItsQuadAndNothingElse) {
    addContent("brush.png", softBrush(8));
    auto rt = RenderTexture::create(64, 64);
    const Color4B kSkin{230, 180, 150, 255};
    rt->clear(230 / 255.0f, 180 / 255.0f, 150 / 255.0f, 1);

    auto brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc::clear());
    brush->setOpacity(50);      // the game's brush is faint; the eraser ignores it
    brush->setPosition(20, 20); // world 16..24 x 16..24: pixel columns 16..23, rows 40..47
    rt->begin();
    rt->drawNode(*brush);
    rt->end();

    auto pixels = pixelsOf(*rt);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool under = x >= 16 && x < 24 && y >= 40 && y < 48;
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), under ? kClear : kSkin))
                << "pixel " << x << "," << y << (under ? " under the brush" : " outside");
        }
}

TEST_F(RenderTextureTest, TurnedEraserClearsItsTurnedQuad) {
    addContent("brush.png", softBrush(8));
    auto rt = RenderTexture::create(64, 64);
    rt->clear(0, 1, 0, 1);
    auto brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc::clear());
    brush->setPosition(40, 24); // pixel centre (40, 40)
    brush->setScale(2);
    brush->setRotation(45); // a diamond reaching 11.3 pixels from its centre
    rt->drawNode(*brush);   // outside begin/end: draws on its own
    EXPECT_FALSE(renderer().isDrawingIntoTarget());

    auto pixels = pixelsOf(*rt);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float manhattan = std::fabs(x + 0.5f - 40) + std::fabs(y + 0.5f - 40);
            if (manhattan < 9.5f) {
                ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), kClear)) << x << "," << y;
            } else if (manhattan > 13.5f) {
                ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), kGreen)) << x << "," << y;
            }
        }
}

TEST_F(RenderTextureTest, DrawsNodesWithTheirWorldTransform) {
    auto rt = RenderTexture::create(32, 16);
    auto parent = Node::create();
    parent->setPosition(5, 3);
    parent->setScale(2);
    auto dot = solidSprite("dot.png", 2, 2, kRed);
    dot->setAnchorPoint(Vec2(0, 0));
    dot->setPosition(4, 2); // world (13, 7), 4 x 4: columns 13..16, rows 16 - 11 .. 16 - 7
    parent->addChild(dot);
    rt->begin();
    rt->drawNode(*dot);
    rt->end();

    auto pixels = pixelsOf(*rt);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 13 && x < 17 && y >= 5 && y < 9;
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), inside ? kRed : kClear)) << x << "," << y;
        }
}

// A render texture of the screen's size placed at half its size lines up with the screen: what
// is drawn into it looks the same as drawing it straight onto the screen.
TEST_F(RenderTextureTest, ShowsItsPixelsTheRightWayUpWhereTheyWereDrawn) {
    addContent("split.png", png(24, 16, [](int, int y) { return y < 8 ? kRed : kBlue; }));
    auto scene = Node::create();
    auto picture = Sprite::create("split.png");
    picture->setPosition(20, 40);
    picture->setRotation(30);
    scene->addChild(picture);

    renderer().beginFrame(kBlack);
    scene->visit(renderer(), renderer().pixelsFromDesign());
    auto direct = readPixels(renderer());

    auto rt = RenderTexture::create(64, 64);
    rt->begin();
    rt->drawNode(*picture);
    rt->end();
    auto shown = Node::create();
    rt->setPosition(32, 32);
    shown->addChild(rt);
    EXPECT_EQ(rt->getSprite()->getTexture().get(), rt->getTexture().get());
    EXPECT_EQ(rt->boundingBox(), Rect(0, 0, 64, 64));
    renderer().beginFrame(kBlack);
    shown->visit(renderer(), renderer().pixelsFromDesign());
    auto throughTexture = readPixels(renderer());

    int red = 0, blue = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Color4B want = pixelAt(direct.get(), x, y);
            ASSERT_TRUE(near(pixelAt(throughTexture.get(), x, y), want)) << x << "," << y;
            red += want == kRed;
            blue += want == kBlue;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

TEST_F(RenderTextureTest, SavesAPngWithItsAlphaInTheWritableDirectory) {
    auto rt = RenderTexture::create(8, 4);
    rt->clear(0, 0, 1, 0.5f);
    auto half = solidSprite("red.png", 4, 4, kRed);
    half->setAnchorPoint(Vec2(0, 0));
    rt->drawNode(*half); // the left half opaque red
    ASSERT_TRUE(rt->saveToFile("Image_Save.png")) << ::testing::PrintToString(logLines());
    EXPECT_TRUE(logLines().empty()) << "success is for the game to report";

    std::string path = engine().files().writablePath() + "Image_Save.png";
    SurfacePtr saved(IMG_Load(path.c_str()));
    ASSERT_TRUE(saved) << IMG_GetError();
    EXPECT_EQ(saved->w, 8);
    EXPECT_EQ(saved->h, 4);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(saved->format->format));
    EXPECT_TRUE(near(pixelAt(saved.get(), 1, 1), kRed));
    EXPECT_TRUE(near(pixelAt(saved.get(), 6, 2), {0, 0, 255, 128}));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Saving again replaces the picture.
    rt->clear(0, 1, 0, 1);
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    SurfacePtr again(IMG_Load(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(near(pixelAt(again.get(), 6, 2), kGreen));
}

// The share draws the whole running scene into a render texture: that picture is the screen as
// the player sees it, opaque everywhere, however blending rounded the alpha of translucent
// pictures or whatever corner the scene left bare. A render texture that never held a scene, or
// was cleared since, keeps its alpha.
TEST_F(RenderTextureTest, ASceneDrawnInIsSavedOpaqueAndAClearEndsThat) {
    auto rt = RenderTexture::create(8, 4);
    auto scene = Scene::create();
    auto veil = solidSprite("veil.png", 4, 4, {255, 0, 0, 128});
    veil->setAnchorPoint(Vec2(0, 0));
    scene->addChild(veil); // the left half translucent red, the right half bare
    rt->begin();
    rt->drawNode(*scene);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    std::string path = engine().files().writablePath() + "Image_Save.png";
    SurfacePtr saved(IMG_Load(path.c_str()));
    ASSERT_TRUE(saved) << IMG_GetError();
    EXPECT_TRUE(toImage(saved.get()).isOpaque());
    EXPECT_TRUE(near(pixelAt(saved.get(), 1, 1), {128, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixelAt(saved.get(), 6, 2), {0, 0, 0, 255}));

    rt->clear(0, 0, 0, 0);
    rt->drawNode(*veil);
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    SurfacePtr again(IMG_Load(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(pixelAt(again.get(), 6, 2).a, 0);
    EXPECT_NEAR(pixelAt(again.get(), 1, 1).a, 128, 2);
}

// Whether this process can create files in a directory (root ignores permissions).
bool canWriteInto(const std::string& dir) {
    std::string probe = dir + "/.probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

TEST_F(RenderTextureTest, SavingIntoAReadOnlyDirectoryFailsAndSaysWhy) {
    auto rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
    if (canWriteInto(dataDir()))
        GTEST_SKIP() << "permissions do not stop this user (root)";
    EXPECT_FALSE(rt->saveToFile("Image_Save.png"));
    EXPECT_TRUE(logged("could not be saved")) << ::testing::PrintToString(logLines());
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Image_Save.png"));
}

TEST_F(RenderTextureTest, SavingWhereNoDirectoryIsFailsAndSaysWhy) {
    auto rt = RenderTexture::create(4, 4);
    EXPECT_FALSE(rt->saveToFile("no-such-folder/Image_Save.png"));
    EXPECT_TRUE(logged("could not be saved")) << ::testing::PrintToString(logLines());
}

TEST_F(RenderTextureTest, ARenderTextureWithoutPixelsIsHarmless) {
    auto rt = RenderTexture::create(0, 10);
    ASSERT_TRUE(rt);
    EXPECT_FALSE(rt->getTexture());
    EXPECT_TRUE(logged("render texture of 0 x 10 pixels cannot be made"));
    auto sprite = solidSprite("red.png", 4, 4, kRed);
    rt->begin();
    EXPECT_FALSE(renderer().isDrawingIntoTarget());
    rt->drawNode(*sprite);
    rt->end();
    rt->clear(1, 1, 1, 1);
    EXPECT_FALSE(rt->saveToFile("nothing.png"));
    EXPECT_TRUE(logged("could not be saved"));
    renderer().beginFrame(kBlack);
    rt->visit(renderer(), renderer().pixelsFromDesign());
}

} // namespace
