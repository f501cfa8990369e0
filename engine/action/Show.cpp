/*
 * Each update makes the same setVisible(true) call whatever the progress, and a clone is just a
 * new instance.
 */
#include "engine/action/Show.h"

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}

void Show::update(float) {
    target_->setVisible(true);
}

std::shared_ptr<Action> Show::clone() const {
    return create();
}

} // namespace engine
