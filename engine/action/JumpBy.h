#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves by an offset while hopping: each jump is a parabola of the given height.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    Vec2 start_, delta_;
    float height_;
    int jumps_;
};

} // namespace engine
