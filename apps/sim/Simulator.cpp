#include "Simulator.h"

#include "EchoText.h"
#include "FrameStepper.h"
#include "NumberText.h"
#include "SceneTree.h"
#include "ScopedEnvironment.h"
#include "Snapshot.h"

#include "HostSession.h"
#include "NativeEntry.h"
#include "launch/SharedState.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/app/PlatformDefaults.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSettingsBackend.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr float kDesignWidth = 768, kDesignHeight = 1024;
static_assert(NumberText::kMaxFrameSide == HostSession::kLargestSurfaceSide,
              "every frame the simulator takes is a surface a device's session takes");
constexpr int kFingerId = 0;

// The window's renderer when a front end has one, else the platform's own off-screen drawing.
HostSession::RendererMaker rendererOf(SimBackends& backends) {
    auto given = std::make_shared<std::unique_ptr<engine::Renderer>>(std::move(backends.renderer));
    return [given](int width, int height) {
        if (*given)
            return std::move(*given);
        return engine::PlatformDefaults::makeRenderer(width, height);
    };
}

// The settings store the options ask for: the platform's own, or our own file format.
HostSession::SettingsMaker settingsOf(const SimOptions& options) {
    if (options.settingsFile != SimOptions::SettingsFile::OwnFormat)
        return nullptr;
    return [](const std::string& dir) -> std::unique_ptr<engine::SettingsBackend> {
        std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
        return std::make_unique<engine::FileSettingsBackend>(
            folder + engine::FileSettingsBackend::kFileName);
    };
}

} // namespace

Simulator::Simulator(SimOptions options) : Simulator(std::move(options), SimBackends{}) {}

Simulator::Simulator(SimOptions options, SimBackends backends) : options_(std::move(options)) {
    // A new process: the game's variables start afresh.
    SharedState::resetToProcessStart();
    if (options_.quiet)
        quiet_ = std::make_unique<ScopedEnvironment>("PRINCESS_QUIET", "1");
    session_ = std::make_unique<HostSession>();
    session_->configure({options_.language, options_.contentDir, options_.dataDir});
    if (backends.audio)
        session_->useAudio(std::move(backends.audio));
    session_->useRendererMaker(rendererOf(backends));
    session_->useSettingsBackend(settingsOf(options_));
    session_->useSeed(options_.seed);
    // The trace shows the background by the music pausing and resuming.
    session_->reportBackgroundChanges(false);
    if (!session_->makeEngine(options_.frameWidth, options_.frameHeight))
        throw std::invalid_argument("the simulator cannot draw a " +
                                    std::to_string(options_.frameWidth) + " x " +
                                    std::to_string(options_.frameHeight) + " frame");
    engine::EventStream& events = engine().events();
    events.setRecording(options_.recordEvents);
    // Simulated time is whole frames of exactly 1/60 s, never a sum of rounded steps.
    engine::Director& director = engine().director();
    events.setClock([&director]() {
        long frame = director.getTotalFrames();
        return std::make_pair(static_cast<double>(frame) * kFrameSeconds, frame);
    });
}

// The session and its engine go first (the engine releases every scene, texture and file), then
// the quieting. What it still reports while it shuts down happens at the last frame: its
// director may be gone.
Simulator::~Simulator() {
    const long last = engine().director().getTotalFrames();
    engine().events().setClock(
        [last]() { return std::make_pair(static_cast<double>(last) * kFrameSeconds, last); });
    session_.reset();
}

engine::Engine& Simulator::engine() {
    return *session_->engine();
}

void Simulator::launch() {
    NativeEntry::onLoad(nullptr);
    session_->rendererInit(options_.frameWidth, options_.frameHeight);
}

void Simulator::stepOneFrame() {
    if (stopped_)
        return;
    const float dt = static_cast<float>(kFrameSeconds);
    if (stepper_) {
        if (!stepper_->stepFrame(engine(), dt))
            stopped_ = true;
        return;
    }
    session_->step(dt);
}

// Tests stopped_ before each frame, so a long run ends at the frame where the stepper asked to
// stop. A count of zero or less runs nothing.
void Simulator::frames(int n) {
    for (int i = 0; i < n && !stopped_; ++i)
        stepOneFrame();
}

