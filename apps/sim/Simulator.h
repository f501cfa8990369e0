#pragma once

#include "HostSession.h"

#include "engine/base/EventStream.h"
#include "engine/base/Geometry.h"
#include "engine/base/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrameStepper;
class ScopedEnvironment;

namespace engine {
class AudioBackend;
class Engine;
class Node;
class Renderer;
} // namespace engine

struct SimOptions {
    std::string contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
    std::string dataDir = "princess-data";
    int frameWidth = 768, frameHeight = 1024;
    std::string language = "en";
    uint32_t seed = 1;
    // Keeps the engine's log lines off stderr (tests); they still reach the event stream.
    bool quiet = false;
    // Keeps every event in memory for events() (tests). princess-sim only streams them, so its
    // memory stays flat over long scripts.
    bool recordEvents = true;
    // Where the settings are kept: SQLite's file, or the file of our own format that builds
    // without SQLite use.
    enum class SettingsFile { Sqlite, OwnFormat };
    SettingsFile settingsFile = SettingsFile::Sqlite;
};

// What a front end with a window puts in place of the headless parts.
struct SimBackends {
    std::unique_ptr<engine::AudioBackend> audio; // null: silent, recording what would play
    std::unique_ptr<engine::Renderer> renderer;  // null: off-screen at the frame size
};

// The game without a window on a fixed 1/60 s clock, driven through the same host session as a
// device's: every touch, key and native method passes the checks a device's does. Making a
// Simulator is starting a new process: the game's shared variables go back to their start
// values. Coordinates are design units (origin bottom-left); they are turned into view pixels for
// the frame size, so the game's own conversion is exercised.
class Simulator {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Simulator(SimOptions options);
    Simulator(SimOptions options, SimBackends backends);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Who runs each frame; null (the default) steps the engine headless. Not owned.
    void setFrameStepper(FrameStepper* stepper) { stepper_ = stepper; }
    // True once the frame stepper asked to stop; frames() then runs nothing.
    bool stopped() const { return stopped_; }

    // Library load hook, then renderer native initialisation with the frame size.
    void launch();
    void frames(int n);
    // Seconds rounded to whole frames.
    void wait(double seconds);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    // The finger is taken away without lifting it (the system took the touch).
    void cancel(engine::Vec2 p);
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10);
    void back();
    void background();
    void foreground();
    // The Java side calls a native method: ScaleMyView (with its text), saveShareCallback,
    // isAdColonyAdAvailable, AdColonyVideoShown. False for an unknown name.
    bool java(const std::string& method, const std::string& arg = "");
    // Emits and returns a snapshot: scene, globals, settings, nodes.
    engine::Json dump();
    // Draws the current frame into a PNG; false with a log line on failure.
    bool screenshot(const std::string& path);

    // The first node of that name in the running scene, in drawing order; null when none.
    engine::Node* find(const std::string& name) const;
    // Centre of a node's world bounding box (the @NAME of scripts). False when there is none.
    bool centreOf(const std::string& name, engine::Vec2& out) const;
    // Class name of the running scene's layer, empty before the first scene.
    std::string sceneName() const;

    engine::Engine& engine();
    HostSession& session() { return *session_; }
    // Every event so far (empty when recording is off).
    const std::vector<engine::Event>& events() const;
    const SimOptions& options() const { return options_; }

    // Design units to view pixels (origin top-left) for the frame size.
    engine::Vec2 toView(engine::Vec2 design) const;

private:
    void touch(HostSession::TouchPhase phase, engine::Vec2 design);
    void stepOneFrame();

    SimOptions options_;
    // Declared before the session so the engine's last log lines are still quieted.
    std::unique_ptr<ScopedEnvironment> quiet_;
    std::unique_ptr<HostSession> session_;
    FrameStepper* stepper_ = nullptr;
    bool stopped_ = false;
};
