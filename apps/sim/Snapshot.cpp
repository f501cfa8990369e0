/*
 * Builds a JSON picture of the game at the moment of the call, without stepping a frame. The entry
 * point looks up the shown scene once and uses it for the scene name, the members and the node
 * list, so the three agree. The list is flat and in drawing order, with each node naming its
 * parent. Fields that belong to one kind of node are chosen by dynamic_cast, so a node has those
 * keys only if it is of that class.
 */
#include "Snapshot.h"

#include "SceneTree.h"
#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

namespace {

// A default Json is null, which tells a reader that there is no text, as opposed to an empty
// string.
engine::Json textOrNull(const std::string& text) {
    return text.empty() ? engine::Json() : engine::Json(text);
}

// A node that is neither a sprite nor an image item gives null, so the image key is present on
// each node.
engine::Json imageOf(const engine::Node& node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        return textOrNull(sprite->getFileName());
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(&node))
        return textOrNull(item->currentImageFile());
    return {};
}

// An array in the order x, y, width, height, measured in world coordinates.
engine::Json boxOf(const engine::Node& node) {
    engine::Rect box = node.worldBoundingBox();
    engine::Json out = engine::Json::array();
    out.push(box.origin.x);
    out.push(box.origin.y);
    out.push(box.size.width);
    out.push(box.size.height);
    return out;
}

// The running scene layer's own value members, as its member table lists them.
engine::Json membersOf(engine::Scene* scene) {
    // Without a scene or a layer the result is an empty object rather than null, so readers can
    // treat members as an object in either case.
    if (!scene)
        return engine::Json::object();
    std::vector<engine::Node*> children = scene->childrenInDrawOrder();
    // Only the first child in drawing order is considered. If that child is not a Layer, the
    // result is empty even when a later child is one.
    auto* layer = children.empty() ? nullptr : dynamic_cast<engine::Layer*>(children.front());
    if (!layer)
        return engine::Json::object();
    engine::MemberTable table;
    layer->listMembers(table);
    return table.values();
}

// The root gets null even if it has a parent, so the dump does not name a node outside the tree it
// lists. Null therefore differs from the empty string that an unnamed parent gives.
engine::Json parentOf(const engine::Node& node, bool isRoot) {
    if (isRoot || !node.getParent())
        return {};
    return node.getParent()->getName();
}

} // namespace

engine::Json Snapshot::take(engine::Engine& engine) {
    engine::Scene* scene = SceneTree::shownScene(engine.director());
    engine::Json out = engine::Json::object();
    out.set("scene", scene ? engine::Json(SceneTree::layerClassName(scene)) : engine::Json());
    out.set("globals", SharedState::snapshot());
    out.set("settings", engine.settings().snapshot());
    out.set("members", membersOf(scene));
    out.set("nodes", nodes(scene));
    return out;
}

// The root is recognised by its address, so a descendant with the same name still reports its
// parent.
engine::Json Snapshot::nodes(engine::Node* root) {
    engine::Json out = engine::Json::array();
    for (engine::Node* node : SceneTree::inDrawOrder(root))
        out.push(describe(*node, node == root));
    return out;
}

engine::Json Snapshot::describe(engine::Node& node, bool isRoot) {
    engine::Json out = engine::Json::object();
    out.set("name", node.getName());
    out.set("class", node.className());
    out.set("parent", parentOf(node, isRoot));
    out.set("image", imageOf(node));
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(&node))
        out.set("file", particles->getFileName());
    out.set("x", node.getPositionX());
    out.set("y", node.getPositionY());
    out.set("sx", node.getScaleX());
    out.set("sy", node.getScaleY());
    out.set("rotation", node.getRotation());
    out.set("opacity", static_cast<int>(node.getOpacity()));
    out.set("visible", node.isVisible());
    out.set("z", node.getLocalZOrder());
    out.set("tag", node.getTag());
    out.set("box", boxOf(node));
    out.set("actions", static_cast<unsigned long>(node.numberOfRunningActions()));
    // Menu and MenuItem share one key, and the else keeps it from being written twice for a node.
    if (auto* menu = dynamic_cast<engine::Menu*>(&node))
        out.set("enabled", menu->isEnabled());
    else if (auto* item = dynamic_cast<engine::MenuItem*>(&node))
        out.set("enabled", item->isEnabled());
    // A separate test and not another else, so that a menu that is also a layer would get both
    // enabled and touch.
    if (auto* layer = dynamic_cast<engine::Layer*>(&node))
        out.set("touch", layer->isTouchEnabled());
    return out;
}
