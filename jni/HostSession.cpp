#include "HostSession.h"

#include "NativeEntry.h"
#include "PlayRecorder.h"

#include "engine/app/ContentLocation.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/app/PlatformDefaults.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/CurrentGlContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : fallback;
}

const char* phaseName(HostSession::TouchPhase phase) {
    switch (phase) {
    case HostSession::TouchPhase::Began:
        return "began";
    case HostSession::TouchPhase::Moved:
        return "moved";
    case HostSession::TouchPhase::Ended:
        return "ended";
    default:
        return "cancelled";
    }
}

engine::Size sizeOf(int width, int height) {
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

} // namespace

HostSession::HostSession() : rendererMaker_(&HostSession::rendererForTheSurface) {
    folders_.language = environmentOr("PRINCESS_LANG", "en");
    folders_.contentDir = environmentOr("PRINCESS_CONTENT_DIR", PRINCESS_DEFAULT_CONTENT_DIR);
    folders_.dataDir = environmentOr("PRINCESS_DATA_DIR", "princess-data");
}

// Defined here because the header only forward-declares the engine types, and unique_ptr needs
// them complete to delete them.
HostSession::~HostSession() = default;

void HostSession::configure(const Folders& folders) {
    if (engine_) {
        engine::log("host: folders and language handed over after the game started; ignored");
        return;
    }
    if (!folders.language.empty())
        folders_.language = folders.language;
    // No content folder: the content is packaged with the application, read through Java.
    folders_.contentDir =
        folders.contentDir.empty()
            ? engine::ContentLocation::javaReader("com/moonpetal/princess/ContentAssets")
            : folders.contentDir;
    if (!folders.dataDir.empty())
        folders_.dataDir = folders.dataDir;
}

void HostSession::useAudio(std::unique_ptr<engine::AudioBackend> audio) {
    if (engine_) {
        engine::log("host: a sound backend handed over after the game started; ignored");
        return;
    }
    audio_ = std::move(audio);
}

void HostSession::useRendererMaker(RendererMaker maker) {
    if (engine_) {
        engine::log("host: a renderer handed over after the game started; ignored");
        return;
    }
    if (maker)
        rendererMaker_ = std::move(maker);
}

bool HostSession::surfaceSizeTaken(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log("host: renderer initialisation with a %d x %d surface refused", width, height);
        return false;
    }
    if (width > kLargestSurfaceSide || height > kLargestSurfaceSide) {
        engine::log("host: renderer initialisation with a %d x %d surface refused: more than %d "
                    "pixels a side",
                    width, height, kLargestSurfaceSide);
        return false;
    }
    return true;
}

bool HostSession::makeEngine(int width, int height) {
    if (engine_)
        return true;
    if (!surfaceSizeTaken(width, height))
        return false;
    std::unique_ptr<engine::Renderer> renderer = rendererMaker_(width, height);
    if (!renderer) {
        engine::log("host: nothing can draw on a %d x %d surface; the game waits for one it can "
                    "draw on",
                    width, height);
        return false;
    }
    engine::Engine::Config config;
    config.contentDir = folders_.contentDir;
    config.writableDir = folders_.dataDir;
    config.language = folders_.language;
    config.renderSize = sizeOf(width, height);
    config.renderer = std::move(renderer);
    config.audio = std::move(audio_);
    config.seed = seed_;
    config.settingsBackend = settingsMaker_;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    view_ = sizeOf(width, height);
    if (engineMade_)
        engineMade_(*engine_);
    return true;
}

bool HostSession::rendererInit(int width, int height) {
    if (!surfaceSizeTaken(width, height))
        return false;
    if (!launched_) {
        if (!makeEngine(width, height))
            return false;
        launch(width, height);
    } else {
        surfaceAgain(width, height);
    }
    clock_.restart();
    return true;
}

void HostSession::launch(int width, int height) {
    launched_ = true;
    if (recorder_)
        recorder_->launched(view_, folders_.language);
    NativeEntry::rendererInit(width, height);
}

