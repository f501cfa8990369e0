#include "engine/action/RotateTo.h"

#include "engine/action/ActionTiming.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

// The start angle is reduced modulo 360, but the turn to the end angle is not shortened: the
// title logo grows while spinning twice (to 720 degrees), the play button spins in four times
// (to 1440), and a button that already rests at 1440 still wiggles only to -15 and back, since
// 1440 counts as 0 when the wiggle starts.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
}

void RotateTo::update(float t) {
    target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}

std::shared_ptr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

} // namespace engine
