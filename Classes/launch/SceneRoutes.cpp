#include "launch/SceneRoutes.h"

#include "launch/GameLauncher.h"
#include "launch/GameScenes.h"
#include "launch/LevelPictures.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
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

// The level's scene, built with the cache noting what the build asks for: anything its row does
// not declare is then decoded ahead of its next entry too.
std::shared_ptr<engine::Scene> buildNotingPictures(const Level& level) {
    engine::TextureCache& cache = engine::Engine::current().textureCache();
    cache.openPictureList(LevelPictures::listName(level.id));
    std::shared_ptr<engine::Scene> scene = level.makeScene();
    cache.closePictureList();
    return scene;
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
        replaceWith(buildNotingPictures(*level));
}

void openLevelAfter(LevelId id) {
    const Level* level = Levels::find(id);
    const Level* next = level && level->next ? Levels::find(*level->next) : nullptr;
    if (!next)
        return;
    if (level->toNext == SceneTransition::ProgressInOut)
        replaceWith(
            engine::TransitionProgressInOut::create(kProgressSeconds, buildNotingPictures(*next)));
    else
        replaceWith(buildNotingPictures(*next));
}

} // namespace SceneRoutes
