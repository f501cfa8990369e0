#pragma once

#include "engine/base/Geometry.h"

#include <memory>

namespace engine {

class ActionManager;
class EventStream;
class Renderer;
class Scene;
class Scheduler;

// Runs the scenes. One frame (mainLoop) runs the actions, then the timers, then switches to a
// scene that replaced the running one, then draws. Replacing builds the new scene in the caller
// and switches on the next frame; the old scene then stops and is released with its children.
class Director {
public:
    enum class ResolutionPolicy { ExactFit };

    Director(EventStream& events, ActionManager& actions, Scheduler& scheduler);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The physical screen in pixels; the window size until a design resolution is set.
    void setFrameSize(Size frame) { frame_ = frame; }
    Size getFrameSize() const { return frame_; }
    // The view is attached by the game's launch; before that the engine has no view.
    void attachView() { viewAttached_ = true; }
    bool hasView() const { return viewAttached_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    // Frame pixels (origin top-left) to design space (origin bottom-left).
    Vec2 convertToGL(Vec2 viewPoint) const;
    // Design space to frame pixels.
    Vec2 convertToUI(Vec2 designPoint) const;

    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }

    // One frame of dt seconds. Time and the frame count always advance; while the animation loop
    // is stopped nothing runs or draws. renderer may be null (nothing drawn).
    void mainLoop(float dt, Renderer* renderer);
    // Draws the running scene into the renderer's output (after a frame, for screenshots).
    void drawScene(Renderer& renderer);

    double getTotalTime() const { return time_; }
    long getTotalFrames() const { return frames_; }

private:
    void switchScene();

    EventStream& events_;
    ActionManager& actions_;
    Scheduler& scheduler_;
    Size frame_{768, 1024};
    Size design_;
    bool designSet_ = false;
    bool viewAttached_ = false;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    bool animating_ = true;
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false, depthTest_ = false;
    double time_ = 0;
    long frames_ = 0;
};

} // namespace engine
