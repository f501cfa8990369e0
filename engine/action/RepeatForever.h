#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped; time left over from one round carries into the next.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action);
    explicit RepeatForever(std::shared_ptr<ActionInterval> action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    std::shared_ptr<Action> clone() const override;

private:
    std::shared_ptr<ActionInterval> inner_;
};

} // namespace engine
