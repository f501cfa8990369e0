#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    std::shared_ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
};

} // namespace engine
