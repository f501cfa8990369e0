#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action with a known duration; update(t) gets the progress 0 to 1. The last step of an
// action lands exactly on its target (t is exactly 1).
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float getDuration() const { return duration_; }
    virtual void update(float t) = 0;
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    float duration_;
};

} // namespace engine
