// Page 4 of the spa: powder on the three spots and the steamer over the face, in either order;
// one spot a move; the sounds that follow the tools.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"

#include <string>

namespace {

// Where the finger puts the puff (drawn 30 above the finger) over each powder spot.
const engine::Vec2 kPuffOnSpot[3] = {{337, 638}, {279, 470}, {460, 458}};

// Both job helpers leave their tool held, so a test can read the flags before the release and must
// call lift() itself before it picks up the other tool.
class SpaPage4Test : public SpaTest {
protected:
    void enterPage4() {
        enterSpa();
        goToPage(4);
        ASSERT_EQ(Which_Page, 4);
    }
    void powderAllSpots() {
        pickUp("img_Puff");
        // A move marks at most one spot, so three spots need three moves.
        for (engine::Vec2 at : kPuffOnSpot)
            sim().move(at);
    }
    void steamTheFace() {
        pickUp("img_Steamer");
        sim().move({371, 550});
    }
};

// The label serves twice, as the printed parameter and as the test name suffix, so it must be
// unique and hold only characters googletest accepts in a name.
struct OrderCase {
    const char* label;
    bool powderFirst;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.label;
}

// SpaPage4Test already brings in the googletest fixture base, so only the parameter interface is
// added here.
class SpaPage4OrderTest : public SpaPage4Test, public ::testing::WithParamInterface<OrderCase> {};

// After the first job its own flag is set while the page flag stays clear, even once the tool is
// let go. The page flag is then read before the last lift(), which shows that the move sets it and
// not the release.
TEST_P(SpaPage4OrderTest, BothJobsFinishThePageOnTheMoveThatEndsTheSecond) {
    enterPage4();
    if (GetParam().powderFirst) {
        powderAllSpots();
        EXPECT_TRUE(flag("flag_PowderDone"));
        lift();
        EXPECT_FALSE(FlagForpageFOurSpa);
        steamTheFace();
    } else {
        steamTheFace();
        EXPECT_TRUE(flag("flag_SteamDone"));
        lift();
        EXPECT_FALSE(FlagForpageFOurSpa);
        powderAllSpots();
    }
    EXPECT_TRUE(FlagForpageFOurSpa);
    lift();
}

INSTANTIATE_TEST_SUITE_P(Orders, SpaPage4OrderTest,
                         ::testing::Values(OrderCase{"PowderThenSteam", true},
                                           OrderCase{"SteamThenPowder", false}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             return std::string(info.param.label);
                         });

// A puff over two spots marks the first not yet powdered, one a move.
TEST_F(SpaPage4Test, APuffOverTwoSpotsMarksOneAMove) {
    enterPage4();
    pickUp("img_Puff");
    node("img_Puff")->setScale(3); // large enough to cover spots 1 and 2 at once
    // Halfway between the first two entries of kPuffOnSpot: (337 + 279) / 2 = 308 and (638 + 470)
    // / 2 = 554.
    engine::Vec2 overBoth{308, 554};
    sim().move(overBoth);
    EXPECT_TRUE(entry("flag_PowderSpot", 0));
    EXPECT_FALSE(entry("flag_PowderSpot", 1));
    // A shift of 2 keeps the enlarged puff over both spots. The first is already marked, so this
    // move takes the second.
    sim().move(overBoth + engine::Vec2(2, 0));
    EXPECT_TRUE(entry("flag_PowderSpot", 1));
    EXPECT_FALSE(entry("flag_PowderSpot", 2));
    lift();
}

TEST_F(SpaPage4Test, PowderSoundFollowsThePuffAndThePowderStaysUntilTheRelease) {
    enterPage4();
    pickUp("img_Puff");
    size_t before = mark();
    sim().move(kPuffOnSpot[0]);
    EXPECT_TRUE(node("ps_Powder")->isVisible());
    EXPECT_EQ(number("sound_State"), 5);
    sim().wait(1.05);
    EXPECT_EQ(played("powder sponge.mp3", before), 2);
    // Off the face: the sound stops at once, the powder still shows.
    sim().move({700, 300});
    // A fresh mark leaves out the two plays above. The sound repeated within 1.05 s on the face,
    // so a silent second shows that the repeat has ended.
    size_t off = mark();
    sim().wait(1.0);
    EXPECT_EQ(played("powder sponge.mp3", off), 0);
    EXPECT_TRUE(node("ps_Powder")->isVisible());
    lift();
    EXPECT_FALSE(node("ps_Powder")->isVisible());
    EXPECT_EQ(node("img_Puff")->getPosition(), engine::Vec2(250, 300));
}

TEST_F(SpaPage4Test, TheSteamerLoopsItsSoundUntilLetGo) {
    enterPage4();
    // Marked before the pick-up because the pick-up itself plays the voice line and then starts
    // the machine sound. That first play is one of the two counted after the wait.
    size_t before = mark();
    pickUp("img_Steamer");
    EXPECT_EQ(played("can i have the steam.mp3", before), 1);
    EXPECT_TRUE(node("ps_Steam")->isVisible());
    std::vector<std::string> lines = audioLines(before);
    EXPECT_EQ(lines.back(), "playEffect stram mashine.mp3");
    sim().move({371, 550});
    sim().wait(2.05);
    EXPECT_EQ(played("stram mashine.mp3", before), 2);
    size_t release = mark();
    lift();
    EXPECT_FALSE(node("ps_Steam")->isVisible());
    EXPECT_GE(stoppedAll(release), 1);
    EXPECT_EQ(node("img_Steamer")->getPosition(), engine::Vec2(550, 340));
}

TEST_F(SpaPage4Test, AJarTapDropsThePuffBelowItsRest) {
    enterPage4();
    tapNode("img_LotionJar3");
    sim().wait(0.3);
    // This is 150 below (250, 300), where a released puff comes to rest.
    EXPECT_EQ(node("img_Puff")->getPosition(), engine::Vec2(250, 150));
}

TEST_F(SpaPage4Test, PuffPickUpsDoNotGrowTheTree) {
    enterPage4();
    pickUp("img_Puff");
    lift();
    size_t afterOne = sim().dump()["nodes"].size();
    for (int i = 0; i < 20; ++i) {
        pickUp("img_Puff");
        lift();
    }
    EXPECT_EQ(sim().dump()["nodes"].size(), afterOne);
    // After all the pick-ups the powder must still hang on the puff, not on some other node.
    EXPECT_EQ(node("ps_Powder")->getParent(), node("img_Puff"));
}

} // namespace
