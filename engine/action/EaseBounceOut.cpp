/*
 * Wraps an interval action of the same duration and replaces its linear progress with a bouncing
 * curve, passing start and stop on to it.
 */
#include "engine/action/EaseBounceOut.h"

namespace engine {

std::shared_ptr<EaseBounceOut> EaseBounceOut::create(std::shared_ptr<ActionInterval> inner) {
    return std::make_shared<EaseBounceOut>(std::move(inner));
}

// Inner must not be null: the base reads its duration before the move empties the pointer.
EaseBounceOut::EaseBounceOut(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}

void EaseBounceOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBounceOut::update(float t) {
    inner_->update(curve(t));
}

void EaseBounceOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

std::shared_ptr<Action> EaseBounceOut::clone() const {
    return create(std::static_pointer_cast<ActionInterval>(inner_->clone()));
}

// A ball dropped on the target: a falling quarter parabola, then three ever smaller hops that
// touch down at 2/2.75, 2.5/2.75 and 1.
float EaseBounceOut::curve(float t) {
    constexpr float k = 7.5625f;
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    if (t < 1.0f / 2.75f)
        return k * t * t;
    if (t < 2.0f / 2.75f) {
        // Centres t on the middle of the hop, where the curve dips to 0.75. At t = 0.5 the shifted
        // value is about -0.045 and the result about 0.766.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

} // namespace engine
