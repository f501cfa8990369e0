// The texture cache's pictures ahead of need: the lists of what a scene asked for while it was
// built, decoding a list a frame's share at a time, and decoding a picture again by name for a
// renderer that lost it.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// Rows of a picture 512 pixels wide that holds a quarter of a frame's share.
constexpr int kQuarterShareRows = int(TextureCache::kPixelsAFrame / 4 / 512);

class TextureCacheAhead : public EngineTest {
protected:
    TextureCache& cache() { return engine().textureCache(); }
    // Pictures of a quarter of a frame's share each: four make a share.
    void addBigPictures(const std::vector<std::string>& names) {
        for (const auto& name : names)
            addContent(name, solidPng(512, kQuarterShareRows, kBlue));
    }
};

TEST_F(TextureCacheAhead, AListNotesEachPictureAskedForOnceInOrderAndOnlyWhileOpen) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        addContent(name, solidPng(2, 2, kRed));
    cache().addImage("d.png"); // before the list opens
    cache().openPictureList("level");
    cache().addImage("b.png");
    Sprite::create("a.png");
    cache().addImage("b.png");
    cache().addImage("d.png"); // cached already, still the level's
    cache().addImage("missing.png");
    cache().closePictureList();
    cache().addImage("c.png");
    EXPECT_EQ(cache().pictureList("level"),
              (std::vector<std::string>{"b.png", "a.png", "d.png", "missing.png"}));
    EXPECT_TRUE(cache().pictureList("another").empty());
}

TEST_F(TextureCacheAhead, OpeningAListAgainStartsItAfreshAndEmptyingTheCacheKeepsIt) {
    addContent("old.png", solidPng(2, 2, kRed));
    addContent("new.png", solidPng(2, 2, kGreen));
    cache().openPictureList("level");
    cache().addImage("old.png");
    cache().closePictureList();
    cache().openPictureList("level");
    cache().addImage("new.png");
    cache().closePictureList();
    cache().removeAllTextures();
    EXPECT_EQ(cache().pictureList("level"), (std::vector<std::string>{"new.png"}));
}

TEST_F(TextureCacheAhead, DecodingAheadTakesAFramesShareOfPixelsAtATime) {
    const std::vector<std::string> names = {"p1.png", "p2.png", "p3.png",
                                            "p4.png", "p5.png", "p6.png"};
    addBigPictures(names);
    cache().decodeAhead(names);
    EXPECT_EQ(cache().picturesWaiting(), 6u);
    EXPECT_EQ(cache().size(), 0u) << "nothing is decoded until a frame asks";

    EXPECT_EQ(cache().decodeWaitingPictures(), 4u) << "four quarters fill a share";
    EXPECT_TRUE(cache().contains("p4.png"));
    EXPECT_FALSE(cache().contains("p5.png"));
    EXPECT_EQ(cache().decodeWaitingPictures(), 2u);
    EXPECT_EQ(cache().picturesWaiting(), 0u);
    EXPECT_EQ(cache().decodeWaitingPictures(), 0u);
    EXPECT_EQ(cache().size(), 6u);
}

TEST_F(TextureCacheAhead, PicturesCachedOrQueuedAlreadyAreNotQueuedAgain) {
    addBigPictures({"p1.png", "p2.png"});
    auto held = cache().addImage("p1.png");
    cache().decodeAhead({"p1.png", "p2.png", "p2.png"});
    EXPECT_EQ(cache().picturesWaiting(), 1u);
    cache().decodeAhead({"p2.png"});
    EXPECT_EQ(cache().picturesWaiting(), 1u);
}

