#include "engine/action/Sequence.h"

#include "engine/action/ActionTiming.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<float> endTimes(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    std::vector<float> ends;
    ends.reserve(actions.size());
    float end = 0;
    for (const auto& action : actions) {
        end += action->getDuration();
        ends.push_back(end);
    }
    return ends;
}

float totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
    float total = 0;
    for (const auto& action : actions)
        total += action->getDuration();
    return total;
}

} // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)),
      ends_(endTimes(actions_)) {}

// Children start only when their turn comes, so each one picks up the state the ones before it
// left behind (a scale step starts from the scale the previous step reached).
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
}

// Walks from the running child to the one that the time t falls in. Every child passed on the
// way gets its final update, so a frame that spans several steps still runs all of them. A child
// may stop or restart this sequence (a call that stops the node's actions or removes the node);
// the walk ends there.
void Sequence::update(float t) {
    const int count = static_cast<int>(actions_.size());
    if (count == 0 || target_ == nullptr)
        return;
    const float now = t >= 1.0f ? duration_ : t * duration_;
    if (current_ < 0) {
        current_ = 0;
        actions_[0]->startWithTarget(target_);
    }
    while (current_ < count) {
        const int index = current_;
        FiniteTimeAction& child = *actions_[index];
        if (t < 1.0f && !action_timing::reached(now, ends_[index])) {
            const float begin = index == 0 ? 0.0f : ends_[index - 1];
            const float length = child.getDuration();
            child.update(length > 0 ? std::clamp((now - begin) / length, 0.0f, 1.0f) : 1.0f);
            return;
        }
        child.update(1.0f);
        if (target_ == nullptr || current_ != index)
            return;
        child.stop();
        current_ = index + 1;
        if (current_ < count)
            actions_[current_]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    if (current_ >= 0 && current_ < static_cast<int>(actions_.size()))
        actions_[current_]->stop();
    current_ = -1;
    ActionInterval::stop();
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<std::shared_ptr<FiniteTimeAction>> copies;
    copies.reserve(actions_.size());
    for (const auto& action : actions_)
        copies.push_back(action->cloneFinite());
    return create(std::move(copies));
}

} // namespace engine
