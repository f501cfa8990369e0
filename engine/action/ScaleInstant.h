#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Sets the target's scale at once.
class ScaleInstant : public ActionInstant {
public:
    static std::shared_ptr<ScaleInstant> create(float scaleX, float scaleY);
    ScaleInstant(float scaleX, float scaleY) : x_(scaleX), y_(scaleY) {}
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    float x_, y_;
};

} // namespace engine
