#include "engine/action/RepeatForever.h"

#include "engine/action/ActionTiming.h"

#include <algorithm>

namespace engine {

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<ActionInterval> action) {
    return std::make_shared<RepeatForever>(std::move(action));
}

RepeatForever::RepeatForever(std::shared_ptr<ActionInterval> action) : inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// When a round ends, the next one starts at once and is stepped by the time left over, so the
// rounds keep their rhythm whatever the frame length. A round that takes no time runs once a
// frame.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    const float length = inner_->getDuration();
    const bool roundsTakeTime = length > action_timing::tolerance(length);
    while (target_ != nullptr && inner_->isDone()) {
        const float surplus = inner_->getElapsed() - length;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (!roundsTakeTime)
            return;
        inner_->step(std::max(0.0f, surplus));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

std::shared_ptr<Action> RepeatForever::clone() const {
    return create(std::static_pointer_cast<ActionInterval>(inner_->clone()));
}

} // namespace engine
