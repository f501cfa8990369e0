#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

// While an update runs, the lists only grow at their ends and removed actions leave null slots
// behind, so the update can walk them by index whatever the actions do to each other (start
// actions, stop them, remove or destroy their own target). The slots are compacted afterwards.

ActionManager::Entry* ActionManager::find(Node* target) {
    if (target == nullptr)
        return nullptr;
    for (auto& entry : entries_)
        if (entry.target == target)
            return &entry;
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

// Adding an action that already runs on the target restarts it instead of running it twice (a
// sequence whose last step runs the same sequence again loops).
void ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
    if (!action || target == nullptr)
        return;
    Entry* entry = find(target);
    if (entry == nullptr) {
        entries_.emplace_back();
        entry = &entries_.back();
        entry->target = target;
        entry->paused = paused;
    } else if (std::find(entry->actions.begin(), entry->actions.end(), action) !=
               entry->actions.end()) {
        action->startWithTarget(target);
        return;
    }
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(size_t entryIndex, size_t slot) {
    Entry& entry = entries_[entryIndex];
    if (updating_) {
        released_.push_back(std::move(entry.actions[slot]));
        needsPurge_ = true;
        released_.back()->stop();
        return;
    }
    std::shared_ptr<Action> action = std::move(entry.actions[slot]);
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(slot));
    if (entry.actions.empty())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entryIndex));
    // Released only now, with the lists consistent again: the last reference to an action may
    // hold the last reference to a node, whose destruction removes that node's actions.
    action->stop();
}

// The actions stop where they are; nothing jumps to its end.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr)
        return;
    if (updating_) {
        for (auto& slot : entry->actions) {
            if (!slot)
                continue;
            released_.push_back(std::move(slot));
            released_.back()->stop();
        }
        entry->target = nullptr;
        needsPurge_ = true;
        return;
    }
    std::vector<std::shared_ptr<Action>> actions = std::move(entry->actions);
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    for (auto& action : actions)
        if (action)
            action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr)
        return;
    for (size_t e = 0; e < entries_.size(); ++e) {
        if (entries_[e].target == nullptr)
            continue;
        auto& actions = entries_[e].actions;
        for (size_t slot = 0; slot < actions.size(); ++slot) {
            if (actions[slot].get() == action) {
                removeAt(e, slot);
                return;
            }
        }
    }
}

// Removes the first running action with the tag.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr)
        return;
    const size_t entryIndex = static_cast<size_t>(entry - entries_.data());
    for (size_t slot = 0; slot < entry->actions.size(); ++slot) {
        const auto& action = entry->actions[slot];
        if (action && action->getTag() == tag) {
            removeAt(entryIndex, slot);
            return;
        }
    }
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr)
        return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const std::shared_ptr<Action>& a) { return a && !a->isDone(); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

// Actions started during the update take their first step on the next frame, like actions
// started between frames.
void ActionManager::update(float dt) {
    if (updating_)
        return;
    updating_ = true;
    for (auto& entry : entries_)
        entry.stepCount = entry.actions.size();
    for (size_t e = 0; e < entries_.size(); ++e)
        stepActionsOf(e, dt);
    updating_ = false;
    if (needsPurge_)
        purge();
}

void ActionManager::stepActionsOf(size_t entryIndex, float dt) {
    for (size_t slot = 0; slot < entries_[entryIndex].stepCount; ++slot) {
        // Looked up afresh each time: a step may add targets, which moves the entries.
        Entry& entry = entries_[entryIndex];
        if (entry.paused || entry.target == nullptr)
            return;
        const std::shared_ptr<Action> action = entry.actions[slot];
        if (!action)
            continue;
        Node* const target = entry.target;
        action->step(dt);
        Entry& after = entries_[entryIndex];
        if (after.target != target || after.actions[slot] != action)
            continue; // removed by its own step
        if (action->isDone()) {
            after.actions[slot].reset();
            needsPurge_ = true;
            action->stop();
        }
    }
}

void ActionManager::purge() {
    needsPurge_ = false;
    for (auto& entry : entries_)
        entry.actions.erase(std::remove(entry.actions.begin(), entry.actions.end(), nullptr),
                            entry.actions.end());
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.target || e.actions.empty(); }),
                   entries_.end());
    // Released last, with the lists consistent: releasing may destroy nodes, which remove their
    // own actions.
    std::vector<std::shared_ptr<Action>> released;
    released.swap(released_);
}

size_t ActionManager::totalActions() const {
    size_t total = 0;
    for (const auto& entry : entries_)
        for (const auto& action : entry.actions)
            if (action)
                ++total;
    return total;
}

} // namespace engine
