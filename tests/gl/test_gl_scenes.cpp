// Every screen of the game drawn by the GL ES 2 renderer of the Android host (on Mesa's headless
// EGL) against the same moment drawn by the simulator's software renderer: the pictures must
// agree closely, and a context lost in the middle of a scene must keep every picture.

#include "HostSession.h"
#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "image_difference.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mean difference per channel, out of 255, the two renderers may show on a whole screen.
constexpr double kMeanTolerance = 2.0;
constexpr double kFrame = 1.0 / 60.0;

using Pixels = engine::Image;

using image_difference::meanDifference;

// What a player does, the same whoever draws: taps on named nodes and waits, in frames.
struct Step {
    const char* tap; // a node of the running scene, or null
    int frames;
};

// A scene reached by a fixed path from the launch.
struct SceneCase {
    const char* name;
    std::vector<Step> path;
    bool spaFinished = false; // a device where the makeup and the dress-up are open
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// Drives either front end through the same path: the simulator, or the host's session.
class Player {
public:
    virtual ~Player() = default;
    virtual engine::Engine& engine() = 0;
    virtual void touch(int phase, engine::Vec2 design) = 0; // 0 down, 2 up
    virtual void frame() = 0;

    void follow(const std::vector<Step>& path) {
        for (const Step& step : path) {
            if (step.tap) {
                engine::Node* node =
                    SceneTree::findByName(SceneTree::shownScene(engine().director()), step.tap);
                ASSERT_NE(node, nullptr) << step.tap;
                engine::Rect box = node->worldBoundingBox();
                engine::Vec2 centre(box.origin.x + box.size.width / 2,
                                    box.origin.y + box.size.height / 2);
                touch(0, centre);
                frame();
                touch(2, centre);
                frame();
            }
            for (int i = 0; i < step.frames; ++i)
                frame();
        }
    }
    Pixels picture() {
        engine::Renderer& renderer = engine().renderer();
        engine().director().drawScene(renderer);
        return renderer.readPixels();
    }
};

class SimPlayer : public Player {
public:
    explicit SimPlayer(const std::string& dataDir) {
        SimOptions options;
        options.dataDir = dataDir;
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
    }
    engine::Engine& engine() override { return sim_->engine(); }
    void touch(int phase, engine::Vec2 design) override {
        if (phase == 0)
            sim_->engine().touches().touchesBegan({{0, viewPoint(design)}});
        else
            sim_->engine().touches().touchesEnded({{0, viewPoint(design)}});
    }
    void frame() override { sim_->frames(1); }

private:
    static engine::Vec2 viewPoint(engine::Vec2 design) { return {design.x, 1024 - design.y}; }
    std::unique_ptr<Simulator> sim_;
};

class HostPlayer : public Player {
public:
    explicit HostPlayer(const std::string& dataDir) {
        host_.configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dataDir});
        host_.rendererInit(768, 1024);
    }
    engine::Engine& engine() override { return *host_.engine(); }
    void touch(int phase, engine::Vec2 design) override {
        host_.touches(phase == 0 ? HostSession::TouchPhase::Began : HostSession::TouchPhase::Ended,
                      {0}, {{design.x, 1024 - design.y}});
    }
    void frame() override {
        now_ += kFrame;
        host_.renderFrame(now_);
    }
    HostSession& host() { return host_; }

private:
    HostSession host_;
    double now_ = 100.0;
};

class GlScenesTest : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        std::string why;
        context = engine::EglPbufferContext::create(768, 1024, &why);
        if (!context)
            GTEST_SKIP() << "no headless GL here: " << why;
        root =
            fs::path(::testing::TempDir()) / ("princess-gl-scenes-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // A fresh install for each player, so both start alike; perhaps one that finished the spa.
    std::string freshData(const char* who, bool spaFinished) {
        fs::path dir = root / who;
        fs::create_directories(dir);
        if (spaFinished) {
            engine::EventStream events;
            engine::SettingsStore settings(dir.string() + "/", events);
            settings.setIntegerForKey("First_Install", 1);
            settings.setIntegerForKey("Spa_Lock", 1);
            settings.setIntegerForKey("Makeup_Lock", 1);
            settings.setIntegerForKey("Dressup_Lock", 1);
            settings.setBoolForKey("ENTRY", true);
            settings.flush();
        }
        return dir.string();
    }
    Pixels softwarePicture(const SceneCase& c) {
        SharedState::resetToProcessStart();
        SimPlayer sim(freshData("sim", c.spaFinished));
        sim.follow(c.path);
        return sim.picture();
    }

    std::unique_ptr<engine::EglPbufferContext> context;
    fs::path root;
};

} // namespace

