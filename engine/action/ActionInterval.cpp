#include "engine/action/ActionInterval.h"

#include "engine/action/ActionTiming.h"

namespace engine {

ActionInterval::ActionInterval(float duration) : FiniteTimeAction(duration) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

// The first step counts its dt too: an action started between two frames has already run for
// one frame when the next frame is drawn.
void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    const bool atEnd = duration_ <= 0 || action_timing::reached(elapsed_, duration_);
    update(atEnd ? 1.0f : elapsed_ / duration_);
}

bool ActionInterval::isDone() const {
    return !firstTick_ && (duration_ <= 0 || action_timing::reached(elapsed_, duration_));
}

} // namespace engine
