// A level entered again from the level screen after its pictures were dropped from the cache (as
// the title's share drops them) finds them decoded again during the screen's wait, so its first
// frame builds from the cache; the game itself plays the same.

#include "GameTest.h"

#include "engine/app/Engine.h"
#include "engine/base/Json.h"
#include "engine/render/TextureCache.h"

#include <set>
#include <string>
#include <vector>

namespace {

class LevelPicturesAhead : public GameTest {
protected:
    // The spa visited once, left for the level screen, and the pictures nobody shows dropped.
    std::set<std::string> visitTheSpaThenForgetItsPictures() {
        launch();
        goToLevelScreen();
        sim().wait(3);
        tapNode("img_TileSpa");
        EXPECT_TRUE(waitForScene("HelloWorld"));
        sim().wait(1);
        std::set<std::string> spa = picturesShown();
        sim().back();
        EXPECT_TRUE(waitForScene("LevelScreen"));
        sim().wait(3);
        sim().engine().textureCache().removeUnusedTextures();
        return spa;
    }
};

TEST_F(LevelPicturesAhead, TheSpasPicturesAreDecodedAgainWhileTheLevelScreenWaits) {
    const std::set<std::string> spa = visitTheSpaThenForgetItsPictures();
    ASSERT_GT(spa.size(), 20u);
    ASSERT_GT(notCached({spa.begin(), spa.end()}).size(), spa.size() / 2)
        << "most of the spa's pictures were dropped";

    tapNode("img_TileSpa");
    // The screen changes half a second (30 frames) after the tap; a few frames before, the
    // pictures are there.
    sim().frames(25);
    ASSERT_EQ(sim().sceneName(), "LevelScreen");
    EXPECT_EQ(notCached({spa.begin(), spa.end()}), std::vector<std::string>{});
    EXPECT_EQ(sim().engine().textureCache().picturesWaiting(), 0u);
    ASSERT_TRUE(waitForScene("HelloWorld"));
}

TEST_F(LevelPicturesAhead, TheWaitSpreadsTheDecodingOverFramesAndEndsBeforeTheChange) {
    visitTheSpaThenForgetItsPictures();
    engine::TextureCache& cache = sim().engine().textureCache();
    tapNode("img_TileSpa");
    int framesDecoding = 0;
    while (cache.picturesWaiting() > 0 && sim().sceneName() == "LevelScreen") {
        const size_t waiting = cache.picturesWaiting();
        sim().frames(1);
        EXPECT_LT(cache.picturesWaiting(), waiting) << "every frame decodes its share";
        ++framesDecoding;
    }
    EXPECT_EQ(sim().sceneName(), "LevelScreen") << "done before the screen changes";
    EXPECT_GE(framesDecoding, 2) << "the spa's pictures are more than one frame's share";
}

} // namespace
