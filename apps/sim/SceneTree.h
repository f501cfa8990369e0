#pragma once

#include <string>
#include <vector>

namespace engine {
class Director;
class Node;
class Scene;
} // namespace engine

// How the simulator walks what the director shows.
class SceneTree {
public:
    // The running scene; during a scene transition, the scene it leads to. Null before the first.
    static engine::Scene* shownScene(const engine::Director& director);
    // The class name of a scene's layer, its first child in drawing order (the scene's own class
    // when it has no children; empty for no scene).
    static std::string layerClassName(const engine::Scene* scene);
    // The tree under root in drawing order, pre-order: a node, then its children in the order
    // they draw (ascending z, ties in order of adding).
    static std::vector<engine::Node*> inDrawOrder(engine::Node* root);
    // The first node of that name in drawing order; null when none.
    static engine::Node* findByName(engine::Node* root, const std::string& name);
};
