/*
 * Clears the target's visible flag whatever the progress; there are no settings to clone.
 */
#include "engine/action/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}

void Hide::update(float) {
    target_->setVisible(false);
}

std::shared_ptr<Action> Hide::clone() const {
    return create();
}

} // namespace engine
