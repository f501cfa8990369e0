// The makeup level: its build with the texture cache warm (89 thumbnails included; goal under
// 20 ms), a full software frame with the column open (goal under 8 ms) next to the same pictures
// drawn by plain SDL calls (goal: at most 1.1 times as long), and the update step after 1000
// item changes, each leaving its burst in the scene, against after one (goal: within 5%).
// Medians from a release build with the content pack:
//   build/release/bench/bench_makeup --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "ScratchDataDir.h"
#include "Simulator.h"
#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/render/desktop/SdlTexture.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game launched on a scratch data directory with the makeup scene running.
class MakeUpWorld {
public:
    MakeUpWorld() {
        SimOptions options;
        options.dataDir = dataDir_.string();
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
        sim_->frames(2);
        // Long runs would otherwise keep every event in memory.
        sim_->engine().events().setRecording(false);
        enter();
    }

    // A fresh makeup scene, settled: the strip in, the layer's touches on.
    void enter() {
        sim_->engine().director().replaceScene(Play_MakeUp::scene());
        for (int i = 0; i < 600 && sim_->sceneName() != "Play_MakeUp"; ++i)
            sim_->frames(1);
        sim_->wait(2.1);
    }
    bool inMakeUp() const { return sim_->sceneName() == "Play_MakeUp"; }
    Simulator& sim() { return *sim_; }
    Play_MakeUp* scene() {
        engine::Scene* running = sim_->engine().director().getRunningScene();
        if (!running || running->getChildren().empty())
            return nullptr;
        return dynamic_cast<Play_MakeUp*>(running->getChildren().front().get());
    }
    engine::MenuItem* item(const std::string& name) {
        return dynamic_cast<engine::MenuItem*>(sim_->find(name));
    }
    void tap(const std::string& name) {
        engine::Vec2 p;
        if (sim_->centreOf(name, p))
            sim_->tap(p);
    }

private:
    ScratchDataDir dataDir_{"makeup"};
    std::unique_ptr<Simulator> sim_;
};

int countNamed(const engine::Node& root, const std::string& prefix) {
    int n = root.getName().rfind(prefix, 0) == 0 ? 1 : 0;
    for (const auto& child : root.getChildren())
        n += countNamed(*child, prefix);
    return n;
}

void BM_Build_Play_MakeUp(benchmark::State& state, MakeUpWorld* world) {
    auto warm = Play_MakeUp::scene();
    int thumbnails = countNamed(*warm, "thumb_");
    warm.reset();
    for (auto _ : state) {
        auto scene = Play_MakeUp::scene();
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["thumbnails"] = thumbnails;
    (void)world;
}

// Every visible sprite of the running scene in drawing order, as plain SDL copies: the same
// pictures at the same places, without the scene graph.
struct PlainDraw {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
};

void collectDraws(const engine::Node& node, float outputHeight, std::vector<PlainDraw>& out) {
    if (!node.isVisible())
        return;
    for (engine::Node* child : node.childrenInDrawOrder()) {
        if (child->getLocalZOrder() >= 0)
            break;
        collectDraws(*child, outputHeight, out);
    }
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        if (sprite->getTexture()) {
            engine::Rect box = sprite->worldBoundingBox();
            engine::Rect tr = sprite->getTextureRect();
            out.push_back(
                {static_cast<const engine::SdlTexture*>(sprite->getTexture().get())->sdl(),
                 SDL_Rect{int(tr.origin.x), int(tr.origin.y), int(tr.size.width),
                          int(tr.size.height)},
                 SDL_FRect{box.origin.x, outputHeight - box.origin.y - box.size.height,
                           box.size.width, box.size.height}});
        }
    for (engine::Node* child : node.childrenInDrawOrder())
        if (child->getLocalZOrder() >= 0)
            collectDraws(*child, outputHeight, out);
}

void drawPlain(SDL_Renderer* renderer, const std::vector<PlainDraw>& draws) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const PlainDraw& d : draws)
        SDL_RenderCopyF(renderer, d.texture, &d.src, &d.dst);
    SDL_RenderPresent(renderer);
}

// The made-up princess with the lipstick column open, as the player sees it.
void openColumn(MakeUpWorld& world) {
    Hair_var = 3;
    EyeLense_var = 4;
    EyeShadow_var = 2;
    EyeLash_var = 3;
    EyeLiner_var = 2;
    blush_var = 1;
    LipStick_var = 3;
    EarRing_var = 2;
    Nackless_var = 6;
    world.enter();
    for (int page = 1; page < 4; ++page) {
        engine::Vec2 next(720, 184); // the scene reads its touches 44 lower
        world.sim().tap(next);
        world.sim().wait(0.4);
    }
    world.tap("btn_Lipstick");
    world.sim().wait(4.0); // voices and bounces over
}

void BM_Frame_ColumnOpen(benchmark::State& state, MakeUpWorld* world) {
    openColumn(*world);
    engine::Engine& engine = world->sim().engine();
    for (auto _ : state)
        engine.director().drawScene(engine.renderer());
}

