#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Overshoots its target a little, then settles on it.
class EaseBackOut : public ActionInterval {
public:
    static std::shared_ptr<EaseBackOut> create(std::shared_ptr<ActionInterval> inner);
    explicit EaseBackOut(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    static float curve(float t); // overshoots by 1.70158, then settles

private:
    std::shared_ptr<ActionInterval> inner_;
};

} // namespace engine
