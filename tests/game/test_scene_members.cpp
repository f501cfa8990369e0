// The dump's members: the running scene layer's own values under their member names, read as
// they are at the moment of the dump.

#include "GameTest.h"

#include "Snapshot.h"

#include "engine/app/Engine.h"

TEST_F(GameTest, DumpListsTheRunningScenesMembers) {
    launch();
    sim().frames(2);
    engine::Json splash = Snapshot::take(sim().engine());
    EXPECT_EQ(splash["members"]["win_Size"].dump(), "[768,1024]");

    goToLevelScreen();
    engine::Json levels = Snapshot::take(sim().engine());
    EXPECT_EQ(levels["scene"].asString(), "LevelScreen");
    EXPECT_EQ(levels["members"]["chosen_Level"].asInt(), 0);

    tapNode("img_TileSpa");
    engine::Json chosen = Snapshot::take(sim().engine());
    EXPECT_EQ(chosen["members"]["chosen_Level"].asInt(), 3);
    engine::Vec2 tile = centre("img_TileSpa");
    const engine::Json& touched = chosen["members"]["touch_Location"];
    // Within the rounding of view pixels and the tile's sway since the tap.
    EXPECT_NEAR(touched[0].asNumber(), tile.x, 4.0);
    EXPECT_NEAR(touched[1].asNumber(), tile.y, 4.0);
}
