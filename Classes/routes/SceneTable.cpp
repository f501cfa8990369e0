#include "routes/SceneTable.h"

#include "dressup/Play_DressUp.h"
#include "frontend/LevelScreen.h"
#include "frontend/SplashActivity.h"
#include "frontend/WelCome_Scene.h"
#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"
#include "spa/HelloWorld.h"

using engine::Vec2;

GameScenes sceneTable() {
    GameScenes scenes;
    scenes.splash = &SplashActivity::scene;
    scenes.title = &WelCome_Scene::scene;
    scenes.levelScreen = &LevelScreen::scene;
    scenes.levels = {
        {LevelId::Spa, "img_TileSpa", "tile_SPA.png", Vec2(195, 550), Vec2(192, 724), false,
         Spa_Lock, true, &HelloWorld::scene, LevelId::MakeUp, SceneTransition::ProgressInOut},
        {LevelId::MakeUp, "img_TileMakeup", "MAKEUP.png", Vec2(573, 325), Vec2(572, 492), false,
         Makeup_Lock, false, &Play_MakeUp::scene, LevelId::DressUp, SceneTransition::AtOnce},
        {LevelId::DressUp, "img_TileDressup", "tile_DRESSUP.png", Vec2(200, 20), Vec2(157, 213),
         true, Dressup_Lock, false, &Play_DressUp::scene, std::nullopt, SceneTransition::AtOnce},
    };
    return scenes;
}
