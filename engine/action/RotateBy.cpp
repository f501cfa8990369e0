/*
 * Turns the target evenly by a relative angle, measured from its rotation at start.
 */
#include "engine/action/RotateBy.h"

#include "engine/action/ActionTiming.h"
#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The sum is not reduced modulo 360: a turn by 20 from 350 ends at 370, not at 10.
    target_->setRotation(action_timing::lerp(start_, start_ + delta_, t));
}

std::shared_ptr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

} // namespace engine
