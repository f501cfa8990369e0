// The spa: its build with the texture cache warm (goal under 20 ms); one painting move of 100
// points, which draws the brush 100 times into the face texture (goal under 4 ms), and one of
// 300 points in software and through GL ES 2 on Mesa's headless EGL (goal under 2 ms each); a full
// software frame of the spa at 768 x 1024 (goal under 8 ms) beside the same pictures drawn by
// plain SDL calls (goal: at most 1.1 times as long); and the update step after 1000 shower and
// puff pick-ups against after one (goal within 5%). Medians, from a release build with the
// content pack:
//   build/release/bench/bench_spa --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "HostSession.h"
#include "SceneTree.h"
#include "ScratchDataDir.h"
#include "Simulator.h"
#include "launch/SharedState.h"
#include "spa/HelloWorld.h"

#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/render/desktop/SdlTexture.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/schedule/Scheduler.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;

// The game launched on a scratch data directory with the spa running, its entry over.
class SpaWorld {
public:
    SpaWorld() {
        SimOptions options;
        options.dataDir = dataDir_.string();
        options.quiet = true;
        options.recordEvents = false;
        sim_ = std::make_unique<Simulator>(options);
        sim_->launch();
        sim_->frames(2);
        sim_->engine().events().setRecording(false);
        sim_->engine().director().replaceScene(HelloWorld::scene());
        sim_->wait(2.5);
    }

    bool inSpa() const { return sim_->sceneName() == "HelloWorld"; }
    Simulator& sim() { return *sim_; }
    engine::Engine& engine() { return sim_->engine(); }

    engine::Vec2 centre(const std::string& name) const {
        engine::Vec2 p;
        sim_->centreOf(name, p);
        return p;
    }
    // Picks a tool up and lets it go, then lets the release's touch lock run out.
    void pickUpAndLetGo(const std::string& tool) {
        engine::Vec2 at = centre(tool);
        sim_->down(at);
        sim_->up(at);
        sim_->wait(0.3);
    }
    void nextPage() {
        sim_->tap(centre("img_PageNext"));
        sim_->wait(0.4);
    }

private:
    ScratchDataDir dataDir_{"spa"};
    std::unique_ptr<Simulator> sim_;
};

void BM_SpaBuild(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    // The cache is warm: the running spa has loaded every picture.
    for (auto _ : state) {
        auto scene = HelloWorld::scene();
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_SpaBuild)->Unit(benchmark::kMillisecond);

// With the applicator held, the finger goes back and forth over the cheeks, 100 points a move:
// each move draws the brush 100 times into the face texture. The move is handed to the touch
// dispatcher as the view would hand it, without a frame around it.
void BM_SpaPaintingMove100(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    Simulator& sim = world.sim();
    sim.down(world.centre("img_Applicator1"));
    engine::Vec2 ends[2] = {sim.toView({200, 550}), sim.toView({300, 550})};
    engine::TouchDispatcher& touches = world.engine().touches();
    int next = 0;
    for (auto _ : state) {
        touches.touchesMoved({{0, ends[next]}});
        next ^= 1;
    }
    state.counters["draws_per_move"] = 100;
}
BENCHMARK(BM_SpaPaintingMove100)->Unit(benchmark::kMillisecond);

// The same back and forth, 300 points a move: the brush drawn 300 times into the face texture.
void BM_SpaPaintingMove300(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    Simulator& sim = world.sim();
    sim.down(world.centre("img_Applicator1"));
    engine::Vec2 ends[2] = {sim.toView({100, 550}), sim.toView({400, 550})};
    engine::TouchDispatcher& touches = world.engine().touches();
    int next = 0;
    for (auto _ : state) {
        touches.touchesMoved({{0, ends[next]}});
        next ^= 1;
    }
    state.counters["draws_per_move"] = 300;
}
BENCHMARK(BM_SpaPaintingMove300)->Unit(benchmark::kMillisecond);

// The 300-point move as it comes in play, one between frames: the brush spins from frame to
// frame, so most moves stamp it turned. The frames are not timed.
void BM_SpaPaintingMove300BetweenFrames(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    Simulator& sim = world.sim();
    sim.down(world.centre("img_Applicator1"));
    engine::Vec2 ends[2] = {sim.toView({100, 550}), sim.toView({400, 550})};
    engine::TouchDispatcher& touches = world.engine().touches();
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.engine().stepFrame(kFrame);
        state.ResumeTiming();
        touches.touchesMoved({{0, ends[next]}});
        next ^= 1;
    }
    state.counters["draws_per_move"] = 300;
}
BENCHMARK(BM_SpaPaintingMove300BetweenFrames)->Unit(benchmark::kMillisecond);

