// The software frame of every screen at the sizes the game meets on phones and tablets: 768 x
// 1024, 1080 x 1920 and 2048 x 2732. Goals: every screen within 16.7 ms at 1080 x 1920, and the
// time per pixel at 2048 x 2732 within 1.5 times the one at 768 x 1024 (the table printed last).
// Medians, from a release build with the content pack:
//   build/release/bench/bench_software_frames --benchmark_repetitions=9
//   --benchmark_report_aggregates_only

#include "ScratchDataDir.h"
#include "Simulator.h"

#include "dressup/Play_DressUp.h"
#include "frontend/LevelScreen.h"
#include "frontend/WelCome_Scene.h"
#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"
#include "spa/HelloWorld.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen as the game builds it, and the layer class that shows once it is up.
struct Screen {
    const char* name;
    const char* layer;
    std::function<std::shared_ptr<engine::Scene>()> build;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"Title", "WelCome_Scene", [] { return WelCome_Scene::scene(); }},
        {"LevelScreen", "LevelScreen", [] { return LevelScreen::scene(); }},
        {"Spa", "HelloWorld", [] { return HelloWorld::scene(); }},
        {"MakeUp", "Play_MakeUp", [] { return Play_MakeUp::scene(); }},
        {"DressUp", "Play_DressUp", [] { return Play_DressUp::scene(); }},
    };
    return all;
}

struct FrameSize {
    int width, height;
};

constexpr FrameSize kSizes[] = {{768, 1024}, {1080, 1920}, {2048, 2732}};

std::string sizeName(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The game in the simulator at one frame size, brought to a screen and drawn by SDL's software
// renderer.
class FrameWorld {
public:
    FrameWorld(const Screen& screen, FrameSize size)
        : dataDir_(std::string("frames-") + screen.name + "-" + sizeName(size)),
          layer_(screen.layer) {
        SharedState::resetToProcessStart();
        SimOptions options;
        options.dataDir = dataDir_.string();
        options.frameWidth = size.width;
        options.frameHeight = size.height;
        options.quiet = true;
        options.recordEvents = false;
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
        sim_->frames(2);
        sim_->engine().events().setRecording(false);
        sim_->engine().director().replaceScene(screen.build());
        for (int i = 0; i < 600 && sim_->sceneName() != layer_; ++i)
            sim_->frames(1);
        // Entry animations over.
        sim_->wait(3.0);
    }

    bool shown() const { return sim_->sceneName() == layer_; }
    void draw() {
        engine::Engine& engine = sim_->engine();
        engine.director().drawScene(engine.renderer());
    }
    std::string sceneName() const { return sim_->sceneName(); }

private:
    ScratchDataDir dataDir_;
    std::string layer_;
    std::unique_ptr<Simulator> sim_;
};

double pixels(FrameSize size) {
    return double(size.width) * double(size.height);
}

void registerFrame(const Screen& screen, FrameSize size) {
    std::string name = std::string("Frame_") + screen.name + "/" + sizeName(size);
    benchmark::RegisterBenchmark(name.c_str(), [&screen, size](benchmark::State& state) {
        FrameWorld world(screen, size);
        if (!world.shown()) {
            state.SkipWithError("no scene came up; is the content pack built?");
            return;
        }
        for (auto _ : state)
            world.draw();
        state.counters["pixels"] = pixels(size);
        state.SetLabel(world.sceneName());
    })->Unit(benchmark::kMillisecond);
}

// The console's report, followed by a table of each screen's frame at every size: time, time
// per pixel, and the largest frame's time per pixel over the smallest's. Medians are used when
// the run is repeated.
class PerPixelReporter : public benchmark::ConsoleReporter {
public:
    PerPixelReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            std::string name = run.run_name.str();
            if (name.rfind("Frame_", 0) != 0 || run.error_occurred)
                continue;
            auto found = run.counters.find("pixels");
            if (found == run.counters.end() || !(double(found->second) > 0))
                continue;
            std::size_t slash = name.find('/');
            Cell& cell = table_[name.substr(6, slash - 6)][name.substr(slash + 1)];
            if (median || !cell.median)
                cell = Cell{run.GetAdjustedRealTime(),
                            run.GetAdjustedRealTime() * 1e6 / double(found->second), median};
        }
    }
    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-12s", "screen");
        for (FrameSize size : kSizes)
            std::printf(" %19s", (sizeName(size) + " ms, ns/px").c_str());
        std::printf("  ratio %s/%s\n", sizeName(kSizes[2]).c_str(), sizeName(kSizes[0]).c_str());
        for (const Screen& screen : screens()) {
            auto& row = table_[screen.name];
            std::printf("%-12s", screen.name);
            for (FrameSize size : kSizes) {
                const Cell& cell = row[sizeName(size)];
                std::printf(" %9.3f, %8.3f", cell.ms, cell.nsPerPixel);
            }
            double small = row[sizeName(kSizes[0])].nsPerPixel,
                   large = row[sizeName(kSizes[2])].nsPerPixel;
            std::printf("  %.2f\n", small > 0 ? large / small : 0.0);
        }
    }

private:
    struct Cell {
        double ms = 0, nsPerPixel = 0;
        bool median = false;
    };
    std::map<std::string, std::map<std::string, Cell>> table_;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);
    benchmark::Initialize(&argc, argv);
    for (const Screen& screen : screens())
        for (FrameSize size : kSizes)
            registerFrame(screen, size);
    PerPixelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
