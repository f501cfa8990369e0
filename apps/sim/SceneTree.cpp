/*
 * Flattens a scene's node tree into a list that findByName and outside callers can scan. The list
 * holds plain pointers into the tree and owns nothing, so it must not be kept once nodes may have
 * been removed.
 */
#include "SceneTree.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionProgressInOut.h"

namespace {

// A root with children A and B, where A has a child A1, gives root, A, A1, B.
void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (engine::Node* child : node->childrenInDrawOrder())
        collect(child, out);
}

} // namespace

engine::Scene* SceneTree::shownScene(const engine::Director& director) {
    engine::Scene* scene = director.getRunningScene();
    // While a transition plays, the director's running scene is the transition itself; without an
    // incoming scene it is returned as it is.
    if (auto* transition = dynamic_cast<engine::TransitionProgressInOut*>(scene))
        if (transition->inScene())
            return transition->inScene();
    return scene;
}

std::string SceneTree::layerClassName(const engine::Scene* scene) {
    if (!scene)
        return {};
    // As the engine names scenes in its "scene" events.
    std::vector<engine::Node*> children = scene->childrenInDrawOrder();
    return children.empty() ? scene->className() : children.front()->className();
}

std::vector<engine::Node*> SceneTree::inDrawOrder(engine::Node* root) {
    std::vector<engine::Node*> out;
    if (root)
        collect(root, out);
    return out;
}

engine::Node* SceneTree::findByName(engine::Node* root, const std::string& name) {
    for (engine::Node* node : inDrawOrder(root))
        if (node->getName() == name)
            return node;
    return nullptr;
}
