#include "launch/GameLauncher.h"

#include "launch/DesignSpace.h"
#include "launch/DeviceLanguage.h"
#include "launch/GoogleAnalytics.h"
#include "launch/LevelTable.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr double kAnimationInterval = 1.0 / 60.0;
constexpr float kMusicVolume = 0.2f;

// How much the title and dress-up layers squeeze themselves vertically, by the physical screen.
// Sizes are compared exactly; the first matching row wins.
float ratioForFrame(engine::Size frame) {
    struct Row {
        engine::Size frame;
        float ratio;
    };
    static constexpr Row kDevices[] = {
        {{600, 1024}, 0.82f}, {{540, 960}, 0.8f},  {{1080, 1776}, 0.82f},
        {{1080, 1920}, 0.8f}, {{720, 1280}, 0.8f}, {{800, 1280}, 0.85f},
    };
    for (const Row& row : kDevices)
        if (row.frame == frame)
            return row.ratio;
    return 0.85f;
}

// A saved choice of the player wins over the device's own language.
int launchLanguage(engine::SettingsStore& settings, const std::string& deviceLanguage) {
    if (settings.getBoolForKey(Keys::IsLocalAppLanguage))
        return settings.getIntegerForKey(Keys::MyMultiLanguageID);
    return DeviceLanguage::platformNumber(deviceLanguage);
}

void seedLockKey(engine::SettingsStore& settings, const Level& level) {
    settings.seedIntegerForKey(level.lockKey, level.openOnFirstInstall ? 1 : 0);
    settings.flush();
}

// Only a fresh install opens the first level and keeps the others shut; after that the keys
// belong to the first level's completion, so a finished spa stays finished. The open levels'
// keys are written first, then the shut ones from the last level back, as they always were.
void seedLevelKeysOnFirstInstall(engine::SettingsStore& settings) {
    if (settings.getIntegerForKey(First_Install) != 0)
        return;
    // Seeds, not plain writes: a store that could not be read yet (another process holding it)
    // reads like a fresh install, and what it really holds must win once it opens.
    settings.seedIntegerForKey(First_Install, 1);
    settings.flush();
    const std::vector<Level>& levels = Levels::all();
    for (const Level& level : levels)
        if (level.openOnFirstInstall)
            seedLockKey(settings, level);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        if (!level->openOnFirstInstall)
            seedLockKey(settings, *level);
    settings.seedBoolForKey(Keys::ENTRY, false);
    settings.flush();
}

void useDesignSpace(engine::Director& director) {
    director.setDesignResolution(kDesignSize, engine::Director::ResolutionPolicy::ExactFit);
}

} // namespace

GameLauncher::GameLauncher(GameScenes scenes) : scenes_(std::move(scenes)) {}

GameLauncher::~GameLauncher() = default;

const GameLauncher* GameLauncher::running() {
    if (!engine::Engine::exists())
        return nullptr;
    return dynamic_cast<const GameLauncher*>(engine::Engine::current().application());
}

bool GameLauncher::applicationDidFinishLaunching() {
    auto& engine = engine::Engine::current();
    engine::Director& director = engine.director();
    engine::SettingsStore& settings = engine.settings();
    engine::AudioEngine& audio = engine.audio();

    audio.setBackgroundMusicVolume(kMusicVolume);
    demoClass::My_LanguageCodeIs(LanguageID);
    LanguageID = launchLanguage(settings, engine.deviceLanguage());
    demoClass::My_LanguageCodeIs(LanguageID);
    GoogleAnalytics::setTrackerWithTrackingId(PRINCESS_ANALYTICS_ID);

    // No banner has been reported yet in this run, and ours sits at the bottom.
    settings.setFloatForKey(Keys::Scale_Ratio, 1.0f);
    settings.flush();
    settings.setBoolForKey(Keys::Ad_Gravity_Bottom, true);
    settings.flush();

    director.attachView();
    const engine::Size frame = director.getWinSize();
    engine::log("SCREEN SIZE :: %f %f", frame.width, frame.height);
    useDesignSpace(director);
    ScaleingRatio = ratioForFrame(frame);

    audio.playBackgroundMusic("LEVEL SCREEN.mp3", true);
    audio.setBackgroundMusicVolume(kMusicVolume);

    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationInterval);
    director.setDepthTest(false);

    seedLevelKeysOnFirstInstall(settings);

    useDesignSpace(director);
    director.setAnimationInterval(kAnimationInterval);
    SceneRoutes::runSplash();
    return true;
}

void GameLauncher::applicationDidEnterBackground() {
    auto& engine = engine::Engine::current();
    engine.director().stopAnimation();
    engine.audio().pauseBackgroundMusic();
}

void GameLauncher::applicationWillEnterForeground() {
    auto& engine = engine::Engine::current();
    engine.director().startAnimation();
    engine.audio().resumeBackgroundMusic();
}
