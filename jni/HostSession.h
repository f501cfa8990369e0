#pragma once

#include "FrameClock.h"

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioBackend;
class Engine;
class Renderer;
class SettingsBackend;
} // namespace engine

class PlayRecorder;

// The game as a host drives it, one per process, whoever the host is: an Android application
// through the JNI library, the web page, the desktop window or the simulator's scripts. It takes
// what the host hands over before the first renderer initialisation (the device language, the
// content and the writable folder, what plays the sound and what draws), makes the engine, the
// renderer's initialisations, the frames on the host's clock, touches, the back key, the Java
// side's native methods, and the application going to the background and coming back.
// Everything the host sends is checked here, the same way for every host: a call the game
// cannot take is logged and dropped, never a crash.
class HostSession {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    struct Folders {
        std::string language;   // two-letter device language
        std::string contentDir; // where the game's pictures, particles and sounds are
        std::string dataDir;    // the writable folder (settings, the shared picture)
    };
    // What draws into a surface of this size; null when nothing can.
    using RendererMaker = std::function<std::unique_ptr<engine::Renderer>(int width, int height)>;
    // Makes the settings store's backend for the writable folder; null: the platform's own.
    using SettingsMaker =
        std::function<std::unique_ptr<engine::SettingsBackend>(const std::string& writableDir)>;