void BM_Frame_PlainSDL(benchmark::State& state, MakeUpWorld* world) {
    openColumn(*world);
    engine::Engine& engine = world->sim().engine();
    engine.director().drawScene(engine.renderer()); // the same state of the textures
    std::vector<PlainDraw> draws;
    collectDraws(*engine.director().getRunningScene(), engine.renderer().outputSize().height,
                 draws);
    for (auto _ : state)
        drawPlain(static_cast<engine::SdlRenderer&>(engine.renderer()).sdl(), draws);
    state.counters["pictures"] = double(draws.size());
}

// Both in turn, so the ratio is taken under the same load; the time shown is the engine's.
void BM_Frame_EngineOverPlainSDL(benchmark::State& state, MakeUpWorld* world) {
    using Clock = std::chrono::steady_clock;
    openColumn(*world);
    engine::Engine& engine = world->sim().engine();
    engine.director().drawScene(engine.renderer());
    std::vector<PlainDraw> draws;
    collectDraws(*engine.director().getRunningScene(), engine.renderer().outputSize().height,
                 draws);
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.director().drawScene(engine.renderer());
        auto t1 = Clock::now();
        drawPlain(static_cast<engine::SdlRenderer&>(engine.renderer()).sdl(), draws);
        auto t2 = Clock::now();
        double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    state.counters["ratio"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
}

// n item changes across the nine categories, each an apply (the item alternates), each leaving
// its burst; then the bursts run out and the bounces end. The sound is off meanwhile: nine
// praises would celebrate and leave the next button pulsing for good, a running action that only
// one side of the comparison would carry; the bursts are what is measured.
int changeItems(MakeUpWorld& world, int changes) {
    struct SoundOff {
        bool was = sound_var;
        SoundOff() { sound_var = false; }
        ~SoundOff() { sound_var = was; }
    } quiet;
    const char* arrays[] = {"thumb_Hair",     "thumb_Eyes",     "thumb_EyeShadow",
                            "thumb_EyeLash",  "thumb_EyeLiner", "thumb_Blush",
                            "thumb_Lipstick", "thumb_Earring",  "thumb_Necklace"};
    Play_MakeUp* scene = world.scene();
    if (!scene)
        return 0;
    for (int k = 0; k < changes; ++k) {
        int item = (k / 9) % 2;
        std::string name = std::string(arrays[k % 9]) + "[" + std::to_string(item) + "]";
        if (engine::MenuItem* thumbnail = world.item(name))
            scene->menuAction(thumbnail);
        if (k % 50 == 49)
            world.sim().frames(1); // the praise steps run now and then, as they would in play
    }
    world.sim().wait(3.0);
    int bursts = 0;
    for (const auto& child : scene->getChildren())
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) {
            ++bursts;
            benchmark::DoNotOptimize(system->isActive());
        }
    return bursts;
}

void BM_UpdateAfterItemChanges(benchmark::State& state, MakeUpWorld* world) {
    SharedState::resetAppearanceSelections(); // every change an apply, from nothing worn
    world->enter();
    int bursts = changeItems(*world, int(state.range(0)));
    engine::Engine& engine = world->sim().engine();
    for (auto _ : state)
        engine.stepFrame(1.0f / 60);
    state.counters["bursts"] = bursts;
}

// The same scene timed after one change and again after 999 more, in turns, so both stand
// under the same load; the time shown is after the thousand, the ratio the goal's measure.
void BM_UpdateAfterItemChanges_Ratio(benchmark::State& state, MakeUpWorld* world) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFramesPerTurn = 20000; // over 5 minutes of play: every timer has its turns
    engine::Engine& engine = world->sim().engine();
    auto timeFrames = [&engine] {
        auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerTurn; ++i)
            engine.stepFrame(1.0f / 60);
        return std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerTurn;
    };
    SharedState::resetAppearanceSelections();
    world->enter();
    changeItems(*world, 1);
    std::vector<double> one;
    for (int turn = 0; turn < 15; ++turn)
        one.push_back(timeFrames());
    std::nth_element(one.begin(), one.begin() + one.size() / 2, one.end());
    const double afterOne = one[one.size() / 2];
    changeItems(*world, 999);
    double afterThousand = 0;
    for (auto _ : state) {
        double t = timeFrames();
        afterThousand += t;
        state.SetIterationTime(t);
    }
    state.counters["ratio"] =
        afterOne > 0 ? afterThousand / double(state.iterations()) / afterOne : 0;
    state.counters["bursts"] = double(countNamed(*world->scene(), "ps_"));
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);

    benchmark::Initialize(&argc, argv);
    MakeUpWorld world;
    if (!world.inMakeUp()) {
        std::fprintf(stderr, "the makeup did not come up; is the content pack built?\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Build_Play_MakeUp", BM_Build_Play_MakeUp, &world)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UpdateAfterItemChanges", BM_UpdateAfterItemChanges, &world)
        ->Arg(1)
        ->Arg(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UpdateAfterItemChanges_Ratio", BM_UpdateAfterItemChanges_Ratio,
                                 &world)
        ->UseManualTime()
        ->Iterations(15)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame_ColumnOpen", BM_Frame_ColumnOpen, &world)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame_PlainSDL", BM_Frame_PlainSDL, &world)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame_EngineOverPlainSDL", BM_Frame_EngineOverPlainSDL, &world)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
