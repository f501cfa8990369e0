#include "engine/app/Engine.h"
#include "engine/app/ContentLocation.h"
#include "engine/base/ContentSource.h"

#include "engine/app/NotificationCenter.h"
#include "engine/app/PlatformDefaults.h"

#include "engine/action/ActionManager.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/schedule/Scheduler.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The one engine alive: how nodes and the game reach the director and services.
Engine* currentEngine = nullptr;

// Used as a pair when the config gives no usable size; the same size the director's frame starts
// with.
constexpr int kDefaultRenderWidth = 768;
constexpr int kDefaultRenderHeight = 1024;

// Ends the process through abort(), so no destructors run and callers need no path for carrying
// on.
[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "engine: %s\n", message);
    std::abort();
}

} // namespace

Engine::Engine(Config config) : language_(std::move(config.language)) {
    if (currentEngine)
        fail("a second Engine was made while one is alive");
    currentEngine = this;
    PlatformDefaults::startLibraries();

    events_ = std::make_unique<EventStream>();
    reportLogLinesTo(events_.get());
    files_ = std::make_unique<Files>(ContentLocation::open(config.contentDir), config.writableDir);
    if (!Files::makeDirectories(files_->writablePath()))
        std::fprintf(stderr, "engine: cannot create the writable directory %s\n",
                     files_->writablePath().c_str());
    random_ = std::make_unique<Random>(config.seed);
    actions_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    touches_ = std::make_unique<TouchDispatcher>();
    if (config.renderer) {
        renderer_ = std::move(config.renderer);
    } else {
        bool sized = config.renderSize.width > 0 && config.renderSize.height > 0;
        renderer_ = PlatformDefaults::makeRenderer(
            sized ? static_cast<int>(config.renderSize.width) : kDefaultRenderWidth,
            sized ? static_cast<int>(config.renderSize.height) : kDefaultRenderHeight);
    }
    if (!renderer_)
        fail("no renderer could be made");
    textures_ = std::make_unique<TextureCache>(*files_, *renderer_);
    std::unique_ptr<AudioBackend> audio = std::move(config.audio);
    if (!audio)
        audio = std::make_unique<SilentAudioBackend>();
    audio_ = std::make_unique<AudioEngine>(*files_, *events_, std::move(audio));
    if (config.settingsBackend)
        settings_ = std::make_unique<SettingsStore>(config.settingsBackend(files_->writablePath()),
                                                    *events_);
    else
        settings_ = std::make_unique<SettingsStore>(files_->writablePath(), *events_);
    java_ = std::make_unique<JavaBridge>(*events_);
    messageBox_ = std::make_unique<MessageBox>(*events_);
    notifications_ = std::make_unique<NotificationCenter>();
    director_ = std::make_unique<Director>(*events_, *actions_, *scheduler_);
    events_->setClock([this] {
        return std::make_pair(director_ ? director_->getTotalTime() : 0.0,
                              director_ ? director_->getTotalFrames() : 0L);
    });
}

Engine::~Engine() {
    // The game and its scenes go first, while every service they may call is still there.
    app_.reset();
    director_.reset();
    // What is left are nodes kept alive by handlers, timers and actions: they go with those.
    releasingServices_ = true;
    reportLogLinesTo(nullptr);
    touches_.reset();
    scheduler_.reset();
    actions_.reset();
    // Textures before the renderer they live on.
    textures_.reset();
    audio_.reset();
    settings_.reset();
    messageBox_.reset();
    notifications_.reset();
    java_.reset();
    renderer_.reset();
    random_.reset();
    files_.reset();
    events_.reset();
    currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine)
        fail("no Engine is alive");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine && !currentEngine->releasingServices_;
}

void Engine::setApplication(std::unique_ptr<Application> app) {
    app_ = std::move(app);
}

// False means either that no game is installed or that its launch returned false; the caller
// cannot tell which.
bool Engine::runApplication() {
    return app_ ? app_->applicationDidFinishLaunching() : false;
}

void Engine::enterBackground() {
    touches_->setInBackground(true);
    // The context may go with the pause; what was drawn into pictures must outlive it.
    renderer_->keepPixelsForContextLoss();
    if (app_)
        app_->applicationDidEnterBackground();
}

void Engine::enterForeground() {
    touches_->setInBackground(false);
    if (app_)
        app_->applicationWillEnterForeground();
}

void Engine::stepFrame(float dt) {
    // Pictures queued ahead take their share before the frame's own work, so a scene built from
    // them in this frame finds the last of them decoded. The frame that brings in a scene built
    // already (a tap's) decodes nothing: it is that scene's first, and the pictures its build
    // queued for the level after it can wait a frame.
    if (director_->isAnimating() && !director_->getNextScene())
        textures_->decodeWaitingPictures();
    director_->mainLoop(dt, drawEveryFrame_ ? renderer_.get() : nullptr);
}

} // namespace engine
