#include "engine/action/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

// Marked done before it acts, so an instant step that restarts its own action (a call that runs
// the sequence it belongs to again) is not undone afterwards.
void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

} // namespace engine
