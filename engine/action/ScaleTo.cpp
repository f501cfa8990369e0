/*
 * Blends the x and y scale separately from the values found at start to fixed end factors.
 */
#include "engine/action/ScaleTo.h"

#include "engine/action/ActionTiming.h"
#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a clone or a repeated run begins from the scale its target has then.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Going from 1 to 3, t = 0.5 gives 2.
    target_->setScale(action_timing::lerp(startX_, endX_, t),
                      action_timing::lerp(startY_, endY_, t));
}

std::shared_ptr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

} // namespace engine