// A surface handed over again. A kept GL context keeps every texture: only the size can have
// changed (a rotation, a split screen). A new context has none of the game's GL objects: they are
// all made again, and the game hears it is back. Drawing without GL there is no context to tell
// by, and the surface counts as made again when its size is the same, as it always has.
void HostSession::surfaceAgain(int width, int height) {
    engine::Renderer& renderer = engine_->renderer();
    const engine::Renderer::ContextNow context = renderer.contextNow();
    const bool sameSize = sizeOf(width, height) == view_;
    const bool newContext = context == engine::Renderer::ContextNow::Replaced ||
                            (context == engine::Renderer::ContextNow::None && sameSize);
    if (!sameSize)
        resizeView(width, height);
    if (!newContext)
        return;
    if (!renderer.rebuild())
        engine::log("host: the renderer could not be rebuilt on the new GL context");
    NativeEntry::rendererInit(width, height);
}

// The game keeps its design resolution on any surface: it is stretched over the new size, and
// touches are taken in the new size's pixels from now on.
void HostSession::resizeView(int width, int height) {
    engine::log("host: the surface is now %d x %d (was %g x %g)", width, height, view_.width,
                view_.height);
    view_ = sizeOf(width, height);
    engine::Director& director = engine_->director();
    const engine::Size design = director.getWinSize();
    director.setFrameSize(view_);
    if (director.hasView())
        director.setDesignResolution(design, engine::Director::ResolutionPolicy::ExactFit);
    engine_->renderer().resizeOutput(width, height);
    if (recorder_)
        recorder_->viewResized(view_);
}

// The host's GL context when one is current, as on a device; without one (a test harness with no
// GL) the game still runs and draws off-screen.
std::unique_ptr<engine::Renderer> HostSession::rendererForTheSurface(int width, int height) {
    if (engine::isGlContextCurrent()) {
        if (auto gl = engine::Renderer::createForCurrentGlContext(width, height))
            return gl;
        engine::log("host: the GL context cannot be drawn into; drawing off-screen in software");
    } else {
        engine::log("host: no GL context is current; drawing off-screen in software");
    }
    return engine::PlatformDefaults::makeRenderer(width, height);
}

bool HostSession::ready(const char* what) const {
    if (launched_)
        return true;
    engine::log("%s: the game has not been launched yet; skipped", what);
    return false;
}

// Touches and the back key reach the engine once there is one: a device's comes with the launch,
// the simulator's before it, where its tests show scenes of their own.
bool HostSession::takesInput(const char* what) const {
    if (engine_)
        return true;
    engine::log("%s: the game has not been launched yet; skipped", what);
    return false;
}

// Before the launch the frames still pass (a script may wait before it launches), with nothing
// to run yet.
void HostSession::step(double seconds) {
    if (engine_)
        stepEngine(seconds);
}

double HostSession::renderFrame(double now) {
    if (!ready("frame"))
        return 0;
    engine::Director& director = engine_->director();
    double step = clock_.advance(now, director.getAnimationInterval());
    if (step > 0)
        stepEngine(step);
    // Every frame the host shows is drawn, also one too early to step and one in the background.
    director.drawScene(engine_->renderer());
    return step;
}

void HostSession::stepEngine(double seconds) {
    if (!recording()) {
        stepOneFrame(seconds);
        return;
    }
    // A recording is played back in whole frames of the animation interval, so while recording
    // the game steps in those too, as many as the time given holds (never more than a stall's
    // worth).
    const double interval = engine_->director().getAnimationInterval();
    if (!(interval > 0) || !std::isfinite(seconds) || seconds < 0)
        return;
    unrecordedTime_ = std::min(unrecordedTime_ + seconds, FrameClock::kLongestStep);
    while (unrecordedTime_ + kSameTime >= interval) {
        unrecordedTime_ = std::max(0.0, unrecordedTime_ - interval);
        stepOneFrame(interval);
    }
}

void HostSession::stepOneFrame(double seconds) {
    handOverHeldInputs();
    engine_->stepFrame(static_cast<float>(seconds));
    touchedThisFrame_ = false;
    if (recording())
        recorder_->frameStepped();
}

