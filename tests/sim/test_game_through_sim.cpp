// The simulator around the real game: launch, a named tap through the game's own touch
// conversion on a small screen, the background operations and the dump of a game scene.

#include "Script.h"
#include "SimTestSupport.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"

#include <algorithm>
#include <string>
#include <vector>

#include <ostream>

namespace {

// Drives the real game through the simulator: each test starts it on a chosen frame size, plays
// input by direct calls or a parsed Script, then reads back the current scene, the node tree, the
// dump or the recorded events. gameOptions() adds the content pack and frame size to the fixture's
// options, and scenes() lists the scene events in order, repeats included. Input goes to the
// simulator after a launch, and the tests let frames or time pass before judging its effect.
class GameThroughSim : public SimTest {
protected:
    SimOptions gameOptions(int width = 768, int height = 1024) const {
        SimOptions o = options();
        o.contentDir = PRINCESS_DEFAULT_CONTENT_DIR; // the build's pack, when it was made
        o.frameWidth = width;
        o.frameHeight = height;
        return o;
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const engine::Event& e : sim_->events())
            if (e.type == "scene")
                out.push_back(e.fields["scene"].asString());
        return out;
    }
};

TEST_F(GameThroughSim, LaunchRunsTheSplashAtTheFrameSize) {
    start(gameOptions(540, 960));
    sim_->launch();
    sim_->frames(1);
    EXPECT_EQ(sim_->sceneName(), "SplashActivity");
    // scenes() keeps repeats, so equality with a one-element list also shows that no second scene,
    // nor the splash twice, was announced.
    EXPECT_EQ(scenes(), std::vector<std::string>{"SplashActivity"});
    EXPECT_EQ(sim_->engine().director().getFrameSize(), engine::Size(540, 960));
    EXPECT_NE(sim_->find("img_Splash"), nullptr);
    EXPECT_NE(sim_->find("img_Play"), nullptr);
    engine::Json dump = sim_->dump();
    EXPECT_EQ(dump["scene"].asString(), "SplashActivity");
    // The dump holds a double; the cast lets EXPECT_FLOAT_EQ compare at float precision, where 0.8
    // is not exact.
    EXPECT_FLOAT_EQ(static_cast<float>(dump["globals"]["ScaleingRatio"].asNumber()), 0.8f);
    EXPECT_EQ(dump["settings"]["First_Install"].asInt(), 1);
}

struct SmallScreen {
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SmallScreen; a failure then reads 540x960 instead of raw bytes.
void PrintTo(const SmallScreen& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class GameTapOnScreen : public GameThroughSim, public ::testing::WithParamInterface<SmallScreen> {};

TEST_P(GameTapOnScreen, NamedTapOnThePlayPictureOpensTheTitle) {
    start(gameOptions(GetParam().width, GetParam().height));
    Script script;
    Script::Error error;
    ASSERT_TRUE(Script::parse("launch\nframes 2\ntap @img_Play\nwait 0.5\n", script, error));
    EXPECT_TRUE(script.run(*sim_));
    EXPECT_EQ(sim_->sceneName(), "WelCome_Scene");
}

// 768 x 1024 is 3:4 and the other two are 9:16, the last exactly twice the second, so the named
// tap is converted for two shapes and, within one shape, two scales.
INSTANTIATE_TEST_SUITE_P(Frames, GameTapOnScreen,
                         ::testing::Values(SmallScreen{768, 1024}, SmallScreen{540, 960},
                                           SmallScreen{1080, 1920}));

TEST_F(GameThroughSim, ATapBesideThePlayPictureStaysOnTheSplash) {
    start(gameOptions(540, 960));
    sim_->launch();
    sim_->frames(2);
    // Script points count from the bottom left, so this lands near the top left corner. The wait
    // equals the one after which the tap on the picture has opened the title, so an unchanged
    // scene means the tap did nothing.
    sim_->tap({20, 1000});
    sim_->wait(0.5);
    EXPECT_EQ(sim_->sceneName(), "SplashActivity");
}

TEST_F(GameThroughSim, BackgroundAndForegroundReachTheGame) {
    start(gameOptions());
    sim_->launch();
    sim_->frames(2);
    sim_->background();
    // Checked between the two calls, because after foreground() the director animates again and a
    // background() without effect would go unnoticed.
    EXPECT_FALSE(sim_->engine().director().isAnimating());
    sim_->foreground();
    EXPECT_TRUE(sim_->engine().director().isAnimating());
    std::vector<std::string> ops;
    for (const engine::Event& e : sim_->events())
        if (e.type == "audio")
            ops.push_back(e.fields["op"].asString());
    auto pause = std::find(ops.begin(), ops.end(), "pauseMusic");
    ASSERT_NE(pause, ops.end());
    // The search starts at the pause, so a resumeMusic logged earlier does not count: the list
    // resumeMusic, pauseMusic would fail here.
    EXPECT_NE(std::find(pause, ops.end(), "resumeMusic"), ops.end());
}

// A language pick made while the game was away once left its popup out of sight, and a further
// tap stacked a second popup over it.
TEST_F(GameThroughSim, TouchesAndTheBackKeyWaitForTheGameToComeBack) {
    start(gameOptions());
    Script script;
    Script::Error error;
    ASSERT_TRUE(Script::parse("launch\nframes 2\ntap @img_Play\nwait 3\nbackground\n"
                              "tap @img_LanguageButton\nwait 1\ntap @img_LanguageButton\nback\n"
                              "wait 1\n",
                              script, error));
    // Input ignored in the background is no script error: run() still has to return true, and only
    // the log lines counted below tell what became of the taps.
    EXPECT_TRUE(script.run(*sim_));
    EXPECT_EQ(sim_->sceneName(), "WelCome_Scene");
    EXPECT_EQ(sim_->find("layer_LanguagePopup"), nullptr);
    // The game's flag is checked besides the node tree, since the two can disagree about whether a
    // popup is open.
    EXPECT_FALSE(isOpenMultiLanguage);
    // The host session drops them as it drops a device's: the downs in the background, the
    // ups of fingers that never went down for the game, the back key.
    int downs = 0, ups = 0, backs = 0;
    for (const engine::Event& e : sim_->events()) {
        if (e.type != "log")
            continue;
        const std::string text = e.fields["text"].asString();
        // Each comparison adds 0 or 1. The whole text has to match, so rewording a host message
        // brings its count to 0 and fails the test.
        downs += text == "host: touches began in the background; ignored";
        ups += text == "host: touch 0 ended but never began; ignored";
        backs += text == "host: the back key in the background; ignored";
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(backs, 1);

    sim_->foreground();
    // This script has no launch and goes on in the same session. Its tap names the same button, so
    // the popup appearing now shows that being in the background was what stopped the earlier
    // taps.
    Script again;
    ASSERT_TRUE(Script::parse("tap @img_LanguageButton\nwait 1\n", again, error));
    EXPECT_TRUE(again.run(*sim_));
    EXPECT_NE(sim_->find("layer_LanguagePopup"), nullptr);
}

TEST_F(GameThroughSim, ASecondLaunchOnTheSameDataIsNotAFreshInstall) {
    start(gameOptions());
    sim_->launch();
    sim_->frames(1);
    // Starts again without clearing the data folder, so the second launch finds the settings the
    // first one left; the loop below then reads the second run's events.
    start(gameOptions());
    sim_->launch();
    sim_->frames(1);
    for (const engine::Event& e : sim_->events()) {
        if (e.type == "settings" && e.fields["op"].asString() == "set") {
            EXPECT_NE(e.fields["key"].asString(), "First_Install") << "seeded only once";
        }
    }
}

} // namespace
