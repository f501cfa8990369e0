/*
 * Wraps an interval action and feeds it eased progress, passing start and stop on so both share
 * one target and one duration.
 */
#include "engine/action/EaseBackOut.h"

namespace engine {

std::shared_ptr<EaseBackOut> EaseBackOut::create(std::shared_ptr<ActionInterval> inner) {
    return std::make_shared<EaseBackOut>(std::move(inner));
}

// The base is built first, so the duration is read before the move empties inner, which must not
// be null.
EaseBackOut::EaseBackOut(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}

void EaseBackOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBackOut::update(float t) {
    inner_->update(curve(t));
}

void EaseBackOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> EaseBackOut::clone() const {
    return create(std::static_pointer_cast<ActionInterval>(inner_->clone()));
}

// Shoots past the target (by about 10 % at t = 0.6 to 0.7) and settles back on it.
float EaseBackOut::curve(float t) {
    constexpr float overshoot = 1.70158f;
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // At t = 0.6 this gives -0.4, and the result is about 1.099.
    t -= 1.0f;
    return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
}

} // namespace engine