    // A hand has ten fingers; no screen reports more than a few dozen. The rest of an event
    // beyond this is dropped, so a host's storm of pointers costs no more than this.
    static constexpr size_t kMostPointers = 64;
    // The largest surface side taken, the simulator's largest frame: beyond it a surface's
    // pixels would not fit in memory (or in an int).
    static constexpr int kLargestSurfaceSide = 16384;

    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Before the first renderer initialisation; later calls are logged and ignored (the engine
    // already reads its files from the folders it started with). Empty values keep what the
    // environment says (the simulator's and tests' way in).
    void configure(const Folders& folders);
    // What plays the sound, handed over before the engine is made (the default records what
    // would play and plays nothing).
    void useAudio(std::unique_ptr<engine::AudioBackend> audio);
    // What draws, handed over before the engine is made: a front end with its own output (the
    // simulator's off-screen picture, the desktop window). Without one the surface gets the GL
    // renderer of the current context, or software drawing off-screen when there is none.
    void useRendererMaker(RendererMaker maker);
    // The seed of the game's random draws, before the engine is made.
    void useSeed(uint32_t seed) { seed_ = seed; }
    // Where the settings are kept, before the engine is made (the simulator's choice of store).
    void useSettingsBackend(SettingsMaker maker) { settingsMaker_ = std::move(maker); }
    // Called with the new engine before the game launches on it, so a front end can follow its
    // events from the first one (the page's trace).
    void onEngineMade(std::function<void(engine::Engine&)> hook) { engineMade_ = std::move(hook); }
    // The lines saying that the game went to the background and came back; a front end whose
    // trace shows that by the music pausing and resuming turns them off.
    void reportBackgroundChanges(bool on) { reportBackground_ = on; }
    // Everything the player does from now on is also told to this recorder (not owned; null:
    // none). While it records, the game plays as a script plays it, so the recording plays again
    // frame for frame: time goes in whole frames of the animation interval, and the game takes
    // at most one touch a frame (what comes after a touch in the same frame waits for the next,
    // moves of the same fingers merged into the last).
    void recordInto(PlayRecorder* recorder) { recorder_ = recorder; }
    // True while inputs wait for a frame to be handed to the game.
    bool holdsInput() const { return !held_.empty(); }

    // Makes the engine on a surface of this size before the game launches, for a front end that
    // follows the engine from before the launch (the simulator). False with a log line when the
    // size is refused or nothing can draw; the first renderer initialisation does it otherwise.
    bool makeEngine(int width, int height);
    // The surface exists (again) with this size in pixels. The first good call makes the engine
    // and launches the game; a later one keeps the game: with the same GL context it resizes the
    // view, with a new one it makes every GL object again and tells the game it is back. A size
    // of zero or less, or more than kLargestSurfaceSide, is refused, and so is a surface nothing
    // can draw on: until a good call the game does not start and every other call is dropped.
    bool rendererInit(int width, int height);
    // One frame of the given length, measured by the front end's own clock (the simulator's and
    // the page's lockstep 1/60 s, the desktop window's pacer). Drawn only where the engine
    // draws every frame.
    void step(double seconds);
    // One frame at the host's time now (seconds, monotonic): steps the game by the real time
    // since the previous step (see FrameClock) and draws. Returns the seconds stepped.
    double renderFrame(double now);
    // Draws the running scene without stepping (the page in lockstep).
    void draw();
    // One touch event of the host's view: ids and view coordinates in pixels, one entry each.
    void touches(TouchPhase phase, const std::vector<int>& ids,
                 const std::vector<engine::Vec2>& viewPoints);
    void backKey();
    void pause();
    void resume();
    // The Java side calls one of its native methods by name (ScaleMyView takes its text, the
    // others none). False for a name the Java side has no native method of; a known method
    // before the game started is dropped with a log line.
    bool nativeMethod(const std::string& method, const std::string& argument);

    // The game was launched by a renderer initialisation.
    bool started() const { return launched_; }
    bool paused() const { return paused_; }
    // The engine once made: at the launch, or before it for a front end that asked.
    engine::Engine* engine() const { return engine_.get(); }
    engine::Size viewSize() const { return view_; }
    // Touch ids that began and have not ended.
    size_t fingersDown() const { return down_.size(); }

private:
    using Touches = std::vector<std::pair<int, engine::Vec2>>;
    // An input taken but not yet handed to the game.
    struct HeldInput {
        enum class Kind { Touches, Back, Background, Foreground, NativeMethod };
        explicit HeldInput(Kind k) : kind(k) {}
        Kind kind;
        TouchPhase phase = TouchPhase::Began;
        Touches touches;
        std::string method, argument;
    };

    static std::unique_ptr<engine::Renderer> rendererForTheSurface(int width, int height);
    static bool surfaceSizeTaken(int width, int height);
    void launch(int width, int height);
    void surfaceAgain(int width, int height);
    void resizeView(int width, int height);
    bool ready(const char* what) const;
    bool takesInput(const char* what) const;
    bool recording() const { return recorder_ && launched_; }
    bool insideView(engine::Vec2 p) const;
    // What of one event the game takes: the touches in the event's phase, and fingers that
    // lifted outside the view, which end as cancelled where they were last.
    struct Accepted {
        Touches touches;
        Touches liftedOutside;
    };
    Accepted acceptedTouches(TouchPhase phase, const std::vector<int>& ids,
                             const std::vector<engine::Vec2>& points);
    void take(TouchPhase phase, Touches touches);
    bool holdForTheNextFrame(HeldInput input);
    void handOver(const HeldInput& input);
    void handOverHeldInputs();
    void deliverTouches(TouchPhase phase, const Touches& touches);
    void deliverBackKey();
    void deliverBackground();
    void deliverForeground();
    void deliverNativeMethod(const std::string& method, const std::string& argument);
    void stepEngine(double seconds);
    void stepOneFrame(double seconds);

    Folders folders_;
    std::function<void(engine::Engine&)> engineMade_;
    std::unique_ptr<engine::AudioBackend> audio_;
    RendererMaker rendererMaker_;
    SettingsMaker settingsMaker_;
    uint32_t seed_ = 1;
    std::unique_ptr<engine::Engine> engine_;
    FrameClock clock_;
    engine::Size view_;
    std::unordered_map<int, engine::Vec2> down_; // fingers down, where each was last
    bool launched_ = false;
    bool paused_ = false;
    bool reportBackground_ = true;
    PlayRecorder* recorder_ = nullptr;
    std::deque<HeldInput> held_;
    bool touchedThisFrame_ = false;
    double unrecordedTime_ = 0; // a recording's time not yet stepped as a whole frame
    // Frame lengths that differ by less than this are the same length.
    static constexpr double kSameTime = 1e-9;
};
