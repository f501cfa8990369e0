// A play through the host session, at the host's own uneven frame times and with inputs between
// frames as they come, is written down as a simulator script that plays again in the simulator
// to the same game, frame for frame.

#include "HostSession.h"
#include "PlayRecorder.h"
#include "SceneTree.h"
#include "Script.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What must agree between the play and its replay: the game's scene, sound, settings and calls
// to the Java side, each at its frame.
std::vector<std::string> gameEvents(const std::vector<engine::Event>& events) {
    std::vector<std::string> out;
    for (const engine::Event& e : events)
        if (e.type == "scene" || e.type == "audio" || e.type == "settings" || e.type == "java")
            out.push_back(std::to_string(e.frame) + " " + e.type + " " + e.fields.dump());
    return out;
}

std::vector<std::string> commandLines(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            out.push_back(line);
    return out;
}

class PlayRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedState::resetToProcessStart();
        root = fs::path(::testing::TempDir()) /
               ("princess-recorder-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "play");
        host = std::make_unique<HostSession>();
        host->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, (root / "play").string()});
        host->recordInto(&recorder);
        ASSERT_TRUE(host->rendererInit(768, 1024));
    }
    void TearDown() override {
        host.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A display that does not keep time: frames 13 to 21 ms apart.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += (13 + (i * 7) % 9) / 1000.0;
            host->renderFrame(now);
        }
    }
    // Frames of the simulator's own length, one step each.
    void steadyFrames(int n) {
        for (int i = 0; i < n; ++i)
            host->step(1.0 / 60.0);
    }
    engine::Vec2 viewPointOf(const std::string& name) const {
        engine::Node* node =
            SceneTree::findByName(SceneTree::shownScene(host->engine()->director()), name);
        EXPECT_NE(node, nullptr) << name;
        if (!node)
            return {};
        const engine::Vec2 c = node->worldBoundingBox().center();
        return {c.x, 1024 - c.y};
    }
    void touch(HostSession::TouchPhase phase, engine::Vec2 p, int id = 1) {
        host->touches(phase, {id}, {p});
    }
    std::string scene() const {
        return SceneTree::layerClassName(SceneTree::shownScene(host->engine()->director()));
    }

    // The recording played in the simulator on a fresh install.
    std::vector<std::string> replayed() {
        host.reset(); // one game a process
        Script script;
        Script::Error error;
        EXPECT_TRUE(Script::parse(recorder.text(), script, error)) << error.text();
        SimOptions options;
        options.dataDir = (root / "replay").string();
        options.contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
        options.quiet = true;
        Simulator sim(options);
        script.run(sim);
        replayScene = sim.sceneName();
        return gameEvents(sim.events());
    }

    fs::path root;
    PlayRecorder recorder;
    std::unique_ptr<HostSession> host;
    double now = 20.0;
    std::string replayScene;
};

} // namespace

TEST_F(PlayRecorderTest, APlayAtUnevenFramesReplaysFrameForFrame) {
    frames(5);
    // A tap whose end comes before the next frame, as a quick finger's does.
    const engine::Vec2 play = viewPointOf("img_Play");
    touch(HostSession::TouchPhase::Began, play);
    touch(HostSession::TouchPhase::Ended, play);
    frames(200);
    ASSERT_EQ(scene(), "WelCome_Scene");
    // A finger wandering over the title, many moves between two frames, a call from the Java
    // side in the frame it lifts, the background and back.
    touch(HostSession::TouchPhase::Began, {100, 100});
    for (int i = 0; i < 12; ++i)
        touch(HostSession::TouchPhase::Moved, {100.0f + 10 * i, 100.0f + 7 * i});
    frames(3);
    touch(HostSession::TouchPhase::Moved, {300, 400});
    touch(HostSession::TouchPhase::Ended, {300, 400});
    EXPECT_TRUE(host->nativeMethod("saveShareCallback", ""));
    frames(2);
    host->pause();
    frames(10);
    host->resume();
    frames(5);
    const engine::Vec2 button = viewPointOf("img_PlayButton");
    touch(HostSession::TouchPhase::Began, button, 3);
    frames(1);
    touch(HostSession::TouchPhase::Ended, button, 3);
    frames(150);
    ASSERT_EQ(scene(), "LevelScreen");
    // The back key in the frame a finger lifts leads back to the title.
    touch(HostSession::TouchPhase::Began, {20, 20}, 4);
    touch(HostSession::TouchPhase::Ended, {20, 20}, 4);
    host->backKey();
    frames(90);
    ASSERT_EQ(scene(), "WelCome_Scene");
    EXPECT_FALSE(host->holdsInput());

    const std::vector<std::string> played = gameEvents(host->engine()->events().events());
    ASSERT_GT(played.size(), 20u);
    const std::vector<std::string> again = replayed();
    EXPECT_EQ(replayScene, "WelCome_Scene");
    EXPECT_EQ(again, played) << recorder.text();
}

TEST_F(PlayRecorderTest, WritesOneFingerInDesignUnitsWithTheFramesBetween) {
    steadyFrames(3);
    touch(HostSession::TouchPhase::Began, {100, 1000});
    steadyFrames(2);
    // A second finger meanwhile is left out, with a note.
    touch(HostSession::TouchPhase::Began, {300, 300}, 2);
    steadyFrames(1);
    touch(HostSession::TouchPhase::Ended, {300, 300}, 2);
    // In the frame a touch was taken, the next waits for the next frame.
    touch(HostSession::TouchPhase::Cancelled, {110, 1000});
    EXPECT_TRUE(host->holdsInput());
    steadyFrames(1);
    EXPECT_TRUE(host->holdsInput()) << "that frame had its touch already";
    steadyFrames(1);
    EXPECT_FALSE(host->holdsInput());
    EXPECT_TRUE(host->nativeMethod("ScaleMyView", "12 # not a comment"));
    EXPECT_TRUE(host->nativeMethod("saveShareCallback", ""));
    const std::string text = recorder.text();
    EXPECT_EQ(commandLines(text),
              (std::vector<std::string>{"launch", "frames 3", "down 100 24", "frames 3",
                                        "cancel 110 24", "java saveShareCallback"}))
        << text;
    EXPECT_NE(text.find("# another finger touched here"), std::string::npos) << text;
    EXPECT_NE(text.find("# the Java side called a native method here with text a script line "
                        "cannot hold; left out"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("princess-sim --frame 768x1024 --lang en"), std::string::npos) << text;
}
