#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target to an absolute angle. The start angle is taken modulo 360 first and the turn
// is never shortened: rotating to 720 from 0 spins twice, and a button resting at 1440 wiggles to
// -15 without spinning back four times.
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    float start_ = 0, delta_ = 0, end_;
};

} // namespace engine
