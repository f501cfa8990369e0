/*
 * Slides the target along a straight line from the position read at start.
 */
#include "engine/action/MoveBy.h"

#include "engine/action/ActionTiming.h"
#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Each step is computed from start_, not from the current position, so rounding errors do not add
// up over frames.
void MoveBy::update(float t) {
    target_->setPosition(action_timing::lerp(start_, start_ + delta_, t));
}

std::shared_ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

} // namespace engine
