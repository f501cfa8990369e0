#pragma once

#include "launch/LevelTable.h"

#include <memory>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

// Every scene the game can open and the table of its levels. Whoever starts the game hands it to
// the launcher (see routes/SceneTable.h, the one place that knows every scene class), so the
// scenes move between each other through SceneRoutes without including one another.
struct GameScenes {
    using Maker = std::shared_ptr<engine::Scene> (*)();

    Maker splash = nullptr;
    Maker title = nullptr;
    Maker levelScreen = nullptr;
    // In the order they are played.
    std::vector<Level> levels;
};
