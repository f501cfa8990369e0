#pragma once

#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every action of every target. Actions of a paused target keep their place; a target is
// paused while it is not in the running scene.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(std::shared_ptr<Action> action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every action of every unpaused target; actions may start or stop actions meanwhile.
    void update(float dt);
    size_t totalActions() const;

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<std::shared_ptr<Action>> actions;
        bool paused = false;
    };
    Entry* find(Node* target);
    const Entry* find(Node* target) const;

    std::vector<Entry> entries_;
};

} // namespace engine
