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
        Node* target = nullptr; // null once every action was removed during an update
        // A null slot is an action removed during an update; the slots are purged after it.
        std::vector<std::shared_ptr<Action>> actions;
        bool paused = false;
        size_t stepCount = 0; // the actions present when this frame's update began
    };
    Entry* find(Node* target);
    const Entry* find(Node* target) const;
    void stepActionsOf(size_t entryIndex, float dt);
    void removeAt(size_t entryIndex, size_t slot);
    void purge();

    std::vector<Entry> entries_;
    // Actions removed during an update stay alive until it ends.
    std::vector<std::shared_ptr<Action>> released_;
    bool updating_ = false;
    bool needsPurge_ = false;
};

} // namespace engine
