#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position);
    explicit Place(Vec2 position) : position_(position) {}
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    Vec2 position_;
};

} // namespace engine
