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

} // namespace engine