// The spa on the Android host's session with a GL ES 2 context of its own (768 x 1024).
class GlSpaWorld {
public:
    GlSpaWorld() {
        std::string why;
        context_ = engine::EglPbufferContext::create(kWide, kHigh, &why);
        if (!context_) {
            std::fprintf(stderr, "no headless GL: %s\n", why.c_str());
            return;
        }
        SharedState::resetToProcessStart();
        host_ = std::make_unique<HostSession>();
        host_->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dataDir_.string()});
        host_->rendererInit(kWide, kHigh);
        engine().events().setRecording(false);
        frames(2);
        engine().director().replaceScene(HelloWorld::scene());
        frames(150);
    }
    ~GlSpaWorld() {
        host_.reset();
        context_.reset();
    }

    bool inSpa() const {
        return host_ && SceneTree::layerClassName(
                            SceneTree::shownScene(host_->engine()->director())) == "HelloWorld";
    }
    engine::Engine& engine() { return *host_->engine(); }
    // A design point (origin bottom-left) as the view's pixel (origin top-left).
    static engine::Vec2 toView(engine::Vec2 design) { return {design.x, kHigh - design.y}; }
    engine::Vec2 centre(const char* name) {
        engine::Node* node =
            SceneTree::findByName(SceneTree::shownScene(engine().director()), name);
        return node ? node->worldBoundingBox().center() : engine::Vec2();
    }
    void touch(HostSession::TouchPhase phase, engine::Vec2 design) {
        host_->touches(phase, {0}, {toView(design)});
    }

private:
    static constexpr int kWide = 768, kHigh = 1024;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now_ += kFrame;
            host_->renderFrame(now_);
        }
    }
    ScratchDataDir dataDir_{"spa-gl"};
    std::unique_ptr<engine::EglPbufferContext> context_;
    std::unique_ptr<HostSession> host_;
    double now_ = 10.0;
};

// The 300-point move through GL: each move is finished on the GPU before the next.
void BM_SpaPaintingMove300_GL(benchmark::State& state) {
    GlSpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("no headless GL context, or the spa did not come up");
        return;
    }
    world.touch(HostSession::TouchPhase::Began, world.centre("img_Applicator1"));
    const engine::Vec2 ends[2] = {{100, 550}, {400, 550}};
    int next = 0;
    for (auto _ : state) {
        world.touch(HostSession::TouchPhase::Moved, ends[next]);
        glFinish(); // the move is drawn, not only asked for
        next ^= 1;
    }
    state.counters["draws_per_move"] = 300;
}
BENCHMARK(BM_SpaPaintingMove300_GL)->Unit(benchmark::kMillisecond);

void BM_SpaFullFrame(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    engine::Renderer& renderer = world.engine().renderer();
    engine::Director& director = world.engine().director();
    for (auto _ : state)
        director.drawScene(renderer);
}
BENCHMARK(BM_SpaFullFrame)->Unit(benchmark::kMillisecond);

// The pictures of the same frame, each drawn with one plain SDL copy at its world place, size,
// turn and opacity: what the engine's frame is measured against.
struct PlainCopy {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    Uint8 alpha;
    SDL_RendererFlip flip;
};

