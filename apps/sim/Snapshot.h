#pragma once

#include "engine/base/Json.h"

namespace engine {
class Engine;
class Node;
} // namespace engine

// What a "dump" shows: the scene, the game's shared variables, the settings and the node tree.
class Snapshot {
public:
    // {scene, globals, settings, nodes}; scene is null before the first scene runs.
    static engine::Json take(engine::Engine& engine);
    // The tree under root in drawing order (pre-order, a parent before its children).
    static engine::Json nodes(engine::Node* root);
    // One node: name, class, parent, image, file (particle systems), x, y, sx, sy, rotation,
    // opacity, visible, z, tag, box, actions, enabled (menus and items), touch (layers).
    static engine::Json describe(engine::Node& node, bool isRoot);
};
