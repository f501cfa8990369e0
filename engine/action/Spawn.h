/*
 * Starts, updates and stops a list of child actions as one, giving each the same target and
 * progress; an update ends early once a child has cleared the spawn's target.
 */
#pragma once

#include "engine/action/ActionInterval.h"
#include <vector>

namespace engine {

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    explicit Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
};

} // namespace engine