// Half a second is 30 frames. Short waits round to the nearest frame: 0.01 s is 0.6 of a frame and
// runs one, 0.008 s is 0.48 and runs none. Negative values and NaN fail the test and run nothing.
void Simulator::wait(double seconds) {
    if (seconds > 0)
        frames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

// Scales each axis on its own and flips y, since design units count up from the bottom and view
// pixels down from the top. On a 540x960 frame, design (384, 256) gives x = 384 * 540 / 768 = 270
// and y = 960 - 256 * 960 / 1024 = 720.
engine::Vec2 Simulator::toView(engine::Vec2 design) const {
    const float w = static_cast<float>(options_.frameWidth);
    const float h = static_cast<float>(options_.frameHeight);
    return engine::Vec2(design.x * w / kDesignWidth, h - design.y * h / kDesignHeight);
}

void Simulator::touch(HostSession::TouchPhase phase, engine::Vec2 design) {
    if (stopped_)
        return;
    session_->touches(phase, {kFingerId}, {toView(design)});
    stepOneFrame();
}

void Simulator::down(engine::Vec2 p) {
    touch(HostSession::TouchPhase::Began, p);
}
void Simulator::move(engine::Vec2 p) {
    touch(HostSession::TouchPhase::Moved, p);
}
void Simulator::up(engine::Vec2 p) {
    touch(HostSession::TouchPhase::Ended, p);
}
void Simulator::cancel(engine::Vec2 p) {
    touch(HostSession::TouchPhase::Cancelled, p);
}

// Takes two frames, one for each touch. If the stepper stops during the first, the up is not
// delivered.
void Simulator::tap(engine::Vec2 p) {
    down(p);
    up(p);
}

void Simulator::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    // At least one move is made, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    down(from);
    // Counts from 1 because down has already touched the start. From x 100 to x 200 in 4 steps,
    // the moves go to 125, 150, 175 and 200, and the finger is then lifted at the end point. The
    // whole drag takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    up(to);
}

void Simulator::back() {
    if (!stopped_)
        session_->backKey();
}

void Simulator::background() {
    session_->pause();
}

void Simulator::foreground() {
    session_->resume();
}

bool Simulator::java(const std::string& method, const std::string& arg) {
    if (session_->nativeMethod(method, arg))
        return true;
    engine::log("java: the Java side has no native method '%s' to call; skipped",
                EchoText::excerpt(method).c_str());
    return false;
}

engine::Json Simulator::dump() {
    engine::Json fields = Snapshot::take(engine());
    engine().events().emit("dump", fields);
    return fields;
}

namespace {

// A screenshot goes to a new path or replaces a picture file. Anything else there (a link, a
// pipe, a device, a folder) is somebody's and stays as it is.
bool isPlaceForAScreenshot(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link to a regular file is seen as a link and refused. Only
    // ENOENT counts as a new path; another failure, such as a folder that may not be searched, is
    // a refusal.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

} // namespace

// The frame is read before it is presented: a window's back buffer holds nothing defined once
// it has been shown, and off screen presenting changes nothing.
bool Simulator::screenshot(const std::string& path) {
    if (!isPlaceForAScreenshot(path)) {
        engine::log("screenshot: \"%s\" is not a regular file or a new path; nothing written",
                    EchoText::excerpt(path).c_str());
        return false;
    }
    engine::Renderer& renderer = engine().renderer();
    engine::Director& director = engine().director();
    renderer.setDesignSize(director.getWinSize());
    renderer.beginFrame(engine::Color4B{0, 0, 0, 255});
    if (engine::Scene* scene = director.getRunningScene())
        scene->visit(renderer, renderer.pixelsFromDesign());
    bool saved = renderer.saveScreenshot(path);
    renderer.present();
    return saved;
}

engine::Node* Simulator::find(const std::string& name) const {
    return SceneTree::findByName(SceneTree::shownScene(session_->engine()->director()), name);
}

// Gives the centre as it is at this frame; a node that moves has to be looked up again. When there
// is no such node, out is left unchanged.
bool Simulator::centreOf(const std::string& name, engine::Vec2& out) const {
    engine::Node* node = find(name);
    if (!node)
        return false;
    out = node->worldBoundingBox().center();
    return true;
}

std::string Simulator::sceneName() const {
    return SceneTree::layerClassName(SceneTree::shownScene(session_->engine()->director()));
}

const std::vector<engine::Event>& Simulator::events() const {
    return session_->engine()->events().events();
}
