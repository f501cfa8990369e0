#include "engine/action/JumpBy.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Each hop is the parabola 4 h f (1 - f) over its share f of the way; the offset itself is
// covered evenly. The last step lands exactly on start + delta.
void JumpBy::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float lift = height_ * 4.0f * hop * (1.0f - hop);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + lift));
}

std::shared_ptr<Action> JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

} // namespace engine
