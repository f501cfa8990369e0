/*
 * Slides the target in a straight line to a fixed point, whatever position it starts from.
 */
#include "engine/action/MoveTo.h"

#include "engine/action/ActionTiming.h"
#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so moves made by earlier steps of a sequence are taken into
    // account.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    target_->setPosition(action_timing::lerp(start_, end_, t));
}

std::shared_ptr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
