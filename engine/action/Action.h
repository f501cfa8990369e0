#pragma once

#include <memory>

namespace engine {

class Node;

// Something that changes a node over time. An action belongs to one target at a time; the
// action manager steps it every frame while the target is in the running scene.
class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another target.
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration; update(t) gets the progress 0 to 1. The last step of an
// action lands exactly on its target (t is exactly 1).
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float getDuration() const { return duration_; }
    virtual void update(float t) = 0;
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    float duration_;
};

// Runs over its duration: step() accumulates elapsed time and calls update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

} // namespace engine
