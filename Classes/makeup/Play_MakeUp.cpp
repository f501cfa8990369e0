#include "makeup/Play_MakeUp.h"

#include "frontend/LevelScreen.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"

using namespace engine;

std::shared_ptr<Scene> Play_MakeUp::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<Play_MakeUp> Play_MakeUp::create() {
    auto layer = std::make_shared<Play_MakeUp>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool Play_MakeUp::init() {
    setKeypadEnabled(true);
    return true;
}

void Play_MakeUp::keyBackClicked() {
    Engine::current().director().replaceScene(LevelScreen::scene());
}
