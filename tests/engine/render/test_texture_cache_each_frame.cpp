// The engine's frame decodes the pictures waiting in the texture cache a share at a time, so any
// scene can queue pictures ahead without a schedule of its own; and the cache counts what it
// decodes, so a scene's build can be seen to decode nothing.

#include "test_render_support.h"

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// Rows of a picture 512 pixels wide that holds a quarter of a frame's share.
constexpr int kQuarterShareRows = int(TextureCache::kPixelsAFrame / 4 / 512);

constexpr float kFrame = 1.0f / 60;

class TextureCacheEachFrame : public EngineTest {
protected:
    TextureCache& cache() { return engine().textureCache(); }
    // Pictures of a quarter of a frame's share each: four make a share.
    std::vector<std::string> queueBigPictures(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("big" + std::to_string(i) + ".png");
            addContent(names.back(), solidPng(512, kQuarterShareRows, kBlue));
        }
        cache().decodeAhead(names);
        return names;
    }
};

TEST_F(TextureCacheEachFrame, EveryFrameDecodesAShareOfTheWaitingPicturesUntilNoneWait) {
    const std::vector<std::string> names = queueBigPictures(6);
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 2u) << "a frame decodes its share, no more";
    EXPECT_TRUE(cache().contains(names[3]));
    EXPECT_FALSE(cache().contains(names[4]));
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 0u);
    for (const std::string& name : names)
        EXPECT_TRUE(cache().contains(name)) << name;
    const size_t decoded = cache().picturesDecoded();
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesDecoded(), decoded) << "nothing waits, nothing is decoded";
}

TEST_F(TextureCacheEachFrame, NothingIsDecodedWhileTheAnimationLoopIsStopped) {
    queueBigPictures(2);
    engine().director().stopAnimation();
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 2u);
    engine().director().startAnimation();
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 0u);
}

TEST_F(TextureCacheEachFrame, TheFrameThatBringsInASceneBuiltAlreadyDecodesNothing) {
    engine().director().runWithScene(Scene::create());
    engine().stepFrame(kFrame);
    ASSERT_NE(engine().director().getRunningScene(), nullptr);

    queueBigPictures(2);
    engine().director().replaceScene(Scene::create());
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 2u) << "the new scene's first frame is its own";
    EXPECT_EQ(engine().director().getNextScene(), nullptr) << "it came in";
    engine().stepFrame(kFrame);
    EXPECT_EQ(cache().picturesWaiting(), 0u);
}

TEST_F(TextureCacheEachFrame, TheCacheCountsEveryDecodingAndNothingElse) {
    addContent("rose.png", solidPng(3, 2, kRed));
    EXPECT_EQ(cache().picturesDecoded(), 0u);
    ASSERT_TRUE(cache().addImage("rose.png"));
    ASSERT_TRUE(cache().addImage("rose.png"));
    EXPECT_EQ(cache().picturesDecoded(), 1u) << "a cached picture is not decoded again";
    EXPECT_EQ(cache().addImage("gone.png"), nullptr);
    EXPECT_EQ(cache().picturesDecoded(), 1u) << "a missing picture decodes nothing";
    cache().removeAllTextures();
    ASSERT_TRUE(cache().addImage("rose.png"));
    EXPECT_EQ(cache().picturesDecoded(), 2u) << "dropped, then decoded again";
    cache().decodeAhead({"rose.png"});
    EXPECT_EQ(cache().picturesDecoded(), 2u) << "a cached picture does not queue";
}

} // namespace
