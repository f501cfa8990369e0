#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Makes the target visible at once.
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

} // namespace engine
