/*
 * Stores a name and a small reading function for each listed member, and calls the functions only
 * when values() or applyNames() runs. Results therefore show the members as they are at that
 * moment, not as they were when listed.
 */
#include "engine/scene/MemberTable.h"

#include "engine/scene/Node.h"

#include <map>

namespace engine {

void MemberTable::value(const std::string& name, const bool& member) {
    // The member is captured by reference, so it must outlive the table.
    values_.push_back({name, [&member] { return Json(member); }});
}

void MemberTable::value(const std::string& name, const int& member) {
    values_.push_back({name, [&member] { return Json(member); }});
}

void MemberTable::value(const std::string& name, const float& member) {
    values_.push_back({name, [&member] { return Json(member); }});
}

void MemberTable::value(const std::string& name, const Vec2& member) {
    values_.push_back({name, [&member] { return toJson(member); }});
}

void MemberTable::value(const std::string& name, const Size& member) {
    values_.push_back({name, [&member] { return toJson(member); }});
}

Json MemberTable::toJson(Vec2 v) {
    Json pair = Json::array();
    pair.push(v.x);
    pair.push(v.y);
    return pair;
}

Json MemberTable::toJson(Size v) {
    Json pair = Json::array();
    pair.push(v.width);
    pair.push(v.height);
    return pair;
}

Json MemberTable::values() const {
    Json out = Json::object();
    for (const ValueEntry& entry : values_)
        out.set(entry.name, entry.read());
    return out;
}

namespace {

void clearStaleNames(Node& node, const std::map<std::string, Node*>& holders) {
    auto it = holders.find(node.getName());
    // If "img_Home" now refers to node B, an older node A with that name loses it. A null member
    // matches no node, so its name is cleared throughout the tree.
    if (it != holders.end() && it->second != &node)
        node.setName("");
    for (const auto& child : node.getChildren())
        clearStaleNames(*child, holders);
}

} // namespace

void MemberTable::applyNames(Node& root) const {
    std::map<std::string, Node*> holders;
    // A name listed twice keeps the later node.
    for (const NodeEntry& entry : nodes_)
        holders[entry.name] = entry.read();
    clearStaleNames(root, holders);
    for (const auto& [name, node] : holders)
        if (node)
            node->setName(name);
}

} // namespace engine
