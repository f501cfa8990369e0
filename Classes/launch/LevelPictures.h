#pragma once

#include "launch/LevelTable.h"

#include <string>
#include <vector>

// The pictures a level's build asks for, decoded ahead a frame's share at a time (the engine
// decodes waiting pictures at the start of every frame) while the scene before it still plays,
// so that the level's first frame builds from the texture cache instead of decoding them all.
namespace LevelPictures {
// What the level's row declares, then whatever its earlier builds in this run were seen to ask
// for beyond that; each once.
std::vector<std::string> of(LevelId id);
// The name of the cache's list that notes what the level's build asks for.
std::string listName(LevelId id);
void decodeAhead(LevelId id);
// The pictures of the level that the row's next-level button leads to; nothing for the last.
void decodeAheadLevelAfter(LevelId id);
} // namespace LevelPictures
