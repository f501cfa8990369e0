// A screenshot is the current frame as the player would see it, at the frame's size.

#include "SimTestSupport.h"

#include "engine/base/EventStream.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <ostream>

namespace {

struct ShotCase {
    int width, height;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class ScreenshotTest : public SimTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // A red block of 200 x 100 design units at the centre of a black screen.
    void showRedBlock() {
        // show() uses the running simulator, so start() must have been called. The block spans
        // design x 284 to 484 and y 462 to 562.
        addPicture("block.png", 200, 100, 0xff0000ff);
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        auto block = engine::Sprite::create("block.png");
        block->setPosition(384, 512);
        layer->addChild(block);
        scene->addChild(layer);
        show(scene);
    }
};

TEST_P(ScreenshotTest, WritesAPngOfTheFrameSizeShowingTheScene) {
    const ShotCase& c = GetParam();
    SimOptions o = options();
    o.frameWidth = c.width;
    o.frameHeight = c.height;
    start(o);
    // The exact-fit policy scales x by frame width / 768 whatever the height. At 540 wide the
    // block's edge is near 340 and the outside sample is at 540 * 504 / 768 = 354.
    setUpScreen(c.width, c.height);
    showRedBlock();

    std::filesystem::path shot = dir_ / "shot.png";
    ASSERT_TRUE(sim_->screenshot(shot.string()));
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(shot, w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);

    // Zero differs from opaque black, 0x000000ff, so a value left unset would fail the checks
    // below.
    unsigned centre = 0, corner = 0, justOutside = 0;
    ASSERT_TRUE(readPngPixel(shot, c.width / 2, c.height / 2, centre));
    ASSERT_TRUE(readPngPixel(shot, 2, 2, corner));
    // The block's right edge is at design x 484; 20 units further is black.
    ASSERT_TRUE(readPngPixel(shot, c.width * 504 / 768, c.height / 2, justOutside));
    EXPECT_EQ(centre, 0xff0000ffu);
    EXPECT_EQ(corner, 0x000000ffu);
    EXPECT_EQ(justOutside, 0x000000ffu);
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenshotTest,
                         ::testing::Values(ShotCase{768, 1024}, ShotCase{540, 960},
                                           ShotCase{1080, 1920}));

// TEST_F works on this parameterised fixture as long as the test does not call GetParam().
TEST_F(ScreenshotTest, BeforeAnySceneItIsABlackFrame) {
    start();
    std::filesystem::path shot = dir_ / "empty.png";
    ASSERT_TRUE(sim_->screenshot(shot.string()));
    unsigned centre = 0;
    ASSERT_TRUE(readPngPixel(shot, 384, 512, centre));
    EXPECT_EQ(centre, 0x000000ffu);
}

TEST_F(ScreenshotTest, AnUnwritablePlaceIsAFailureWithALogLine) {
    start();
    // A plain file stands where a folder is needed, so the write fails even for a user whom
    // permissions would not stop.
    writeText(dir_ / "a-file", "not a directory");
    // Events are searched from here on, so a log line from starting up cannot satisfy the check.
    size_t before = sim_->events().size();
    EXPECT_FALSE(sim_->screenshot((dir_ / "a-file" / "x.png").string()));
    bool logged = false;
    for (size_t i = before; i < sim_->events().size(); ++i)
        logged = logged || sim_->events()[i].type == "log";
    EXPECT_TRUE(logged);
}

} // namespace
