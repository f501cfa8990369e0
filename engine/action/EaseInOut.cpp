/*
 * Wraps an interval action of the same duration and drives it with progress that is slow at both
 * ends, passing start and stop on to it.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

namespace engine {

std::shared_ptr<EaseInOut> EaseInOut::create(std::shared_ptr<ActionInterval> inner, float rate) {
    return std::make_shared<EaseInOut>(std::move(inner), rate);
}

EaseInOut::EaseInOut(std::shared_ptr<ActionInterval> inner, float rate)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)), rate_(rate) {}

void EaseInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseInOut::update(float t) {
    inner_->update(curve(t, rate_));
}

void EaseInOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> EaseInOut::clone() const {
    return create(std::static_pointer_cast<ActionInterval>(inner_->clone()), rate_);
}

// Two mirrored power curves that meet at (0.5, 0.5).
float EaseInOut::curve(float t, float rate) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    t *= 2.0f;
    // With rate 2, t = 0.25 doubles to 0.5 and gives 0.125; its mirror t = 0.75 doubles to 1.5 and
    // gives 0.875.
    if (t < 1.0f)
        return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

} // namespace engine
