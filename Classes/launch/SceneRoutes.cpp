#include "launch/SceneRoutes.h"

#include "launch/GameLauncher.h"
#include "launch/GameScenes.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/scene/TransitionProgressInOut.h"

namespace {

// The spa's next-level arrow brings the makeup in over this long.
constexpr float kProgressSeconds = 0.2f;

engine::Director& director() {
    return engine::Engine::current().director();
}

// The scene a maker of the running game makes; null (with a log line) when there is no game.
std::shared_ptr<engine::Scene> make(GameScenes::Maker GameScenes::*which, const char* what) {
    const GameLauncher* game = GameLauncher::running();
    GameScenes::Maker maker = game ? game->scenes().*which : nullptr;
    if (!maker) {
        engine::log("no %s to open: the game has not started", what);
        return nullptr;
    }
    return maker();
}

void replaceWith(std::shared_ptr<engine::Scene> scene) {
    if (scene)
        director().replaceScene(std::move(scene));
}

} // namespace

namespace SceneRoutes {

void runSplash() {
    if (auto splash = make(&GameScenes::splash, "splash"))
        director().runWithScene(std::move(splash));
}

void openTitle() {
    replaceWith(make(&GameScenes::title, "title"));
}

void openLevelScreen() {
    replaceWith(make(&GameScenes::levelScreen, "level screen"));
}

void openLevel(LevelId id) {
    if (const Level* level = Levels::find(id))
        replaceWith(level->makeScene());
}

void openLevelAfter(LevelId id) {
    const Level* level = Levels::find(id);
    const Level* next = level && level->next ? Levels::find(*level->next) : nullptr;
    if (!next)
        return;
    if (level->toNext == SceneTransition::ProgressInOut)
        replaceWith(engine::TransitionProgressInOut::create(kProgressSeconds, next->makeScene()));
    else
        replaceWith(next->makeScene());
}

} // namespace SceneRoutes
