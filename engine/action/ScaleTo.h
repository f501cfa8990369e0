#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Scales the target to absolute x and y factors.
class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

} // namespace engine
