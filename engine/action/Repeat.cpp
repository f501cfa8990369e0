#include "engine/action/Repeat.h"

#include "engine/action/ActionTiming.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0)
        inner_->startWithTarget(target);
}

// Every round that the time t has passed ends with its final update before the next round
// starts afresh; the time beyond a round's end belongs to the next round, so nothing is lost
// when a frame spans the seam. The last round ends exactly on the inner action's end state.
void Repeat::update(float t) {
    const float length = inner_->getDuration();
    const float now = t >= 1.0f ? duration_ : t * duration_;
    while (done_ < times_ && target_ != nullptr) {
        const unsigned round = done_;
        const float roundStart = length * static_cast<float>(round);
        const bool roundOver =
            t >= 1.0f || length <= 0 || action_timing::reached(now, roundStart + length);
        if (!roundOver) {
            inner_->update(std::clamp((now - roundStart) / length, 0.0f, 1.0f));
            return;
        }
        inner_->update(1.0f);
        if (target_ == nullptr || done_ != round)
            return; // the inner action stopped or restarted this one
        inner_->stop();
        done_ = round + 1;
        if (done_ < times_)
            inner_->startWithTarget(target_);
    }
}

void Repeat::stop() {
    if (done_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const {
    return create(inner_->cloneFinite(), times_);
}

} // namespace engine