TEST_F(TextureCacheAhead, APictureAskedForWhileWaitingIsDecodedThenAndLeavesTheQueue) {
    addBigPictures({"p1.png", "p2.png"});
    cache().decodeAhead({"p1.png", "p2.png"});
    auto first = cache().addImage("p2.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache().picturesWaiting(), 1u);
    EXPECT_EQ(cache().decodeWaitingPictures(), 1u);
    EXPECT_EQ(cache().addImage("p2.png").get(), first.get()) << "decoded once";
}

// Decoding ahead must not move a log line: the missing picture is reported when a scene asks for
// it, as it was before anything was decoded ahead, and only once.
TEST_F(TextureCacheAhead,
       AMissingPictureInTheQueueIsReportedOnceWhenAskedForAndTheRestStillDecode) {
    addBigPictures({"p1.png"});
    cache().decodeAhead({"gone.png", "p1.png"});
    EXPECT_EQ(cache().decodeWaitingPictures(), 1u);
    EXPECT_TRUE(cache().contains("p1.png"));
    EXPECT_EQ(cache().picturesWaiting(), 0u);
    EXPECT_EQ(logCount("picture \"gone.png\" is missing"), 0u) << "nothing asked for it yet";
    EXPECT_EQ(cache().addImage("gone.png"), nullptr);
    EXPECT_EQ(logCount("picture \"gone.png\" is missing"), 1u);
    EXPECT_EQ(cache().addImage("gone.png"), nullptr);
    EXPECT_EQ(logCount("picture \"gone.png\" is missing"), 1u);
}

TEST_F(TextureCacheAhead, DecodingAheadNotesNothingInAnOpenList) {
    addBigPictures({"p1.png", "p2.png"});
    cache().decodeAhead({"p1.png"});
    cache().openPictureList("level");
    cache().decodeWaitingPictures();
    cache().addImage("p2.png");
    cache().closePictureList();
    EXPECT_EQ(cache().pictureList("level"), (std::vector<std::string>{"p2.png"}));
}

// Emptying the cache, wholly or of what no one uses, drops what waited: decoded afterwards it
// would be held by the cache alone, as the emptying had just freed.
TEST_F(TextureCacheAhead, EmptyingTheCacheDropsWhatWaited) {
    for (void (TextureCache::*empty)() :
         {&TextureCache::removeAllTextures, &TextureCache::removeUnusedTextures}) {
        addBigPictures({"p1.png"});
        cache().decodeAhead({"p1.png"});
        (cache().*empty)();
        EXPECT_EQ(cache().picturesWaiting(), 0u);
        EXPECT_EQ(cache().decodeWaitingPictures(), 0u);
        EXPECT_FALSE(cache().contains("p1.png"));
    }
}

TEST_F(TextureCacheAhead, PicturesCanBeDecodedAgainFromTheirFileOrFromTheBytesGiven) {
    addContent("rose.png", solidPng(3, 2, kRed));
    const std::vector<unsigned char> embedded = solidPng(2, 5, kGreen);
    ASSERT_TRUE(cache().addImage("rose.png"));
    ASSERT_TRUE(cache().addImageBytes("burst.plist", embedded));
    EXPECT_TRUE(cache().canDecodeAgain("rose.png"));
    EXPECT_TRUE(cache().canDecodeAgain("burst.plist"));
    EXPECT_FALSE(cache().canDecodeAgain("never-asked.png"));

    cache().removeAllTextures();
    const Image rose = cache().decodeAgain("rose.png");
    EXPECT_EQ(rose.width(), 3);
    EXPECT_EQ(rose.height(), 2);
    EXPECT_EQ(rose.pixel(1, 1).r, kRed.r);
    EXPECT_EQ(cache().decodeAgain("burst.plist").height(), 5);
}

TEST_F(TextureCacheAhead, APictureWhoseFileWentAwayDecodesToNothingAndIsLogged) {
    addContent("rose.png", solidPng(3, 2, kRed));
    ASSERT_TRUE(cache().addImage("rose.png"));
    std::filesystem::remove(contentPath("rose.png"));
    EXPECT_TRUE(cache().decodeAgain("rose.png").empty());
    EXPECT_TRUE(logged("picture \"rose.png\" is missing"));
}

TEST_F(TextureCacheAhead, AMissingOrBrokenPictureIsNothingToDecodeAgain) {
    addContent("broken.png", std::string("not a picture"));
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(cache().addImage("absent.png"), nullptr);
    EXPECT_FALSE(cache().canDecodeAgain("broken.png"));
    EXPECT_FALSE(cache().canDecodeAgain("absent.png"));
}

} // namespace
