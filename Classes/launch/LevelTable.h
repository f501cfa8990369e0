#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

// The level screen's numbers for its levels, as its chosen_Level shows them.
enum class LevelId { DressUp = 1, MakeUp = 2, Spa = 3 };

enum class SceneTransition { AtOnce, ProgressInOut };

// One level of the game: its tile on the level screen, the key that opens it, how its scene is
// made and where its next-level button leads.
struct Level {
    LevelId id;
    const char* tileMember; // the level screen's member that holds the tile
    const char* tilePicture;
    engine::Vec2 tilePosition;
    engine::Vec2 burstAt; // where the level screen's burst goes off when the level is chosen
    bool tileWobbles;     // the tile gives a jelly shake when it is tapped
    const char* lockKey;  // non-zero: the tile is open
    // False: shut on a fresh install and opened when the first level has been finished.
    bool openOnFirstInstall;
    std::shared_ptr<engine::Scene> (*makeScene)();
    // Every picture the scene's build asks for, as the shared state stands now (the appearance
    // selections dress the princess), declared beside the build so that it can be decoded
    // before the level is first entered.
    std::vector<std::string> (*buildPictures)();
    std::optional<LevelId> next;
    SceneTransition toNext = SceneTransition::AtOnce;
};

// The levels of the running game, in the order they are played (the rows are written in
// routes/SceneTable.cpp). The level screen builds its tiles and taps from them, the launch seeds
// the lock keys from them and a level opens the next one through them, so a new level is a
// folder of its own and a row.
namespace Levels {
// Empty when no game is running.
const std::vector<Level>& all();
// The row of a level; null for a number no level has.
const Level* find(LevelId id);
} // namespace Levels
