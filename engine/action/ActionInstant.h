#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

} // namespace engine
