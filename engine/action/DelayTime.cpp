/*
 * Builds waits; a clone is made from the duration alone, not from progress.
 */
#include "engine/action/DelayTime.h"

namespace engine {

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}

std::shared_ptr<Action> DelayTime::clone() const {
    return create(duration_);
}

} // namespace engine
