#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target so that its position arrives at the given point.
class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    Vec2 start_, end_;
};

} // namespace engine
