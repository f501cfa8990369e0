#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: window-sized, positioned by its lower-left corner.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
    bool ignoresAnchorForPosition() const override { return true; }
};

} // namespace engine
