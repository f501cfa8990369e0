#pragma once

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

#include <memory>

namespace actions_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::shared_ptr<engine::Node> nodeAt(float x, float y) {
    auto node = engine::Node::create();
    node->setPosition(x, y);
    return node;
}

// Starts the action on the node and steps it frame by frame until it is done; returns the number
// of frames it took (limit + 1 if it never finished).
inline int runToEnd(engine::Action& action, engine::Node& node, float dt = kFrame,
                    int limit = 100000) {
    action.startWithTarget(&node);
    for (int frame = 1; frame <= limit; ++frame) {
        action.step(dt);
        if (action.isDone())
            return frame;
    }
    return limit + 1;
}

inline void stepFrames(engine::Action& action, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i)
        action.step(dt);
}

} // namespace actions_test
