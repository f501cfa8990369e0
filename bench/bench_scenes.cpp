// The front-end scenes: building the title, the level screen and the language popup with the
// texture cache warm, and the title's screenshot share (capture and PNG save). Goals: a build
// under 20 ms, the share under 150 ms (medians). Run from a release build with the content pack:
//   build/release/bench/bench_scenes --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "ScratchDataDir.h"
#include "Simulator.h"
#include "frontend/LanguageSelection.h"
#include "frontend/LevelScreen.h"
#include "frontend/WelCome_Scene.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game launched on a scratch data directory and brought to the title, its entry over.
class TitleWorld {
public:
    TitleWorld() {
        SimOptions options;
        options.dataDir = dataDir_.string();
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
        sim_->frames(2);
        tap("img_Play");
        for (int i = 0; i < 600 && sim_->sceneName() != "WelCome_Scene"; ++i)
            sim_->frames(1);
        sim_->wait(3.0);
        // Long runs would otherwise keep every event in memory.
        sim_->engine().events().setRecording(false);
    }

    bool onTitle() const { return sim_->sceneName() == "WelCome_Scene"; }
    Simulator& sim() { return *sim_; }

    WelCome_Scene* title() {
        engine::Scene* running = sim_->engine().director().getRunningScene();
        if (!running || running->getChildren().empty())
            return nullptr;
        return dynamic_cast<WelCome_Scene*>(running->getChildren().front().get());
    }

    void tap(const std::string& name) {
        engine::Vec2 p;
        if (sim_->centreOf(name, p))
            sim_->tap(p);
    }

private:
    ScratchDataDir dataDir_{"scenes"};
    std::unique_ptr<Simulator> sim_;
};

// Builds the same scene once so that every picture it needs is in the texture cache.
template <typename Build> void warmUp(Build build) {
    benchmark::DoNotOptimize(build());
}

void registerBuild(TitleWorld& world, const char* name, std::function<bool()> build) {
    benchmark::RegisterBenchmark(name, [&world, build](benchmark::State& state) {
        warmUp(build);
        for (auto _ : state) {
            bool built = build();
            benchmark::DoNotOptimize(built);
            if (!built) {
                state.SkipWithError("the scene was not built");
                break;
            }
        }
        state.counters["textures"] = double(world.sim().engine().textureCache().size());
    })->Unit(benchmark::kMillisecond);
}

void registerShare(TitleWorld& world) {
    benchmark::RegisterBenchmark("Share_CaptureAndSave", [&world](benchmark::State& state) {
        WelCome_Scene* title = world.title();
        engine::Node* share = world.sim().find("btn_Share");
        auto* item = dynamic_cast<engine::MenuItem*>(share);
        if (!title || !item) {
            state.SkipWithError("the title or its share button is missing");
            return;
        }
        for (auto _ : state)
            title->ActionOnSettingPanel(item);
        std::string saved = world.sim().engine().files().writablePath() + "Image_Save.png";
        state.counters["png_bytes"] = fs::exists(saved) ? double(fs::file_size(saved)) : 0;
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);

    benchmark::Initialize(&argc, argv);
    TitleWorld world;
    if (!world.onTitle()) {
        std::fprintf(stderr, "the title did not come up; is the content pack built?\n");
        return 1;
    }
    registerBuild(world, "Build_WelCome_Scene", [] { return WelCome_Scene::scene() != nullptr; });
    registerBuild(world, "Build_LevelScreen", [] { return LevelScreen::scene() != nullptr; });
    registerBuild(world, "Build_LanguageSelection",
                  [] { return LanguageSelection::create() != nullptr; });
    registerShare(world);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
