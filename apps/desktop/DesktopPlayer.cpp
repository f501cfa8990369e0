#include "DesktopPlayer.h"

#include "Simulator.h"
#include "WindowFit.h"

#include "engine/app/Engine.h"
#include "engine/audio/desktop/MixerAudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/desktop/SdlRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kTitle = "Princess";
const char* const kShareMethod = "SaveImageAndroidJNI";
const char* const kShareFile = "Image_Save.png";

// Falls back when SDL cannot report the first display's usable area or reports an empty one; the
// caller passes the requested frame size, so fitting still has a real size to work with.
engine::Size usableDisplayArea(engine::Size fallback) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return fallback;
    return engine::Size(float(bounds.w), float(bounds.h));
}

// The vsync hint is only a request, so the flags of the finished renderer tell whether it was
// granted.
bool presentsWithVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// With /tmp as the working directory, "out/../a.png" becomes "/tmp/a.png". If the path cannot be
// resolved, the result is empty and the original path is returned.
std::string absolutePath(const std::string& path) {
    std::error_code ignored;
    fs::path full = fs::absolute(path, ignored);
    return full.empty() ? path : full.lexically_normal().string();
}

} // namespace

DesktopPlayer::DesktopPlayer(PlayerOptions options, Script script)
    : options_(std::move(options)), script_(std::move(script)) {}

// The game (with its renderer and textures) goes before the window it draws into.
DesktopPlayer::~DesktopPlayer() {
    game_.reset();
    window_.reset();
}

int DesktopPlayer::run() {
    startFromAFreshInstallIfAsked();
    if (!followWithTrace())
        return kExitNotWritten;
    if (!openWindow() || !startGame())
        return kExitNoDisplay;
    if (options_.script.empty()) {
        play();
    } else {
        game_->setFrameStepper(this);
        script_.run(*game_);
    }
    printStats();
    return finishTraceAndRecording() ? kExitDone : kExitNotWritten;
}

// The usual data folder stays as it was, for the next ordinary start.
void DesktopPlayer::startFromAFreshInstallIfAsked() {
    if (!options_.reset)
        return;
    const std::string usual = options_.game.dataDir;
    options_.game.dataDir = PlayerOptions::freshDataDir(usual, [](const std::string& path) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(path, ignored));
    });
    engine::log("data: starting from a fresh install in %s; %s is left as it was",
                absolutePath(options_.game.dataDir).c_str(), absolutePath(usual).c_str());
}

bool DesktopPlayer::followWithTrace() {
    if (options_.trace.empty())
        return true;
    std::string error;
    trace_ = TraceWriter::open(options_.trace, error);
    if (!trace_)
        std::cerr << "princess: " << error << "\n";
    return trace_ != nullptr;
}

bool DesktopPlayer::finishTraceAndRecording() {
    bool ok = true;
    if (!options_.record.empty() && !writeRecording()) {
        std::cerr << "princess: the recording could not be written to " << options_.record << "\n";
        ok = false;
    }
    if (trace_ && !trace_->finish()) {
        std::cerr << "princess: the trace could not be written completely\n";
        ok = false;
    }
    return ok;
}

// Written whole beside its place and then moved there, so an old recording is never left half
// overwritten.
bool DesktopPlayer::writeRecording() const {
    const std::string partial = options_.record + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << recorder_.text();
        out.close();
        if (!out)
            return false;
    }
    std::error_code error;
    fs::rename(partial, options_.record, error);
    if (!error)
        return true;
    std::error_code ignored;
    fs::remove(partial, ignored);
    return false;
}

// With no display SDL falls back to drivers that show nothing; those count only when asked for
// by name (SDL_VIDEODRIVER=dummy, as the tests do).
bool DesktopPlayer::hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy")
        return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && name == asked)
        return true;
    // Leaves the reason where openWindow's message picks it up through SDL_GetError.
    SDL_SetError("only SDL's %s video driver, which shows nothing", driver);
    return false;
}

bool DesktopPlayer::openWindow() {
    // The order matters: SDL has a current driver to ask about only once video has started.
    if (video_.ok() && hasDisplay()) {
        engine::Size frame(float(options_.game.frameWidth), float(options_.game.frameHeight));
        engine::Size size = WindowFit::initialSize(frame, usableDisplayArea(frame));
        window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       int(size.width), int(size.height),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN));
        if (window_)
            return true;
    }
    std::cerr << "princess: cannot open a window (" << SDL_GetError() << ").\n"
              << "There seems to be no display. To play without one, run the player on a "
                 "virtual display:\n"
              << "  xvfb-run -a -s \"-screen 0 1024x1280x24\" princess [options]\n"
              << "or use princess-sim, which needs no display.\n";
    return false;
}

