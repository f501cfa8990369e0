// A screenshot is the current frame as the player would see it, at the frame's size.

#include "SimTestSupport.h"

#include "engine/base/EventStream.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>

namespace {

// Takes screenshots through the simulator and reads the PNG files back to check size, single
// pixels and refusals. The drawing tests show a red block, or no scene at all, and compare pixels
// as red, green, blue, alpha from the high byte down. The refusal tests put something in the way
// of the path, then expect false, a new log line and the obstacle left as it was. They note the
// event count before each shot, so that older lines do not count.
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
        addPicture("block.png", 200, 100, 0xff0000ff);
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        auto block = engine::Sprite::create("block.png");
        // The centre of the 768 x 1024 design area, so the block spans x 284 to 484 and y 462 to
        // 562.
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
    // The game is not launched here, so the test sets up the screen itself before it builds a
    // scene.
    setUpScreen(c.width, c.height);
    showRedBlock();

    std::filesystem::path shot = dir_ / "shot.png";
    ASSERT_TRUE(sim_->screenshot(shot.string()));
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(shot, w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);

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

// TEST_F runs without a parameter, so this test and the ones below must not call GetParam(), which
// aborts when none is set.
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
    // A regular file stands where the path needs a folder, so creating the picture fails whatever
    // rights the test runs with, which permission bits would not ensure for root.
    writeText(dir_ / "a-file", "not a directory");
    size_t before = sim_->events().size();
    EXPECT_FALSE(sim_->screenshot((dir_ / "a-file" / "x.png").string()));
    bool logged = false;
    for (size_t i = before; i < sim_->events().size(); ++i)
        logged = logged || sim_->events()[i].type == "log";
    EXPECT_TRUE(logged);
}

// The name serves as both file name and trace label; std::function lets a lambda that captures the
// target sit beside ones that capture nothing.
struct NotAPicturePlace {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// A screenshot onto a pipe or a link once replaced it silently. Only a new path or a regular
// file is written; anything else stays as it was, with a log line.
TEST_F(ScreenshotTest, RefusesAnythingButARegularFileOrANewPath) {
    start();
    const std::filesystem::path target = dir_ / "precious.txt";
    writeText(target, "keep me");
    // Following the first link finds a regular file and following the dangling one finds nothing,
    // so both would pass for permitted places unless the link itself is examined. Opening the fifo
    // for writing could block, as nobody reads it.
    const NotAPicturePlace places[] = {
        {"link", [&](const auto& at) { std::filesystem::create_symlink(target, at); }},
        {"dangling-link", [](const auto& at) { std::filesystem::create_symlink("nowhere", at); }},
        {"fifo", [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"folder", [](const auto& at) { std::filesystem::create_directory(at); }},
    };
    for (const NotAPicturePlace& place : places) {
        SCOPED_TRACE(place.name);
        const std::filesystem::path at = dir_ / place.name;
        place.make(at);
        // symlink_status looks at the link itself; status would report the target's type and miss
        // a link replaced by a picture.
        const auto kind = std::filesystem::symlink_status(at).type();
        const size_t before = sim_->events().size();
        EXPECT_FALSE(sim_->screenshot(at.string()));
        EXPECT_EQ(std::filesystem::symlink_status(at).type(), kind);
        bool said = false;
        for (size_t i = before; i < sim_->events().size(); ++i)
            said = said || sim_->events()[i].fields["text"].asString().find(
                               "is not a regular file or a new path") != std::string::npos;
        EXPECT_TRUE(said);
    }
    // A write through the link would leave the link's type unchanged, so only the target's content
    // can show it.
    EXPECT_EQ(readText(target), "keep me");

    // An earlier screenshot is replaced as before.
    const std::filesystem::path shot = dir_ / "shot.png";
    // The old content is no PNG, so reading a size afterwards proves that the file was really
    // rewritten.
    writeText(shot, "old");
    EXPECT_TRUE(sim_->screenshot(shot.string()));
    int w = 0, h = 0;
    EXPECT_TRUE(readPngSize(shot, w, h));
}

} // namespace
