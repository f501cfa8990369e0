/*
 * Builds a scene sized to the director's window, so the current engine must already have one.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Engine::current().director().getWinSize());
}

} // namespace engine
