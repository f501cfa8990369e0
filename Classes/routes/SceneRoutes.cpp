// Every scene change of the game, in one place: scenes call these instead of including one
// another.

#include "launch/SceneRoutes.h"

#include "frontend/LevelScreen.h"
#include "frontend/SplashActivity.h"
#include "frontend/WelCome_Scene.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/TransitionProgressInOut.h"

namespace {

// The spa's next-level arrow fades the level in over this long.
constexpr float kProgressSeconds = 0.2f;

engine::Director& director() {
    return engine::Engine::current().director();
}

} // namespace

namespace SceneRoutes {

void runSplash() {
    director().runWithScene(SplashActivity::scene());
}

void openTitle() {
    director().replaceScene(WelCome_Scene::scene());
}

void openLevelScreen() {
    director().replaceScene(LevelScreen::scene());
}

void openLevel(LevelId id) {
    if (const Level* level = Levels::find(id))
        director().replaceScene(level->makeScene());
}

void openLevelAfter(LevelId id) {
    const Level* level = Levels::find(id);
    if (!level || !level->next)
        return;
    const Level* next = Levels::find(*level->next);
    if (!next)
        return;
    if (level->toNext == SceneTransition::ProgressInOut)
        director().replaceScene(
            engine::TransitionProgressInOut::create(kProgressSeconds, next->makeScene()));
    else
        director().replaceScene(next->makeScene());
}

} // namespace SceneRoutes
