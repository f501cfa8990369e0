#include "dressup/Play_DressUp.h"

#include "frontend/LevelScreen.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"

using namespace engine;

std::shared_ptr<Scene> Play_DressUp::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<Play_DressUp> Play_DressUp::create() {
    auto layer = std::make_shared<Play_DressUp>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool Play_DressUp::init() {
    setKeypadEnabled(true);
    return true;
}

void Play_DressUp::keyBackClicked() {
    Engine::current().director().replaceScene(LevelScreen::scene());
}