void collectCopies(engine::Node& node, const engine::Renderer& renderer,
                   std::vector<PlainCopy>& out) {
    if (!node.isVisible())
        return;
    for (engine::Node* child : node.childrenInDrawOrder())
        if (child->getLocalZOrder() < 0)
            collectCopies(*child, renderer, out);
    auto* sprite = dynamic_cast<engine::Sprite*>(&node);
    if (sprite && sprite->getTexture() && sprite->getOpacity() > 0 && sprite->getScaleX() != 0 &&
        sprite->getScaleY() != 0) {
        engine::Rect box = sprite->worldBoundingBox();
        engine::Size out_ = renderer.outputSize();
        float toX = out_.width / 768, toY = out_.height / 1024;
        float w = sprite->getContentSize().width * std::fabs(sprite->getScaleX()) * toX;
        float h = sprite->getContentSize().height * std::fabs(sprite->getScaleY()) * toY;
        float cx = box.midX() * toX, cy = out_.height - box.midY() * toY;
        out.push_back({static_cast<const engine::SdlTexture*>(sprite->getTexture().get())->sdl(),
                       {cx - w / 2, cy - h / 2, w, h},
                       double(sprite->getRotation()),
                       sprite->getOpacity(),
                       sprite->isFlippedX() ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
    }
    for (engine::Node* child : node.childrenInDrawOrder())
        if (child->getLocalZOrder() >= 0)
            collectCopies(*child, renderer, out);
}

void drawPlainFrame(SDL_Renderer* sdl, const std::vector<PlainCopy>& copies) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const PlainCopy& c : copies) {
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(c.texture, c.alpha);
        SDL_RenderCopyExF(sdl, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
    }
    SDL_RenderFlush(sdl);
}

void BM_SpaFullFramePlainSdl(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    engine::Renderer& renderer = world.engine().renderer();
    std::vector<PlainCopy> copies;
    collectCopies(*world.engine().director().getRunningScene(), renderer, copies);
    for (auto _ : state)
        drawPlainFrame(static_cast<engine::SdlRenderer&>(renderer).sdl(), copies);
    state.counters["pictures"] = double(copies.size());
}
BENCHMARK(BM_SpaFullFramePlainSdl)->Unit(benchmark::kMillisecond);

// The two frames one after the other in each iteration, so that both meet the same load on a
// shared machine: the ratio counter is the engine's time over plain SDL's.
void BM_SpaFullFrameRatio(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    engine::Renderer& renderer = world.engine().renderer();
    engine::Director& director = world.engine().director();
    std::vector<PlainCopy> copies;
    collectCopies(*director.getRunningScene(), renderer, copies);
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        director.drawScene(renderer);
        auto middle = Clock::now();
        drawPlainFrame(static_cast<engine::SdlRenderer&>(renderer).sdl(), copies);
        auto end = Clock::now();
        engineTime += middle - start;
        plainTime += end - middle;
    }
    state.counters["ratio"] = double(engineTime.count()) / double(plainTime.count());
}
BENCHMARK(BM_SpaFullFrameRatio)->Unit(benchmark::kMillisecond);

size_t countNodes(const engine::Node& node) {
    size_t n = 1;
    for (const auto& child : node.getChildren())
        n += countNodes(*child);
    return n;
}

// One frame's update after n pick-ups of the page-1 shower and of the page-4 puff: the old
// hoses and powder emitters are gone, so the step costs what it costs after one.
void BM_SpaUpdateAfterPickUps(benchmark::State& state) {
    SpaWorld world;
    if (!world.inSpa()) {
        state.SkipWithError("the spa did not come up; is the content pack built?");
        return;
    }
    const int pickUps = int(state.range(0));
    for (int i = 0; i < pickUps; ++i)
        world.pickUpAndLetGo("img_Shower1");
    for (int page = 1; page < 4; ++page)
        world.nextPage();
    for (int i = 0; i < pickUps; ++i)
        world.pickUpAndLetGo("img_Puff");
    world.sim().wait(1.0);
    for (auto _ : state)
        world.engine().stepFrame(kFrame);
    state.counters["pick_ups"] = pickUps;
    // What the step works through: the same after one pick-up and after a thousand.
    state.counters["nodes"] = double(countNodes(*world.engine().director().getRunningScene()));
    state.counters["actions"] = double(world.engine().actionManager().totalActions());
    state.counters["timers"] = double(world.engine().scheduler().timerCount());
}
BENCHMARK(BM_SpaUpdateAfterPickUps)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
