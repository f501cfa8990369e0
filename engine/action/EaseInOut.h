#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Starts slowly, speeds up, slows down at the end (power curve of the given rate).
class EaseInOut : public ActionInterval {
public:
    static std::shared_ptr<EaseInOut> create(std::shared_ptr<ActionInterval> inner, float rate);
    EaseInOut(std::shared_ptr<ActionInterval> inner, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    static float curve(float t, float rate);

private:
    std::shared_ptr<ActionInterval> inner_;
    float rate_;
};

} // namespace engine