void HostSession::draw() {
    if (ready("frame"))
        engine_->director().drawScene(engine_->renderer());
}

bool HostSession::insideView(engine::Vec2 p) const {
    // The edges count as inside: on a view 480 wide, x = 480 is accepted.
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= view_.width &&
           p.y <= view_.height;
}

// Keeps the touches of an event that the game can take: a point outside the view (or not a
// number), a move or end of a finger that never went down, a begin of one already down are
// dropped. A finger that lifts outside the view (it slid off) still lifts, or it would stay down
// for ever and every later touch of its id would be refused. Each pointer costs the same whatever
// the event's size, and no more than kMostPointers are looked at.
HostSession::Accepted HostSession::acceptedTouches(TouchPhase phase, const std::vector<int>& ids,
                                                   const std::vector<engine::Vec2>& points) {
    Accepted accepted;
    if (ids.size() != points.size()) {
        engine::log("host: touches %s with %zu ids and %zu points; ignored", phaseName(phase),
                    ids.size(), points.size());
        return accepted;
    }
    size_t count = ids.size();
    if (count > kMostPointers) {
        engine::log("host: touches %s with %zu pointers; the %zu after the first %zu dropped",
                    phaseName(phase), count, count - kMostPointers, kMostPointers);
        count = kMostPointers;
    }
    const bool lifts = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    for (size_t i = 0; i < count; ++i) {
        const int id = ids[i];
        const engine::Vec2 p = points[i];
        const auto down = down_.find(id);
        const bool isDown = down != down_.end();
        if (phase == TouchPhase::Began && isDown) {
            engine::log("host: touch %d began again before it ended; ignored", id);
            continue;
        }
        if (phase != TouchPhase::Began && !isDown) {
            engine::log("host: touch %d %s but never began; ignored", id, phaseName(phase));
            continue;
        }
        if (!insideView(p)) {
            if (lifts) {
                engine::log("host: touch %d %s outside the %g x %g view; cancelled where it was",
                            id, phaseName(phase), view_.width, view_.height);
                accepted.liftedOutside.emplace_back(id, down->second);
                down_.erase(down);
                continue;
            }
            engine::log("host: touch %d %s outside the %g x %g view; ignored", id, phaseName(phase),
                        view_.width, view_.height);
            continue;
        }
        if (phase == TouchPhase::Began)
            down_.emplace(id, p);
        else if (lifts)
            down_.erase(down);
        else
            down->second = p;
        accepted.touches.emplace_back(id, p);
    }
    return accepted;
}

void HostSession::touches(TouchPhase phase, const std::vector<int>& ids,
                          const std::vector<engine::Vec2>& viewPoints) {
    if (!takesInput("touch"))
        return;
    Accepted accepted = acceptedTouches(phase, ids, viewPoints);
    take(phase, std::move(accepted.touches));
    take(TouchPhase::Cancelled, std::move(accepted.liftedOutside));
}

void HostSession::take(TouchPhase phase, Touches touches) {
    if (touches.empty())
        return;
    if (paused_) {
        // Nothing on screen to touch; a finger that went down meanwhile is not down for the game.
        engine::log("host: touches %s in the background; ignored", phaseName(phase));
        if (phase == TouchPhase::Began)
            for (const auto& touch : touches)
                down_.erase(touch.first);
        return;
    }
    HeldInput input{HeldInput::Kind::Touches};
    input.phase = phase;
    input.touches = std::move(touches);
    if (!holdForTheNextFrame(input))
        handOver(input);
}

void HostSession::backKey() {
    if (!takesInput("back"))
        return;
    if (paused_) {
        engine::log("host: the back key in the background; ignored");
        return;
    }
    HeldInput input{HeldInput::Kind::Back};
    if (!holdForTheNextFrame(input))
        deliverBackKey();
}

void HostSession::pause() {
    if (!ready("background") || paused_)
        return;
    paused_ = true;
    HeldInput input{HeldInput::Kind::Background};
    if (!holdForTheNextFrame(input))
        deliverBackground();
}