TEST_P(GlScenesTest, TheGlRendererDrawsWhatTheSoftwareOneDraws) {
    const SceneCase& c = GetParam();
    Pixels expected = softwarePicture(c);
    SharedState::resetToProcessStart();
    auto host = std::make_unique<HostPlayer>(freshData("host", c.spaFinished));
    host->follow(c.path);
    Pixels actual = host->picture();
    ASSERT_FALSE(actual.empty());
    ASSERT_FALSE(expected.empty());
    double difference = meanDifference(actual, expected);
    RecordProperty("mean_difference", std::to_string(difference));
    EXPECT_LE(difference, kMeanTolerance);
    if (const char* dir = std::getenv("PRINCESS_GL_SCREENS")) {
        engine::PngFile::save(actual, (fs::path(dir) / (std::string(c.name) + "-gl.png")).string());
        engine::PngFile::save(expected,
                              (fs::path(dir) / (std::string(c.name) + "-sw.png")).string());
    }
}

TEST_P(GlScenesTest, ALostContextKeepsEveryPicture) {
    const SceneCase& c = GetParam();
    SharedState::resetToProcessStart();
    auto host = std::make_unique<HostPlayer>(freshData("host", c.spaFinished));
    host->follow(c.path);
    Pixels before = host->picture();
    // The device pauses, drops the context with every texture on it and gives a new surface.
    host->host().pause();
    context.reset();
    context = engine::EglPbufferContext::create(768, 1024, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(host->host().rendererInit(768, 1024));
    host->host().resume();
    Pixels after = host->picture();
    EXPECT_EQ(meanDifference(after, before), 0.0);
}

// A screenshot of the screen, saved and read back.
Pixels savedScreenshot(engine::Engine& engine, const fs::path& file) {
    engine::Renderer& renderer = engine.renderer();
    engine.director().drawScene(renderer);
    if (!renderer.saveScreenshot(file.string()))
        return Pixels();
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return engine::decodePicture(bytes, file.filename().string());
}

// Every screen's capture is opaque in both renderers, as the screen looks: the alpha blending
// leaves on the screen is no part of its picture.
TEST_P(GlScenesTest, EveryScreenIsCapturedOpaque) {
    const SceneCase& c = GetParam();
    fs::create_directories(root);
    SharedState::resetToProcessStart();
    {
        SimPlayer sim(freshData("sim", c.spaFinished));
        sim.follow(c.path);
        Pixels shot = savedScreenshot(sim.engine(), root / "sw.png");
        ASSERT_FALSE(shot.empty());
        EXPECT_TRUE(shot.isOpaque()) << "software renderer";
    }
    SharedState::resetToProcessStart();
    auto host = std::make_unique<HostPlayer>(freshData("host", c.spaFinished));
    host->follow(c.path);
    Pixels shot = savedScreenshot(host->engine(), root / "gl.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(shot.isOpaque()) << "GL ES 2 renderer";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GlScenesTest,
    ::testing::Values(
        SceneCase{"Splash", {{nullptr, 2}}}, SceneCase{"Title", {{nullptr, 2}, {"img_Play", 180}}},
        SceneCase{"LevelScreen", {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}}},
        SceneCase{"Spa",
                  {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileSpa", 240}}},
        SceneCase{
            "MakeUp",
            {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileMakeup", 240}},
            true},
        SceneCase{
            "DressUp",
            {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileDressup", 300}},
            true}),
    [](const auto& info) { return std::string(info.param.name); });
