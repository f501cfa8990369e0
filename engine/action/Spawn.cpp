#include "engine/action/Spawn.h"

#include "engine/action/ActionTiming.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"

namespace engine {

namespace {

float longestDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& action : actions)
        longest = std::max(longest, action->getDuration());
    return longest;
}

// A shorter child runs followed by a wait, so that every child spans the whole spawn and takes
// the spawn's progress as its own; instant children then run exactly once, at the start.
std::vector<std::shared_ptr<FiniteTimeAction>>
paddedToLongest(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    const float longest = longestDuration(actions);
    for (auto& action : actions) {
        const float gap = longest - action->getDuration();
        if (gap > action_timing::tolerance(longest))
            action = Sequence::create({action, DelayTime::create(gap)});
    }
    return actions;
}

} // namespace

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), actions_(paddedToLongest(std::move(actions))) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::update(float t) {
    for (auto& action : actions_) {
        if (target_ == nullptr)
            return; // a child stopped the spawn
        action->update(t);
    }
}

void Spawn::stop() {
    for (auto& action : actions_)
        action->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_)
        copies.push_back(action->cloneFinite());
    return create(std::move(copies));
}

} // namespace engine
