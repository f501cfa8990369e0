/*
 * Sets both scale factors outright, ignoring progress and the scale the target had; a clone keeps
 * the same two factors.
 */
#include "engine/action/ScaleInstant.h"

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<ScaleInstant> ScaleInstant::create(float scaleX, float scaleY) {
    return std::make_shared<ScaleInstant>(scaleX, scaleY);
}

void ScaleInstant::update(float) {
    target_->setScale(x_, y_);
}

std::shared_ptr<Action> ScaleInstant::clone() const {
    return create(x_, y_);
}

} // namespace engine
