#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class ActionManager;
class Application;
class AudioBackend;
class AudioEngine;
class Director;
class EventStream;
class Files;
class JavaBridge;
class MessageBox;
class NotificationCenter;
class Random;
class Renderer;
class Scheduler;
class SettingsBackend;
class SettingsStore;
class TextureCache;
class TouchDispatcher;

// Everything the game stands on, owned in one place. A front end (simulator, desktop player, the
// Java side's library) makes one Engine; while it lives it is the current one, which is how nodes
// and the game reach the director, caches and services. Destroying it releases every scene,
// texture and file it holds.
class Engine {
public:
    struct Config {
        std::string contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
        std::string writableDir = "princess-data";
        std::string language = "en"; // the device's two-letter language code
        uint32_t seed = 1;
        // Off-screen software rendering of this size in pixels (0 x 0: the frame size).
        Size renderSize;
        // Null: the silent, recording backend.
        std::unique_ptr<AudioBackend> audio;
        // When set, the engine draws into a window instead (desktop player).
        std::unique_ptr<Renderer> renderer;
        // Where the settings are kept, given the writable directory. Null: this platform's own.
        std::function<std::unique_ptr<SettingsBackend>(const std::string&)> settingsBackend;
    };

    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is alive now; aborts when there is none.
    static Engine& current();
    static bool exists();

    EventStream& events() { return *events_; }
    Files& files() { return *files_; }
    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touches() { return *touches_; }
    TextureCache& textureCache() { return *textures_; }
    Renderer& renderer() { return *renderer_; }
    AudioEngine& audio() { return *audio_; }
    SettingsStore& settings() { return *settings_; }
    JavaBridge& java() { return *java_; }
    MessageBox& messageBox() { return *messageBox_; }
    NotificationCenter& notifications() { return *notifications_; }
    Random& random() { return *random_; }
    const std::string& deviceLanguage() const { return language_; }

    // The game's delegate, kept for the life of the engine. run() calls its launch.
    void setApplication(std::unique_ptr<Application> app);
    Application* application() const { return app_.get(); }
    bool runApplication();
    // The application goes to the background / comes back: the game's delegate is told, and in
    // between the touch dispatcher drops touches and the back key.
    void enterBackground();
    void enterForeground();

    // One frame of the main loop: a share of the pictures waiting to be decoded ahead, actions,
    // timers, scene switch, then drawing when drawing
    // every frame is on (the desktop window). Headless front ends draw only when they need a
    // picture (Director::drawScene), which keeps long simulations cheap.
    void stepFrame(float dt);
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

private:
    std::string language_;
    std::unique_ptr<EventStream> events_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<JavaBridge> java_;
    std::unique_ptr<MessageBox> messageBox_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<Application> app_;
    bool drawEveryFrame_ = false;
    // Set while the engine takes its services down: exists() already answers false, so nodes
    // released by then no longer unregister from services that are going away.
    bool releasingServices_ = false;
};

} // namespace engine
