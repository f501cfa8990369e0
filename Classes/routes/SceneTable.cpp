/*
 * Gathers the game's scenes into one GameScenes value: splash, title, level screen and a row for
 * each of the three levels. Scenes and picture lists are stored as functions, so filling the table
 * builds no scene and lists no picture. That matters for the makeup, whose list depends on the
 * items selected at the moment it is asked for.
 */
#include "routes/SceneTable.h"

#include "dressup/Play_DressUp.h"
#include "frontend/LevelScreen.h"
#include "frontend/SplashActivity.h"
#include "frontend/WelCome_Scene.h"
#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"
#include "spa/HelloWorld.h"

using engine::Vec2;

// Each call fills and returns a fresh value, so a caller's changes don't reach the next one.
GameScenes sceneTable() {
    GameScenes scenes;
    scenes.splash = &SplashActivity::scene;
    scenes.title = &WelCome_Scene::scene;
    scenes.levelScreen = &LevelScreen::scene;
    // Designated initialisers must follow the order in which the fields are declared, so
    // reordering those means reordering every row.
    scenes.levels = {
        {.id = LevelId::Spa,
         .tileMember = "img_TileSpa",
         .tilePicture = "tile_SPA.png",
         .tilePosition = Vec2(195, 550),
         .burstAt = Vec2(192, 724),
         .tileWobbles = false,
         .lockKey = Spa_Lock,
         .openOnFirstInstall = true,
         .makeScene = &HelloWorld::scene,
         .buildPictures = &HelloWorld::buildPictures,
         .next = LevelId::MakeUp,
         .toNext = SceneTransition::ProgressInOut},
        {.id = LevelId::MakeUp,
         .tileMember = "img_TileMakeup",
         .tilePicture = "MAKEUP.png",
         .tilePosition = Vec2(573, 325),
         .burstAt = Vec2(572, 492),
         .tileWobbles = false,
         .lockKey = Makeup_Lock,
         .openOnFirstInstall = false,
         .makeScene = &Play_MakeUp::scene,
         .buildPictures = &Play_MakeUp::buildPictures,
         .next = LevelId::DressUp,
         .toNext = SceneTransition::AtOnce},
        {.id = LevelId::DressUp,
         .tileMember = "img_TileDressup",
         .tilePicture = "tile_DRESSUP.png",
         .tilePosition = Vec2(200, 20),
         .burstAt = Vec2(157, 213),
         .tileWobbles = true,
         .lockKey = Dressup_Lock,
         .openOnFirstInstall = false,
         .makeScene = &Play_DressUp::scene,
         .buildPictures = &Play_DressUp::buildPictures,
         .next = std::nullopt,
         .toNext = SceneTransition::AtOnce},
    };
    return scenes;
}