bool DesktopPlayer::startGame() {
    std::error_code ignored;
    fs::create_directories(options_.game.dataDir, ignored);
    // Presenting in step with the display keeps the frames even.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SimBackends backends;
    auto renderer = engine::SdlRenderer::forWindow(window_.get());
    if (!renderer) {
        std::cerr << "princess: cannot draw into the window (" << SDL_GetError() << ")\n";
        return false;
    }
    bool vsync = presentsWithVsync(renderer->sdl());
    backends.renderer = std::move(renderer);
    // No sound device: the engine falls back to silence (the backend says why).
    backends.audio = engine::MixerAudioBackend::create();

    SimOptions game = options_.game;
    game.recordEvents = false; // a long game keeps nothing in memory
    game_ = std::make_unique<Simulator>(game, std::move(backends));
    engine::Engine& engine = game_->engine();
    if (trace_)
        trace_->follow(engine.events());
    if (!options_.record.empty())
        game_->session().recordInto(&recorder_);
    engine.setDrawEveryFrame(true);
    input_ = std::make_unique<TouchInput>(
        window_.get(), engine::Size(float(game.frameWidth), float(game.frameHeight)));
    pacer_ = std::make_unique<FramePacer>();
    followScenes();
    reportSetup(vsync);
    watchForShare();
    // A script runs unattended: its message boxes are only reported, never waited for.
    if (options_.script.empty()) {
        SDL_Window* window = window_.get();
        engine.messageBox().setPresenter(
            [window](const std::string& text, const std::string& title) {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                         window);
            });
    }
    return true;
}

void DesktopPlayer::reportSetup(bool vsync) {
    if (!vsync)
        engine::log("display: presenting does not wait for the display's refresh; frames are "
                    "paced by the clock alone");
    const std::string& content = options_.game.contentDir;
    std::error_code ignored;
    if (!fs::is_directory(content, ignored))
        engine::log("content: no content directory at %s; pictures and sounds will be missing",
                    content.c_str());
}

// Each frame's work is kept under the scene it ended in, so --stats shows every scene's worst.
void DesktopPlayer::followScenes() {
    FramePacer* pacer = pacer_.get();
    game_->engine().events().addListener([pacer](const engine::Event& event) {
        if (event.type == "scene")
            pacer->setScene(event.fields["scene"].asString());
    });
}

// There is no Java side to share the title screen's picture: say where it was saved.
void DesktopPlayer::watchForShare() {
    engine::Engine& engine = game_->engine();
    // Worked out once and captured by value, so the listener depends on no local of this function.
    std::string picture = absolutePath(engine.files().writablePath() + kShareFile);
    engine.events().addListener([picture](const engine::Event& event) {
        if (event.type == "java" && event.fields["method"].asString() == kShareMethod)
            engine::log("share: the picture to share is %s", picture.c_str());
    });
}

void DesktopPlayer::play() {
    game_->launch();
    engine::Engine& engine = game_->engine();
    HostSession& session = game_->session();
    for (;;) {
        // A frame starts before its touches are handled: a tap that builds the next scene is
        // part of the frame the child waits for, and counts in --stats.
        const double dt = pacer_->beginFrame();
        if (!pumpEvents(true))
            break;
        // Inputs still waiting for a frame (a recording's) are handed over before the game
        // rests.
        if (attention_.away() && !session.holdsInput()) {
            // Nothing runs in the background: sleep until the window is back.
            SDL_WaitEventTimeout(nullptr, 100);
            pacer_->restart();
            continue;
        }
        session.step(dt);
        endFrame(engine);
    }
}

void DesktopPlayer::endFrame(engine::Engine& engine) {
    pacer_->endFrame(engine.renderer().lastPresentSeconds());
}

bool DesktopPlayer::stepFrame(engine::Engine& engine, float dt) {
    if (!pumpEvents(false))
        return false;
    pacer_->beginFrame();
    game_->session().step(dt);
    endFrame(engine);
    return true;
}

bool DesktopPlayer::pumpEvents(bool interactive) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (!interactive)
            continue;
        if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window);
        else if (!attention_.away())
            input_->handle(event, game_->session());
    }
    return true;
}

void DesktopPlayer::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (attention_.onWindowEvent(event.event)) {
    case WindowAttention::Change::Lost:
        input_->cancelAll(game_->session());
        game_->background();
        break;
    case WindowAttention::Change::Regained:
        game_->foreground();
        pacer_->restart();
        break;
    case WindowAttention::Change::None:
        break;
    }
}

// Covers free play and scripts alike, as both time their frames with the same pacer.
void DesktopPlayer::printStats() const {
    if (options_.stats)
        std::cout << pacer_->report() << "\n";
}
