#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A scene change that reveals the new scene from the centre outwards over a given time, then
// hands over to it.
class TransitionProgressInOut : public Scene {
public:
    static std::shared_ptr<TransitionProgressInOut> create(float duration,
                                                           std::shared_ptr<Scene> next);
    TransitionProgressInOut();

    Scene* inScene() const { return in_.get(); }
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Transform& parentToPixels) override;

private:
    // Counts the transition's time; at the end the incoming scene replaces the transition.
    void advance(float dt);
    void drawIncomingClipped(Renderer& renderer, const Transform& parentToPixels, float progress);

    std::shared_ptr<Scene> in_;
    std::shared_ptr<Node> out_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool handingOver_ = false;
};

} // namespace engine
