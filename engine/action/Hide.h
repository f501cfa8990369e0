#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Makes the target invisible at once.
class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
};

} // namespace engine
