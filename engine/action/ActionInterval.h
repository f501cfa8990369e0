#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Runs over its duration: step() accumulates elapsed time and calls update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

} // namespace engine