void HostSession::resume() {
    if (!ready("foreground") || !paused_)
        return;
    paused_ = false;
    // The time away is not game time.
    clock_.restart();
    HeldInput input{HeldInput::Kind::Foreground};
    if (!holdForTheNextFrame(input))
        deliverForeground();
}

bool HostSession::nativeMethod(const std::string& method, const std::string& argument) {
    if (!NativeEntry::hasNativeMethod(method))
        return false;
    if (!launched_) {
        // The Java side may call before its renderer has started the game; there is no game to
        // tell yet.
        engine::log("%s ignored: the game has not started", method.c_str());
        return true;
    }
    HeldInput input{HeldInput::Kind::NativeMethod};
    input.method = method;
    input.argument = argument;
    if (!holdForTheNextFrame(input))
        deliverNativeMethod(method, argument);
    return true;
}

// Only while recording: after a touch, everything waits for the next frame, in order.
bool HostSession::holdForTheNextFrame(HeldInput input) {
    if (!recording() || (!touchedThisFrame_ && held_.empty()))
        return false;
    if (!held_.empty() && input.kind == HeldInput::Kind::Touches &&
        input.phase == TouchPhase::Moved) {
        HeldInput& last = held_.back();
        const bool sameFingers =
            last.kind == HeldInput::Kind::Touches && last.phase == TouchPhase::Moved &&
            last.touches.size() == input.touches.size() &&
            std::equal(last.touches.begin(), last.touches.end(), input.touches.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        if (sameFingers) {
            last.touches = std::move(input.touches);
            return true;
        }
    }
    held_.push_back(std::move(input));
    return true;
}

// Held inputs go to the game at the start of a frame, up to and with the first touch.
void HostSession::handOverHeldInputs() {
    while (!held_.empty() && !touchedThisFrame_) {
        HeldInput input = std::move(held_.front());
        held_.pop_front();
        handOver(input);
    }
}

void HostSession::handOver(const HeldInput& input) {
    switch (input.kind) {
    case HeldInput::Kind::Touches:
        deliverTouches(input.phase, input.touches);
        break;
    case HeldInput::Kind::Back:
        deliverBackKey();
        break;
    case HeldInput::Kind::Background:
        deliverBackground();
        break;
    case HeldInput::Kind::Foreground:
        deliverForeground();
        break;
    case HeldInput::Kind::NativeMethod:
        deliverNativeMethod(input.method, input.argument);
        break;
    }
}

void HostSession::deliverTouches(TouchPhase phase, const Touches& touches) {
    touchedThisFrame_ = true;
    if (recording()) {
        Touches design;
        design.reserve(touches.size());
        for (const auto& [id, point] : touches)
            design.emplace_back(id, engine_->director().convertToGL(point));
        recorder_->touched(phase, design);
    }
    engine::TouchDispatcher& dispatcher = engine_->touches();
    switch (phase) {
    case TouchPhase::Began:
        dispatcher.touchesBegan(touches);
        break;
    case TouchPhase::Moved:
        dispatcher.touchesMoved(touches);
        break;
    case TouchPhase::Ended:
        dispatcher.touchesEnded(touches);
        break;
    case TouchPhase::Cancelled:
        dispatcher.touchesCancelled(touches);
        break;
    }
}

void HostSession::deliverBackKey() {
    if (recording())
        recorder_->backKey();
    engine_->touches().backKey();
}

void HostSession::deliverBackground() {
    if (recorder_)
        recorder_->background();
    engine_->enterBackground();
    if (reportBackground_)
        engine::log("host: to the background: animation stopped, music paused");
}

void HostSession::deliverForeground() {
    if (recorder_)
        recorder_->foreground();
    engine_->enterForeground();
    if (reportBackground_)
        engine::log("host: back from the background: animation and music go on");
}

void HostSession::deliverNativeMethod(const std::string& method, const std::string& argument) {
    if (recorder_)
        recorder_->nativeMethod(method, argument);
    NativeEntry::callByName(method, argument);
}
