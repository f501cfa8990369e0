#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Json.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// A scene's members under the names its code gives them, listed once by the scene: its value
// members (flags, counters, points, sizes and fixed arrays of them), which a snapshot reads, and
// its member nodes, which carry their member's name. Entries refer to the members themselves,
// so the table always reads what the scene holds now.
class MemberTable {
public:
    void value(const std::string& name, const bool& member);
    void value(const std::string& name, const int& member);
    void value(const std::string& name, const float& member);
    void value(const std::string& name, const Vec2& member);
    void value(const std::string& name, const Size& member);
    template <class T, std::size_t N> void value(const std::string& name, const T (&members)[N]) {
        values_.push_back({name, [&members] {
                               Json list = Json::array();
                               for (const T& m : members)
                                   list.push(toJson(m));
                               return list;
                           }});
    }

    // A node member ("img_Home"); null while the member holds nothing.
    template <class T> void node(const std::string& name, T* const& member) {
        nodes_.push_back({name, [&member]() -> Node* { return member; }});
    }
    // An array of node members, named with their index from 0 ("img_Pimple[0]").
    template <class T, std::size_t N> void nodes(const std::string& name, T* const (&members)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            node(name + "[" + std::to_string(i) + "]", members[i]);
    }

    // Every value member by name, in the order listed.
    Json values() const;
    // Gives every member node its member's name, and takes the name away from any other node
    // under root that still carries it (the node a member held before it was given a new one).
    void applyNames(Node& root) const;

    size_t valueCount() const { return values_.size(); }
    size_t nodeCount() const { return nodes_.size(); }

private:
    static Json toJson(bool v) { return Json(v); }
    static Json toJson(int v) { return Json(v); }
    static Json toJson(float v) { return Json(v); }
    static Json toJson(Vec2 v);
    static Json toJson(Size v);

    struct ValueEntry {
        std::string name;
        std::function<Json()> read;
    };
    struct NodeEntry {
        std::string name;
        std::function<Node*()> read;
    };
    std::vector<ValueEntry> values_;
    std::vector<NodeEntry> nodes_;
};

} // namespace engine
