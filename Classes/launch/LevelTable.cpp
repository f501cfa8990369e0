/*
 * Serves the level rows out of the running launcher's scenes without copying them, so a pointer
 * from find() lasts only as long as that launcher's table.
 */
#include "launch/LevelTable.h"

#include "launch/GameLauncher.h"
#include "launch/GameScenes.h"

#include <algorithm>

namespace Levels {

const std::vector<Level>& all() {
    // Static, so the returned reference outlives the call.
    static const std::vector<Level> kNone;
    const GameLauncher* game = GameLauncher::running();
    return game ? game->scenes().levels : kNone;
}

const Level* find(LevelId id) {
    const std::vector<Level>& levels = all();
    auto row = std::find_if(levels.begin(), levels.end(),
                            [id](const Level& level) { return level.id == id; });
    return row == levels.end() ? nullptr : &*row;
}

} // namespace Levels
