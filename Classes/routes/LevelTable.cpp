// The rows of the level table: the only file that names every level's scene class.

#include "launch/LevelTable.h"

#include "dressup/Play_DressUp.h"
#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"
#include "spa/HelloWorld.h"

#include <algorithm>

using engine::Vec2;

namespace Levels {

// Built on the first call and kept for the whole run, which lets find hand out pointers into it.
// The next fields chain spa to makeup to dress-up, where std::nullopt ends the chain.
const std::vector<Level>& all() {
    static const std::vector<Level> kLevels = {
        {LevelId::Spa, "img_TileSpa", "tile_SPA.png", Vec2(195, 550), Vec2(192, 724), false,
         Spa_Lock, true, &HelloWorld::scene, LevelId::MakeUp, SceneTransition::ProgressInOut},
        {LevelId::MakeUp, "img_TileMakeup", "MAKEUP.png", Vec2(573, 325), Vec2(572, 492), false,
         Makeup_Lock, false, &Play_MakeUp::scene, LevelId::DressUp, SceneTransition::AtOnce},
        {LevelId::DressUp, "img_TileDressup", "tile_DRESSUP.png", Vec2(200, 20), Vec2(157, 213),
         true, Dressup_Lock, false, &Play_DressUp::scene, std::nullopt, SceneTransition::AtOnce},
    };
    return kLevels;
}

// Searches by id, so the order of the rows doesn't matter here. Returns null for an id without a
// row; openLevel and openLevelAfter test for that and then leave the scene unchanged.
const Level* find(LevelId id) {
    const std::vector<Level>& levels = all();
    auto row = std::find_if(levels.begin(), levels.end(),
                            [id](const Level& level) { return level.id == id; });
    return row == levels.end() ? nullptr : &*row;
}

} // namespace Levels
