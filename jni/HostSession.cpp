#include "HostSession.h"

#include "NativeEntry.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/CurrentGlContext.h"

#include <cmath>
#include <cstdlib>

namespace {

std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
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

} // namespace

HostSession::HostSession() {
    folders_.language = environmentOr("PRINCESS_LANG", "en");
    folders_.contentDir = environmentOr("PRINCESS_CONTENT_DIR", PRINCESS_DEFAULT_CONTENT_DIR);
    folders_.dataDir = environmentOr("PRINCESS_DATA_DIR", "princess-data");
}

HostSession::~HostSession() = default;

void HostSession::configure(const Folders& folders) {
    if (engine_) {
        engine::log("host: folders and language handed over after the game started; ignored");
        return;
    }
    if (!folders.language.empty())
        folders_.language = folders.language;
    // No content folder: the content is packaged with the application, read through Java.
    folders_.contentDir = folders.contentDir.empty()
                              ? engine::Files::javaContent("com/moonpetal/princess/ContentAssets")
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

bool HostSession::rendererInit(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log("host: renderer initialisation with a %d x %d surface refused", width, height);
        return false;
    }
    if (!engine_) {
        engine::Engine::Config config;
        config.contentDir = folders_.contentDir;
        config.writableDir = folders_.dataDir;
        config.language = folders_.language;
        config.renderSize = engine::Size(float(width), float(height));
        config.renderer = rendererForTheSurface(width, height);
        config.audio = std::move(audio_);
        config.seed = seed_;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        view_ = engine::Size(float(width), float(height));
        if (engineMade_)
            engineMade_(*engine_);
    } else if (!engine_->renderer().rebuild()) {
        engine::log("host: the renderer could not be rebuilt on the new GL context");
    }
    clock_.restart();
    NativeEntry::rendererInit(width, height);
    return true;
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
    return nullptr;
}

bool HostSession::ready(const char* what) const {
    if (engine_)
        return true;
    engine::log("host: %s before the renderer started the game; ignored", what);
    return false;
}

double HostSession::renderFrame(double now) {
    if (!ready("a frame"))
        return 0;
    engine::Director& director = engine_->director();
    double step = clock_.advance(now, director.getAnimationInterval());
    if (step > 0)
        engine_->stepFrame(float(step));
    // Every frame the host shows is drawn, also one too early to step and one in the background.
    director.drawScene(engine_->renderer());
    return step;
}

bool HostSession::insideView(engine::Vec2 p) const {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= view_.width &&
           p.y <= view_.height;
}

// Keeps the touches of an event that the game can take: a point outside the view (or not a
// number), a move or end of a finger that never went down, a begin of one already down.
std::vector<std::pair<int, engine::Vec2>>
HostSession::acceptedTouches(TouchPhase phase, const std::vector<int>& ids,
                             const std::vector<engine::Vec2>& points) {
    std::vector<std::pair<int, engine::Vec2>> accepted;
    if (ids.size() != points.size()) {
        engine::log("host: touches %s with %zu ids and %zu points; ignored", phaseName(phase),
                    ids.size(), points.size());
        return accepted;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const engine::Vec2 p = points[i];
        const bool isDown = down_.count(id) != 0;
        if (!insideView(p)) {
            engine::log("host: touch %d %s outside the %g x %g view; ignored", id, phaseName(phase),
                        view_.width, view_.height);
            continue;
        }
        if (phase == TouchPhase::Began && isDown) {
            engine::log("host: touch %d began again before it ended; ignored", id);
            continue;
        }
        if (phase != TouchPhase::Began && !isDown) {
            engine::log("host: touch %d %s but never began; ignored", id, phaseName(phase));
            continue;
        }
        accepted.emplace_back(id, p);
    }
    return accepted;
}

void HostSession::touches(TouchPhase phase, const std::vector<int>& ids,
                          const std::vector<engine::Vec2>& viewPoints) {
    if (!ready("a touch"))
        return;
    auto accepted = acceptedTouches(phase, ids, viewPoints);
    if (accepted.empty())
        return;
    if (paused_) {
        // Nothing on screen to touch; a finger lifted meanwhile is no longer down.
        engine::log("host: touches %s in the background; ignored", phaseName(phase));
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (const auto& accepted_touch : accepted)
                down_.erase(accepted_touch.first);
        return;
    }
    for (const auto& [id, point] : accepted) {
        if (phase == TouchPhase::Began)
            down_.insert(id);
        else if (phase != TouchPhase::Moved)
            down_.erase(id);
    }
    engine::TouchDispatcher& dispatcher = engine_->touches();
    switch (phase) {
    case TouchPhase::Began:
        dispatcher.touchesBegan(accepted);
        break;
    case TouchPhase::Moved:
        dispatcher.touchesMoved(accepted);
        break;
    case TouchPhase::Ended:
        dispatcher.touchesEnded(accepted);
        break;
    case TouchPhase::Cancelled:
        dispatcher.touchesCancelled(accepted);
        break;
    }
}

void HostSession::backKey() {
    if (!ready("the back key"))
        return;
    if (paused_) {
        engine::log("host: the back key in the background; ignored");
        return;
    }
    engine_->touches().backKey();
}

void HostSession::pause() {
    if (!ready("going to the background") || paused_)
        return;
    paused_ = true;
    engine_->enterBackground();
    engine::log("host: to the background: animation stopped, music paused");
}

void HostSession::resume() {
    if (!ready("coming back") || !paused_)
        return;
    paused_ = false;
    // The time away is not game time.
    clock_.restart();
    engine_->enterForeground();
    engine::log("host: back from the background: animation and music go on");
}
