#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Arrives like a dropped ball: bounces on the target a few times, each smaller.
class EaseBounceOut : public ActionInterval {
public:
    static std::shared_ptr<EaseBounceOut> create(std::shared_ptr<ActionInterval> inner);
    explicit EaseBounceOut(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    static float curve(float t);

private:
    std::shared_ptr<ActionInterval> inner_;
};

} // namespace engine
