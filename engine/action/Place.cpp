/*
 * Sets the target's position outright, ignoring progress; a clone places its target at the same
 * point.
 */
#include "engine/action/Place.h"

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<Place> Place::create(Vec2 position) {
    return std::make_shared<Place>(position);
}

void Place::update(float) {
    target_->setPosition(position_);
}

std::shared_ptr<Action> Place::clone() const {
    return create(position_);
}

} // namespace engine
