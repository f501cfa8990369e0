#pragma once

#include "launch/LevelTable.h"

// How one scene moves on to another without knowing it. Each call builds the new scene at once
// and has the director switch to it, as a direct replace would; the level table says which
// transition a level's next-level button uses. Defined in routes/, beside the level table.
namespace SceneRoutes {
// The launch's first scene.
void runSplash();
void openTitle();
void openLevelScreen();
void openLevel(LevelId id);
// The level after this one in the table, with the transition its row asks for; nothing when it
// is the last.
void openLevelAfter(LevelId id);
} // namespace SceneRoutes
