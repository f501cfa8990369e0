// The Android host's GL ES 2 renderer on Mesa's headless EGL against SDL's software renderer:
// a full frame of each screen, drawn by each (report the ratio of the medians; the GL path
// should not be slower), and the recovery from a lost context with the title's textures (goal
// under 100 ms). Run from a release build with the content pack:
//   build/release/bench/bench_gles --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "HostSession.h"
#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each benchmark builds a world for one screen, replays that screen's taps and waits from launch,
// and only then starts timing. GlWorld drives the host session with touches and a hand-fed clock,
// while SoftwareWorld drives the simulator. Both follow the same steps, so that each renderer is
// given the same scene to draw. Both also start by resetting SharedState and by making a scratch
// data folder, which they delete at the end, so one run does not inherit another's progress.
constexpr double kFrame = 1.0 / 60.0;

// Taps on named nodes and waits, from the launch, to reach a screen.
struct Step {
    // Null means no tap, only the wait.
    const char* tap;
    // Counted in frames of 1/60 s and run after the tap: 180 is three seconds of game time.
    int frames;
};

struct Screen {
    const char* name;
    std::vector<Step> path;
    bool spaFinished = false; // a device on which the makeup and the dress-up are open
};

// The list is static because the registered benchmarks keep references to its elements and run
// long after registration. The title must stay first, since the recovery benchmark takes front().
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"Title", {{nullptr, 2}, {"img_Play", 180}}},
        {"LevelScreen", {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}}},
        {"Spa", {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileSpa", 240}}},
        {"MakeUp",
         {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileMakeup", 240}},
         true},
        {"DressUp",
         {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileDressup", 300}},
         true},
    };
    return all;
}

// The process id keeps two running programs apart, and "gl" or "sw" keeps the two kinds of world
// apart. Worlds of one kind share a path, so only one may live at a time.
fs::path scratchDir(const char* who, bool spaFinished) {
    fs::path dir = fs::temp_directory_path() /
                   ("princess-bench-gles-" + std::to_string(::getpid()) + "-" + who);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The progress has to be on disk before the game starts on this folder, hence the flush.
    if (spaFinished) {
        engine::EventStream events;
        engine::SettingsStore settings(dir.string() + "/", events);
        settings.setIntegerForKey("First_Install", 1);
        for (const char* lock : {"Spa_Lock", "Makeup_Lock", "Dressup_Lock"})
            settings.setIntegerForKey(lock, 1);
        settings.setBoolForKey("ENTRY", true);
        settings.flush();
    }
    return dir;
}

// Gives the centre in world coordinates: a box at (100, 200) sized 60 by 40 gives (130, 220). A
// name not found gives a default point, which callers tap all the same, so the names in the paths
// must match the scenes.
engine::Vec2 centreOf(engine::Engine& engine, const char* name) {
    engine::Node* node = SceneTree::findByName(SceneTree::shownScene(engine.director()), name);
    if (!node)
        return {};
    engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// The game on the host's session with a GL context of its own, brought to a screen.
class GlWorld {
public:
    // Without a context the constructor returns early and host_ stays null, which is what ready()
    // reports.
    explicit GlWorld(const Screen& screen) : dir_(scratchDir("gl", screen.spaFinished)) {
        std::string why;
        context_ = engine::EglPbufferContext::create(768, 1024, &why);
        if (!context_) {
            std::fprintf(stderr, "no headless GL: %s\n", why.c_str());
            return;
        }
        SharedState::resetToProcessStart();
        host_ = std::make_unique<HostSession>();
        host_->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dir_.string()});
        host_->rendererInit(768, 1024);
        host_->engine()->events().setRecording(false);
        for (const Step& step : screen.path) {
            if (step.tap) {
                // Looked up at its own step, because the node may appear only after the earlier
                // waits.
                engine::Vec2 p = centreOf(*host_->engine(), step.tap);
                // The host counts y from the top and the scene from the bottom, so y is flipped:
                // 300 becomes 724.
                host_->touches(HostSession::TouchPhase::Began, {0}, {{p.x, 1024 - p.y}});
                // Press and release fall in separate frames, so a tap costs two frames on top of
                // the step's own.
                frame();
                host_->touches(HostSession::TouchPhase::Ended, {0}, {{p.x, 1024 - p.y}});
                frame();
            }
            for (int i = 0; i < step.frames; ++i)
                frame();
        }
    }
    // The session goes first, while its GL context still exists, and the folder last, when nothing
    // uses it.
    ~GlWorld() {
        host_.reset();
        context_.reset();
        fs::remove_all(dir_);
    }
    // Check this before engine() or host(), which dereference host_.
    bool ready() const { return host_ != nullptr; }
    engine::Engine& engine() { return *host_->engine(); }
    HostSession& host() { return *host_; }
    // The session is not told of the change; the caller must run rendererInit before drawing
    // again.
    void loseContext() {
        context_.reset();
        context_ = engine::EglPbufferContext::create(768, 1024, nullptr);
    }

private:
    void frame() {
        now_ += kFrame;
        host_->renderFrame(now_);
    }
    fs::path dir_;
    std::unique_ptr<engine::EglPbufferContext> context_;
    std::unique_ptr<HostSession> host_;
    // Game time in seconds, moved only by frame(), so reaching a screen does not depend on the
    // machine's speed.
    double now_ = 10.0;
};

// The same screen in the simulator, drawn by SDL's software renderer.
class SoftwareWorld {
public:
    explicit SoftwareWorld(const Screen& screen) : dir_(scratchDir("sw", screen.spaFinished)) {
        SharedState::resetToProcessStart();
        SimOptions options;
        options.dataDir = dir_.string();
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
        sim_->engine().events().setRecording(false);
        for (const Step& step : screen.path) {
            // The simulator takes the scene's own coordinates, so y is not flipped here.
            if (step.tap)
                sim_->tap(centreOf(sim_->engine(), step.tap));
            sim_->frames(step.frames);
        }
    }
    ~SoftwareWorld() {
        sim_.reset();
        fs::remove_all(dir_);
    }
    engine::Engine& engine() { return sim_->engine(); }

private:
    fs::path dir_;
    std::unique_ptr<Simulator> sim_;
};

// The screen is captured by reference and must outlive the run. Each world is built inside the
// benchmark body but ahead of the loop, so reaching the screen is not timed.
void registerFrames(const Screen& screen) {
    benchmark::RegisterBenchmark((std::string("Frame_GL_") + screen.name).c_str(),
                                 [&screen](benchmark::State& state) {
                                     GlWorld world(screen);
                                     if (!world.ready()) {
                                         state.SkipWithError("no headless GL context");
                                         return;
                                     }
                                     engine::Engine& engine = world.engine();
                                     for (auto _ : state) {
                                         // Only drawing is repeated; no frame is stepped, so every
                                         // iteration draws the scene in the same state.
                                         engine.director().drawScene(engine.renderer());
                                         glFinish(); // the frame is drawn, not only asked for
                                     }
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Frame_Software_") + screen.name).c_str(),
                                 [&screen](benchmark::State& state) {
                                     SoftwareWorld world(screen);
                                     engine::Engine& engine = world.engine();
                                     for (auto _ : state)
                                         engine.director().drawScene(engine.renderer());
                                 })
        ->Unit(benchmark::kMillisecond);
}

void registerRecovery() {
    benchmark::RegisterBenchmark("LostContext_Title", [](benchmark::State& state) {
        GlWorld world(screens().front());
        if (!world.ready()) {
            state.SkipWithError("no headless GL context");
            return;
        }
        for (auto _ : state) {
            // Destroying and remaking the context is left out of the time, which covers
            // rendererInit and the GL work it queued.
            state.PauseTiming();
            world.loseContext();
            state.ResumeTiming();
            world.host().rendererInit(768, 1024);
            glFinish();
        }
        state.counters["textures"] = double(world.engine().textureCache().size());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment; the 1 for PRINCESS_QUIET
    // overrides whatever is there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);
    benchmark::Initialize(&argc, argv);
    for (const Screen& screen : screens())
        registerFrames(screen);
    registerRecovery();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
