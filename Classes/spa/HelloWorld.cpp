#include "spa/HelloWorld.h"

#include "frontend/LevelScreen.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"

using namespace engine;

std::shared_ptr<Scene> HelloWorld::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<HelloWorld> HelloWorld::create() {
    auto layer = std::make_shared<HelloWorld>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool HelloWorld::init() {
    setKeypadEnabled(true);
    return true;
}

void HelloWorld::keyBackClicked() {
    Engine::current().director().replaceScene(LevelScreen::scene());
}
