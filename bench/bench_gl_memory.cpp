// Resident memory of each screen under GL ES 2 (the Android host's session on Mesa's headless
// EGL) and under SDL's software renderer (the simulator), each screen reached on a fresh game in
// a process of its own, so one screen's pictures never count for another. The goal: GL within
// 1.2 times software's. Run from a release build with the content pack:
//   build/release/bench/bench_gl_memory
// The counters: gl_MB and software_MB, the screen's process resident in megabytes under each,
// and gl_over_software, their ratio; game_gl_MB and game_software_MB are the same less what a
// process holds with the renderer made and no game drawn (for GL mostly the driver, which on a
// phone lives in the GPU's own process and memory), and game_gl_over_software their ratio.
// Each GL frame is waited for before the next is drawn, as a display's swap would: on a pbuffer
// nothing waits, and with rasteriser threads (LP_NUM_THREADS above 0) Mesa then makes a new
// binned scene for every frame that finds the others still queued, tens of megabytes the game
// never holds on a device. The driver also takes memory only once it rasterises: bare_gl_drawn_MB
// is the renderer after a few full-screen frames of a tiny picture, and game_gl_drawn_MB and
// game_gl_drawn_over_software the game's figures less that.

#include "HostSession.h"
#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Step {
    const char* tap;
    int frames;
};

struct Screen {
    const char* name;
    std::vector<Step> path;
};

