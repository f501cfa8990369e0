#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by an offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    Vec2 start_, delta_;
};

} // namespace engine
