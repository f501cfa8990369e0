#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target by an angle from where it is.
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    float start_ = 0, delta_;
};

} // namespace engine
