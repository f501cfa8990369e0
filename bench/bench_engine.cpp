// The engine's hot paths: one frame's update, one full software frame, texture look-ups and a
// settings write with its flush. Run from a release build:
//   build/release/bench/bench_engine --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A scratch content and data directory with a few generated pictures.
struct Scratch {
    fs::path root;
    Scratch() {
        root = fs::temp_directory_path() / ("princess-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "content");
        fs::create_directories(root / "data");
        writePicture("full.png", 768, 1024, 0x3366aaff);
        writePicture("card.png", 300, 400, 0xcc4488cc);
    }
    ~Scratch() { fs::remove_all(root); }
    void writePicture(const std::string& name, int w, int h, Uint32 rgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_FillRect(s, nullptr, rgba);
        IMG_SavePNG(s, (root / "content" / name).c_str());
        SDL_FreeSurface(s);
    }
};

std::unique_ptr<Engine> makeEngine(const Scratch& scratch) {
    setenv("PRINCESS_QUIET", "1", 1);
    Engine::Config config;
    config.contentDir = (scratch.root / "content").string();
    config.writableDir = (scratch.root / "data").string();
    config.renderSize = Size(768, 1024);
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->director().attachView();
    engine->director().setDesignResolution(Size(768, 1024), Director::ResolutionPolicy::ExactFit);
    return engine;
}

// Runs a scene until it is the running one.
void runScene(Engine& engine, std::shared_ptr<Scene> scene) {
    engine.director().runWithScene(std::move(scene));
    engine.stepFrame(1.0f / 60);
}

void BM_UpdateStep(benchmark::State& state) {
    Scratch scratch;
    auto engine = makeEngine(scratch);
    auto scene = Scene::create();
    auto layer = Layer::create();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto node = Node::create();
        node->setPosition(float(i % 768), float(i % 1024));
        // Actions that never finish, like the game's endless wiggles.
        node->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.3f, 15),
                              ScaleTo::create(0.2f, 1.1f), MoveBy::create(0.5f, Vec2(-10, 0))})));
        if (i % 10 == 0)
            node->schedule(
                "tick", [](float) {}, 0.25f);
        layer->addChild(node);
    }
    scene->addChild(layer);
    runScene(*engine, scene);
    for (auto _ : state)
        engine->stepFrame(1.0f / 60);
    state.counters["actions"] = double(count);
}
BENCHMARK(BM_UpdateStep)->Arg(500)->Unit(benchmark::kMicrosecond);

// How the dozen overlapping cards of a full frame stand.
enum class Cards { Upright, Scaled, Rotated, ScaledAndRotated };

// A full-screen background (stretched 1.5 times upwards when asked, as the game's scenes do)
// under a dozen overlapping 300 x 400 cards with some transparency.
void drawFullFrames(benchmark::State& state, Cards cards, float backgroundScaleY) {
    Scratch scratch;
    auto engine = makeEngine(scratch);
    auto scene = Scene::create();
    auto background = Sprite::create("full.png");
    background->setPosition(384, 512);
    background->setScaleY(backgroundScaleY);
    scene->addChild(background);
    bool rotated = cards == Cards::Rotated || cards == Cards::ScaledAndRotated;
    bool scaled = cards == Cards::Scaled || cards == Cards::ScaledAndRotated;
    for (int i = 0; i < 12; ++i) {
        auto card = Sprite::create("card.png");
        card->setPosition(150.0f + 40 * i, 200.0f + 50 * i);
        if (rotated)
            card->setRotation(float(i * 13));
        if (scaled)
            card->setScale(0.8f + 0.05f * i);
        scene->addChild(card);
    }
    runScene(*engine, scene);
    for (auto _ : state)
        engine->director().drawScene(engine->renderer());
}

// The headline: cards both scaled and turned.
void BM_FullFrameSoftwareDraw(benchmark::State& state) {
    drawFullFrames(state, Cards::ScaledAndRotated, 1.0f);
}
BENCHMARK(BM_FullFrameSoftwareDraw)->Unit(benchmark::kMillisecond);

// Each way of standing on its own: 0 upright, 1 scaled, 2 rotated, 3 scaled and rotated; the
// second argument is the background's vertical scale in tenths.
void BM_FullFrameSoftwareDrawBy(benchmark::State& state) {
    drawFullFrames(state, Cards(state.range(0)), float(state.range(1)) / 10);
}
BENCHMARK(BM_FullFrameSoftwareDrawBy)
    ->ArgNames({"cards", "bgScaleY10"})
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({2, 10})
    ->Args({3, 10})
    ->Args({1, 15})
    ->Unit(benchmark::kMillisecond);

void BM_TextureCacheLookup(benchmark::State& state) {
    Scratch scratch;
    auto engine = makeEngine(scratch);
    engine->textureCache().addImage("card.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->textureCache().addImage("card.png"));
}
BENCHMARK(BM_TextureCacheLookup);

void BM_SettingsWriteAndFlush(benchmark::State& state) {
    Scratch scratch;
    auto engine = makeEngine(scratch);
    int value = 0;
    for (auto _ : state) {
        engine->settings().setIntegerForKey("Makeup_Lock", ++value & 1);
        engine->settings().flush();
    }
}
BENCHMARK(BM_SettingsWriteAndFlush)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
