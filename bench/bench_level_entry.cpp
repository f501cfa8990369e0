// Entering a level with nothing of it decoded yet: the level screen's tiles, the spa's
// next-level arrow and the makeup's next button, each on a fresh game (a new simulator, its
// texture cache empty, on a device that has finished the spa); and, as "_Again", each level
// entered from the level screen a second time after the cache was emptied of its pictures. The time
// is the worst frame from the tap to the level's first frame drawn, the touch handler's and the
// scene's build included; the goal is 33 ms (two frames at 60 Hz). Run from a release build with
// the content pack:
//   build/release/bench/bench_level_entry --benchmark_repetitions=5 \
//       --benchmark_report_aggregates_only
// (the median of the worst frames is the figure to read).

#include "FrameStepper.h"
#include "ScratchDataDir.h"
#include "Simulator.h"
#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times every frame the simulator runs.
class TimedFrames : public FrameStepper {
public:
    bool stepFrame(engine::Engine& engine, float dt) override {
        auto start = std::chrono::steady_clock::now();
        engine.stepFrame(dt);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        worst_ = std::max(worst_, took.count());
        return true;
    }
    void restart() { worst_ = 0; }
    double worst() const { return worst_; }

private:
    double worst_ = 0;
};

// What leads to the moment measured: a tap on a named node (none: only the wait), the back key,
// or the cache emptied of what no scene holds (as the title's share does), each with a wait
// after it.
struct Step {
    enum class Kind { Tap, Back, ForgetUnusedPictures };
    Kind kind;
    const char* node;
    double wait;
};

Step tap(const char* node, double wait) {
    return {Step::Kind::Tap, node, wait};
}

// A way into a level: the steps that lead to where the last tap is made, then that last tap,
// whose frames up to the level's first are timed.
struct Entry {
    const char* name;
    std::vector<Step> before;
    const char* lastTap;
    const char* level;
};

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A level visited once, left for the level screen, and its pictures then dropped from the cache:
// entering it again decodes them all again, unless they were decoded ahead.
std::vector<Step> visitedThenForgotten(const char* tile) {
    return {tap(tile, 3),
            {Step::Kind::Back, nullptr, 4},
            {Step::Kind::ForgetUnusedPictures, nullptr, 0}};
}

const std::vector<Entry>& entries() {
    static const std::vector<Step> toLevelScreen = {tap(nullptr, 1), tap("img_Play", 3),
                                                    tap("img_PlayButton", 4)};
    static const std::vector<Entry> all = {
        {"LevelScreen_To_Spa", toLevelScreen, "img_TileSpa", "HelloWorld"},
        {"LevelScreen_To_MakeUp", toLevelScreen, "img_TileMakeup", "Play_MakeUp"},
        {"LevelScreen_To_DressUp", toLevelScreen, "img_TileDressup", "Play_DressUp"},
        {"SpaNextArrow_To_MakeUp", toLevelScreen + std::vector<Step>{tap("img_TileSpa", 3)},
         "img_NextLevel", "Play_MakeUp"},
        {"MakeUpNext_To_DressUp", toLevelScreen + std::vector<Step>{tap("img_TileMakeup", 3)},
         "btn_Next", "Play_DressUp"},
        {"LevelScreen_To_Spa_Again", toLevelScreen + visitedThenForgotten("img_TileSpa"),
         "img_TileSpa", "HelloWorld"},
        {"LevelScreen_To_MakeUp_Again", toLevelScreen + visitedThenForgotten("img_TileMakeup"),
         "img_TileMakeup", "Play_MakeUp"},
        {"LevelScreen_To_DressUp_Again", toLevelScreen + visitedThenForgotten("img_TileDressup"),
         "img_TileDressup", "Play_DressUp"},
    };
    return all;
}

void finishSpa(const std::string& dir) {
    engine::EventStream events;
    engine::SettingsStore settings(dir + "/", events);
    settings.setIntegerForKey("First_Install", 1);
    for (const char* lock : {"Spa_Lock", "Makeup_Lock", "Dressup_Lock"})
        settings.setIntegerForKey(lock, 1);
    settings.setBoolForKey("ENTRY", true);
    settings.flush();
}

// A fresh game brought to the moment before the entry's last tap.
class EntryWorld {
public:
    explicit EntryWorld(const Entry& entry) : entry_(entry) {
        finishSpa(dir_.string());
        SharedState::resetToProcessStart();
        SimOptions options;
        options.dataDir = dir_.string();
        sim_ = std::make_unique<Simulator>(options);
        sim_->setFrameStepper(&timer_);
        sim_->launch();
        sim_->engine().events().setRecording(false);
        for (const Step& step : entry.before)
            run(step);
    }

    // The worst frame from the last tap to the level's first; negative when it never came.
    double enter() {
        engine::Vec2 at;
        if (!sim_->centreOf(entry_.lastTap, at))
            return -1;
        timer_.restart();
        // A touch is handled before its frame runs; the two together are what the child waits.
        const double down = timed([&] { sim_->down(at); });
        const double up = timed([&] { sim_->up(at); });
        const double touchAndFrame = std::max(down, up);
        for (int i = 0; i < 240 && sim_->sceneName() != entry_.level; ++i)
            sim_->frames(1);
        if (sim_->sceneName() != entry_.level) {
            return -1;
        }
        return std::max(timer_.worst(), touchAndFrame);
    }

private:
    template <typename Run> static double timed(Run run) {
        auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void run(const Step& step) {
        switch (step.kind) {
        case Step::Kind::Tap:
            if (step.node)
                tap(step.node);
            break;
        case Step::Kind::Back:
            sim_->back();
            break;
        case Step::Kind::ForgetUnusedPictures:
            sim_->engine().textureCache().removeUnusedTextures();
            break;
        }
        sim_->wait(step.wait);
    }
    void tap(const char* name) {
        engine::Vec2 at;
        if (sim_->centreOf(name, at))
            sim_->tap(at);
    }

    const Entry& entry_;
    ScratchDataDir dir_{"level-entry"};
    TimedFrames timer_;
    std::unique_ptr<Simulator> sim_;
};

void registerEntry(const Entry& entry) {
    benchmark::RegisterBenchmark((std::string("WorstFrame_") + entry.name).c_str(),
                                 [&entry](benchmark::State& state) {
                                     for (auto _ : state) {
                                         double worst = -1;
                                         {
                                             state.PauseTiming();
                                             EntryWorld world(entry);
                                             worst = world.enter();
                                             state.ResumeTiming();
                                         }
                                         if (worst < 0) {
                                             state.SkipWithError("the level did not come up");
                                             break;
                                         }
                                         state.SetIterationTime(worst);
                                     }
                                 })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);
    benchmark::Initialize(&argc, argv);
    for (const Entry& entry : entries())
        registerEntry(entry);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
