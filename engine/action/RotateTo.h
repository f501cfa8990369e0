#pragma once

#include "engine/action/Action.h"

namespace engine {

// Turns the target to an absolute angle the short way round (the start angle is taken modulo
// 360 first, as the classic engines do, so rotating to 720 from 0 spins twice).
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
