// The engine's hot paths: one frame's update, one full software frame, texture look-ups and a
// settings write with its flush. Run from a release build:
//   build/release/bench/bench_engine --benchmark_repetitions=9 --benchmark_report_aggregates_only
// The frame benchmarks also count what a frame allocates, through SDL (sdl_allocs, sdl_bytes)
// and through operator new (new_allocs), once the first frame has been drawn.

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

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// What the program has allocated so far, through SDL's allocator and through operator new.
struct Allocations {
    std::atomic<long> sdlCalls{0}, sdlBytes{0}, newCalls{0};
};

Allocations& allocations() {
    static Allocations counts;
    return counts;
}

// SDL's own allocator, which the counting one hands every request on to.
struct SdlAllocator {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

SdlAllocator& sdlAllocator() {
    static SdlAllocator allocator;
    return allocator;
}

void* countedMalloc(size_t size) {
    ++allocations().sdlCalls;
    allocations().sdlBytes += long(size);
    return sdlAllocator().malloc(size);
}

void* countedCalloc(size_t count, size_t size) {
    ++allocations().sdlCalls;
    allocations().sdlBytes += long(count * size);
    return sdlAllocator().calloc(count, size);
}

void* countedRealloc(void* p, size_t size) {
    ++allocations().sdlCalls;
    allocations().sdlBytes += long(size);
    return sdlAllocator().realloc(p, size);
}

// Counts SDL's allocations from now on; memory SDL had before is freed by the same allocator.
void countSdlAllocations() {
    SdlAllocator& a = sdlAllocator();
    SDL_GetMemoryFunctions(&a.malloc, &a.calloc, &a.realloc, &a.free);
    SDL_SetMemoryFunctions(&countedMalloc, &countedCalloc, &countedRealloc, a.free);
}

// The counts over the benchmark's timed frames, per frame.
class FrameAllocations {
public:
    FrameAllocations()
        : sdlCalls_(allocations().sdlCalls), sdlBytes_(allocations().sdlBytes),
          newCalls_(allocations().newCalls) {}
    void report(benchmark::State& state) const {
        double frames = double(state.iterations());
        if (frames <= 0)
            return;
        state.counters["sdl_allocs"] = double(allocations().sdlCalls - sdlCalls_) / frames;
        state.counters["sdl_bytes"] = double(allocations().sdlBytes - sdlBytes_) / frames;
        state.counters["new_allocs"] = double(allocations().newCalls - newCalls_) / frames;
    }

private:
    long sdlCalls_, sdlBytes_, newCalls_;
};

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
    // The first frame grows the scratch textures and SDL's command buffers once.
    engine->director().drawScene(engine->renderer());
    FrameAllocations counted;
    for (auto _ : state)
        engine->director().drawScene(engine->renderer());
    counted.report(state);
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

// Counted operator new; delete frees what it allocated (GCC cannot see the pair match).
void* operator new(std::size_t size) {
    ++allocations().newCalls;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    countSdlAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
