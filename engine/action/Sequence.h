#pragma once

#include "engine/action/ActionInterval.h"
#include <vector>

namespace engine {

// Runs actions one after another. Every action that ends gets its final update before the next
// starts, so instant steps and zero-length actions are never skipped.
class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    explicit Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    std::vector<std::shared_ptr<FiniteTimeAction>> actions_;
    std::vector<float> ends_; // end time of each action, in seconds
    int current_ = -1;
};

} // namespace engine
