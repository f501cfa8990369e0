// Sprites made from content pictures: their size follows the picture, and a missing or broken
// picture gives an empty sprite that draws nothing, with a log line, never a crash.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <cstring>

using namespace engine;
using namespace render_test;

namespace {

// Checks what a sprite takes from its picture (size, texture rectangle, file name) and what it
// puts on screen. Before each test the fixture adds a 20 x 10 red picture and a 6 x 8 green one,
// so a size or colour tells which of them a sprite uses. Tests that look at pixels draw the node
// over a cleared black frame and read that frame back, so a pixel that is still black means
// nothing was drawn there. Broken, missing and null pictures go through the same path and must
// leave the whole frame black.
class SpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addContent("wide.png", solidPng(20, 10, kRed));
        addContent("tall.png", solidPng(6, 8, kGreen));
    }
    // Draws a node over a black frame and reads the frame back.
    SurfacePtr drawn(Node& node) {
        renderer().beginFrame(kBlack);
        node.visit(renderer(), renderer().pixelsFromDesign());
        return readPixels(renderer());
    }
    static bool allBlack(SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (!near(pixelAt(s, x, y), kBlack))
                    return false;
        return true;
    }
};

TEST_F(SpriteTest, TakesThePicturesSizeCentredOnItsPosition) {
    auto sprite = Sprite::create("wide.png");
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(sprite->getFileName(), "wide.png");
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    sprite->setPosition(30, 40);
    // The anchor is the middle, so the box starts half a size below and left: 30 - 20/2 = 20 and
    // 40 - 10/2 = 35.
    EXPECT_EQ(sprite->boundingBox(), Rect(20, 35, 20, 10));
}

TEST_F(SpriteTest, ChangingThePictureTakesTheNewPicturesFullSize) {
    // Starting from a 5 x 5 cut makes a rectangle left over from the old picture show up after the
    // change.
    auto sprite = Sprite::create("wide.png", Rect(0, 0, 5, 5));
    EXPECT_EQ(sprite->getContentSize(), Size(5, 5));
    sprite->setTexture("tall.png");
    EXPECT_EQ(sprite->getContentSize(), Size(6, 8));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 6, 8));
    EXPECT_EQ(sprite->getFileName(), "tall.png");

    sprite->setPosition(32, 32);
    auto pixels = drawn(*sprite);
    // Column 32 lies inside the 6-pixel width and column 36 just outside it. Had the sprite kept a
    // width of 20, it would cover columns 22..41 and column 36 would not be black.
    EXPECT_TRUE(near(pixelAt(pixels.get(), 32, 32), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 36, 32), kBlack)); // 6 wide: columns 29..34

    // Returning to the first picture gives its full size, not the 5 x 5 cut asked for at creation.
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
}

TEST_F(SpriteTest, ARectangleOfAPictureHasTheRectanglesSize) {
    auto sprite = Sprite::create("wide.png", Rect(2, 1, 8, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 1, 8, 4));
}

struct BrokenCase {
    const char* name;
    bool onDisk;
    // Written as the content file only when onDisk is true; a missing picture leaves it empty.
    std::vector<unsigned char> bytes;
    const char* logText;
};

// The first half of a valid PNG: it still begins with the PNG signature but stops before the end,
// so decoding fails on the data and not on the file type.
std::vector<unsigned char> halfOfAPng() {
    auto bytes = solidPng(32, 32, kRed);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

class SpriteBroken : public SpriteTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SpriteBroken, GivesAnEmptySpriteThatDrawsNothing) {
    const BrokenCase& c = GetParam();
    if (c.onDisk)
        addContent(c.name, c.bytes);
    auto sprite = Sprite::create(c.name);
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getFileName(), c.name) << "the dump shows what was asked for";
    EXPECT_TRUE(logged(c.logText)) << ::testing::PrintToString(logLines());

    sprite->setPosition(32, 32);
    // A size of zero stays zero at any scale, so the enlarged box must still be 0 x 0.
    sprite->setScale(4);
    EXPECT_EQ(sprite->boundingBox().size, Size(0, 0));
    auto pixels = drawn(*sprite);
    EXPECT_TRUE(allBlack(pixels.get()));

    auto cut = Sprite::create(c.name, Rect(0, 0, 10, 10));
    EXPECT_EQ(cut->getContentSize(), Size(0, 0)) << "no rectangle of a missing picture";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SpriteBroken,
    ::testing::Values(
        BrokenCase{"gone.png", false, {}, "picture \"gone.png\" is missing"},
        BrokenCase{"cut.png", true, halfOfAPng(), "picture \"cut.png\" could not be decoded"},
        BrokenCase{"text.png",
                   true,
                   {'h', 'e', 'l', 'l', 'o'},
                   "picture \"text.png\" could not be decoded: not a PNG or TIFF picture"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so the name
        // is cut at the dot: "gone.png" becomes "gone".
        std::string n = info.param.name;
        return n.substr(0, n.find('.'));
    });

TEST_F(SpriteTest, ChangingToAMissingPictureEmptiesTheSprite) {
    auto sprite = Sprite::create("wide.png");
    // The failed change drops the old picture and its 20 x 10 size but still records the name that
    // was asked for.
    sprite->setTexture("nowhere.png");
    EXPECT_FALSE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getFileName(), "nowhere.png");
    EXPECT_TRUE(logged("picture \"nowhere.png\" is missing"));
    sprite->setPosition(32, 32);
    EXPECT_TRUE(allBlack(drawn(*sprite).get()));
}

TEST_F(SpriteTest, APlainSpriteHasNoPicture) {
    auto sprite = Sprite::create();
    EXPECT_FALSE(sprite->getTexture());
    EXPECT_EQ(sprite->getFileName(), "");
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    auto fromNothing = Sprite::createWithTexture(nullptr);
    EXPECT_EQ(fromNothing->getContentSize(), Size(0, 0));
    EXPECT_TRUE(allBlack(drawn(*fromNothing).get()));
}

// Children follow their sprite's transform: a child at the parent's lower-left corner.
TEST_F(SpriteTest, ChildrenDrawInTheParentsSpace) {
    auto parent = Sprite::create("wide.png");
    parent->setPosition(32, 32); // covers 22..41 x 27..36
    auto child = Sprite::create("tall.png");
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(0, 0); // the parent's lower-left corner: design (22, 27)
    parent->addChild(child, 1);
    auto pixels = drawn(*parent);
    // Pixel rows count down from the top of the 64-pixel frame while design y counts up, hence 64
    // - 29. The child covers x 22..27, so x 24 shows it over the parent, and x 30 shows the parent
    // beside it.
    EXPECT_TRUE(near(pixelAt(pixels.get(), 24, 64 - 29), kGreen));
    EXPECT_TRUE(near(pixelAt(pixels.get(), 30, 64 - 29), kRed));
}

} // namespace
