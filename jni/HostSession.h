#pragma once

#include "FrameClock.h"

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class AudioBackend;
class Engine;
class Renderer;
} // namespace engine

// The game as an Android host drives it, one per process: what the host hands over before the
// first renderer initialisation (the device language, the content and the writable folder), the
// renderer's initialisations, the frames in real time, touches, the back key, and the
// application going to the background and coming back. Everything the host sends is checked
// here: a call the game cannot take is logged and dropped, never a crash.
class HostSession {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    struct Folders {
        std::string language;   // two-letter device language
        std::string contentDir; // where the game's pictures, particles and sounds are
        std::string dataDir;    // the writable folder (settings, the shared picture)
    };

    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Before the first renderer initialisation; later calls are logged and ignored (the engine
    // already reads its files from the folders it started with). Empty values keep what the
    // environment says (the simulator's and tests' way in).
    void configure(const Folders& folders);
    // The surface exists (again) with this size in pixels. The first call makes the engine and
    // launches the game; a later one keeps the game as it is. A size of zero or less is refused.
    bool rendererInit(int width, int height);
    // One frame at the host's time now (seconds, monotonic): steps the game by the real time
    // since the previous step (see FrameClock) and draws. Returns the seconds stepped.
    double renderFrame(double now);
    // One touch event of the host's view: ids and view coordinates in pixels, one entry each.
    void touches(TouchPhase phase, const std::vector<int>& ids,
                 const std::vector<engine::Vec2>& viewPoints);
    void backKey();
    void pause();
    void resume();

    // What plays the sound, handed over before the first renderer initialisation (the default
    // records what would play and plays nothing).
    void useAudio(std::unique_ptr<engine::AudioBackend> audio);
    // The seed of the game's random draws, before the first renderer initialisation.
    void useSeed(uint32_t seed) { seed_ = seed; }
    // Called with the new engine before the game launches on it, so a front end can follow its
    // events from the first one (the page's trace).
    void onEngineMade(std::function<void(engine::Engine&)> hook) { engineMade_ = std::move(hook); }

    bool started() const { return engine_ != nullptr; }
    bool paused() const { return paused_; }
    engine::Engine* engine() const { return engine_.get(); }
    engine::Size viewSize() const { return view_; }

private:
    static std::unique_ptr<engine::Renderer> rendererForTheSurface(int width, int height);
    bool ready(const char* what) const;
    bool insideView(engine::Vec2 p) const;
    std::vector<std::pair<int, engine::Vec2>>
    acceptedTouches(TouchPhase phase, const std::vector<int>& ids,
                    const std::vector<engine::Vec2>& points);

    Folders folders_;
    std::function<void(engine::Engine&)> engineMade_;
    std::unique_ptr<engine::AudioBackend> audio_;
    uint32_t seed_ = 1;
    std::unique_ptr<engine::Engine> engine_;
    FrameClock clock_;
    engine::Size view_;
    std::set<int> down_; // touch ids that began and have not ended
    bool paused_ = false;
};