const std::vector<Screen>& screens() {
    static const std::vector<Step> toLevels = {
        {nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}};
    static const std::vector<Screen> all = {
        {"LevelScreen", toLevels},
        {"Spa", {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileSpa", 240}}},
        {"MakeUp",
         {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileMakeup", 240}}},
        {"DressUp",
         {{nullptr, 2}, {"img_Play", 180}, {"img_PlayButton", 240}, {"img_TileDressup", 300}}},
    };
    return all;
}

fs::path scratchDir(const char* who) {
    fs::path dir = fs::temp_directory_path() /
                   ("princess-bench-memory-" + std::to_string(::getpid()) + "-" + who);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A device that has finished the spa: every level open.
    engine::EventStream events;
    engine::SettingsStore settings(dir.string() + "/", events);
    settings.setIntegerForKey("First_Install", 1);
    for (const char* lock : {"Spa_Lock", "Makeup_Lock", "Dressup_Lock"})
        settings.setIntegerForKey(lock, 1);
    settings.setBoolForKey("ENTRY", true);
    settings.flush();
    return dir;
}

engine::Vec2 centreOf(engine::Engine& engine, const char* name) {
    engine::Node* node = SceneTree::findByName(SceneTree::shownScene(engine.director()), name);
    if (!node)
        return {};
    engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// This process's resident set, in megabytes; negative when it cannot be read.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// The screen reached through GL; the resident memory there, or negative without headless GL.
double residentUnderGl(const Screen& screen) {
    fs::path dir = scratchDir("gl");
    std::string why;
    auto context = engine::EglPbufferContext::create(768, 1024, &why);
    if (!context)
        return -1;
    SharedState::resetToProcessStart();
    auto host = std::make_unique<HostSession>();
    host->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dir.string()});
    host->rendererInit(768, 1024);
    host->engine()->events().setRecording(false);
    double now = 10.0;
    auto frame = [&] {
        now += kFrame;
        host->renderFrame(now);
        // A display's swap lets the game run at most a frame ahead of what is shown; a pbuffer
        // has no swap, and without a wait the frames asked for pile up in the driver.
        glFinish();
    };
    for (const Step& step : screen.path) {
        if (step.tap) {
            engine::Vec2 p = centreOf(*host->engine(), step.tap);
            host->touches(HostSession::TouchPhase::Began, {0}, {{p.x, 1024 - p.y}});
            frame();
            host->touches(HostSession::TouchPhase::Ended, {0}, {{p.x, 1024 - p.y}});
            frame();
        }
        for (int i = 0; i < step.frames; ++i)
            frame();
    }
    double rss = residentMegabytes();
    host.reset();
    context.reset();
    fs::remove_all(dir);
    return rss;
}

double residentInSoftware(const Screen& screen) {
    fs::path dir = scratchDir("sw");
    SharedState::resetToProcessStart();
    SimOptions options;
    options.dataDir = dir.string();
    auto sim = std::make_unique<Simulator>(options);
    sim->launch();
    sim->engine().events().setRecording(false);
    for (const Step& step : screen.path) {
        if (step.tap)
            sim->tap(centreOf(sim->engine(), step.tap));
        sim->frames(step.frames);
    }
    double rss = residentMegabytes();
    sim.reset();
    fs::remove_all(dir);
    return rss;
}

// What the renderers cost before the game has drawn anything: the GL driver (Mesa's, with its
// compiler) on a context with the renderer's program, and the simulator's engine unlaunched.
double residentOfBareGl(const Screen&) {
    auto context = engine::EglPbufferContext::create(768, 1024, nullptr);
    if (!context)
        return -1;
    auto renderer = engine::Renderer::createForCurrentGlContext(768, 1024);
    if (!renderer)
        return -1;
    renderer->beginFrame(engine::Color4B{0, 0, 0, 255});
    renderer->present();
    return residentMegabytes();
}

// The same renderer after a few frames that each cover the screen with a small picture stretched
// over it, once opaque and once see-through: what the driver keeps once it has rasterised frames
// of the game's size on its threads (its scenes in flight and what they were binned into), with
// next to no pictures of its own. The game's figure less this one is what the game adds.
double residentOfBareGlDrawing(const Screen&) {
    constexpr int kWidth = 768, kHeight = 1024, kSide = 16, kFrames = 8;
    auto context = engine::EglPbufferContext::create(kWidth, kHeight, nullptr);
    if (!context)
        return -1;
    auto renderer = engine::Renderer::createForCurrentGlContext(kWidth, kHeight);
    if (!renderer)
        return -1;
    renderer->setDesignSize(engine::Size(kWidth, kHeight));
    std::vector<unsigned char> opaque(kSide * kSide * 4, 200), seeThrough(opaque);
    for (size_t i = 3; i < seeThrough.size(); i += 4)
        seeThrough[i] = 128;
    auto cover = renderer->createTexture(engine::Image(kSide, kSide, opaque), "");
    auto veil = renderer->createTexture(engine::Image(kSide, kSide, seeThrough), "");
    if (!cover || !veil)
        return -1;
    const engine::Rect src(0, 0, kSide, kSide);
    const engine::Size quad(kWidth, kHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        renderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        for (const auto* picture : {cover.get(), veil.get()})
            renderer->drawTexture(*picture, src, quad, renderer->pixelsFromDesign(),
                                  engine::Color4B{255, 255, 255, 255},
                                  engine::BlendFunc::alphaNonPremultiplied());
        renderer->present();
        glFinish(); // as the game's frames are waited for
    }
    return residentMegabytes();
}

double residentOfBareSoftware(const Screen&) {
    fs::path dir = scratchDir("sw-bare");
    SimOptions options;
    options.dataDir = dir.string();
    double rss = -1;
    {
        Simulator sim(options);
        rss = residentMegabytes();
    }
    fs::remove_all(dir);
    return rss;
}

// Runs the measurement in a child process, so each starts from the same empty heap.
double inChildProcess(double (*measure)(const Screen&), const Screen& screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        double rss = measure(screen);
        ssize_t written = write(fds[1], &rss, sizeof rss);
        _exit(written == sizeof rss ? 0 : 1);
    }
    close(fds[1]);
    double rss = -1;
    if (child < 0 || read(fds[0], &rss, sizeof rss) != sizeof rss)
        rss = -1;
    close(fds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return rss;
}

void registerScreen(const Screen& screen) {
    benchmark::RegisterBenchmark(
        (std::string("Resident_") + screen.name).c_str(),
        [&screen](benchmark::State& state) {
            double gl = -1, software = -1, bareGl = -1, bareGlDrawing = -1, bareSoftware = -1;
            for (auto _ : state) {
                gl = inChildProcess(residentUnderGl, screen);
                software = inChildProcess(residentInSoftware, screen);
                bareGl = inChildProcess(residentOfBareGl, screen);
                bareGlDrawing = inChildProcess(residentOfBareGlDrawing, screen);
                bareSoftware = inChildProcess(residentOfBareSoftware, screen);
            }
            if (gl < 0 || software < 0 || bareGl < 0 || bareGlDrawing < 0 || bareSoftware < 0) {
                state.SkipWithError("a screen could not be measured (no headless GL?)");
                return;
            }
            state.counters["gl_MB"] = gl;
            state.counters["software_MB"] = software;
            state.counters["gl_over_software"] = gl / software;
            // What the game itself adds under each, the driver's and the engine's own cost left
            // out.
            state.counters["game_gl_MB"] = gl - bareGl;
            state.counters["game_software_MB"] = software - bareSoftware;
            state.counters["game_gl_over_software"] = (gl - bareGl) / (software - bareSoftware);
            // The same with the driver's cost counted once it has drawn frames, not before.
            state.counters["bare_gl_drawn_MB"] = bareGlDrawing;
            state.counters["game_gl_drawn_MB"] = gl - bareGlDrawing;
            state.counters["game_gl_drawn_over_software"] =
                (gl - bareGlDrawing) / (software - bareSoftware);
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PRINCESS_QUIET", "1", 1);
    benchmark::Initialize(&argc, argv);
    for (const Screen& screen : screens())
        registerScreen(screen);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
