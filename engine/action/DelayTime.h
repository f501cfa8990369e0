/*
 * Fills time between other actions: its duration passes while the empty update leaves the target
 * as it is.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
    std::shared_ptr<Action> clone() const override;
};

} // namespace engine
