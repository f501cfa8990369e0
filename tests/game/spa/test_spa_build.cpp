// The spa's build: what it shows and where, the members and flags it starts from, the shared
// state it resets and keeps, the platform calls, the greeting, the strip sliding in and the
// first 2.0 s without touches.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionProgressInOut.h"

#include <string>
#include <vector>

namespace {

// Adds nothing to SpaTest; it only gives the build tests a suite name of their own.
class SpaBuildTest : public SpaTest {};

// The default entry waits 2.1 s, past the strip's 1.5 s slide, so the page tools are at rest when
// their world boxes are read.
TEST_F(SpaBuildTest, ShowsTheSceneWhereTheBuildPutsIt) {
    enterSpa();
    struct Expected {
        const char* name;
        const char* picture;
        engine::Vec2 world; // centre of the world box
        int z;
    };
    // Page tools are drawn 180 below their page positions.
    for (const Expected& e : {
             // World centres include the strip's offset: img_Shower1 has its home at (600, 250) on
             // the page, and 250 - 180 gives the 70 expected below.
             Expected{"img_Background", "Background.png", {384, 512}, 1},
             Expected{"img_MaskLayer", "Mask_1.png", {371, 552}, 10},
             Expected{"img_FaceForTexture", "Character_01.png", {373, 440}, 10},
             Expected{"img_FaceSpots", "face_blackag.png", {371, 550}, 10},
             Expected{"img_MaskArea", "Mask_1.png", {371, 550}, 2},
             Expected{"img_Towel", "Spa-Towel2.png", {368, 762}, 12},
             Expected{"img_EyesClosed", "eye_animation.png", {367, 608}, 49},
             Expected{"img_BrowHair[27]", "_ rd(7).png", {217, 650}, 12},
             Expected{"img_BrowHair[7]", "_ lu(1).png", {426, 660}, 12},
             Expected{"img_Pimple[0]", "Pimpal_1.png", {403, 567}, 13},
             Expected{"img_Pimple[8]", "Pimpal_9.png", {311, 530}, 13},
             Expected{"img_ToolPanel", "Panel.png", {382, 50}, 50},
             Expected{"img_Home", "Menu.png", {67, 950}, 480},
             Expected{"img_NextLevel", "Arrow_Next.png", {716, 950}, 470},
             Expected{"img_PageNext", "Arrow_Next.png", {700, 300}, 100},
             Expected{"img_LotionJar1", "Lotion_01.png", {100, 120}, 1},
             Expected{"img_Applicator1", "Lotion-Aplayer_01.png", {250, 120}, 1},
             Expected{"img_Shower1", "Panel-Shower.png", {600, 70}, 1},
             Expected{"img_RedDot", "red_dot.png", {0, 130}, 25},
         }) {
        // All rows share the same assertions, so the trace names the row that failed.
        SCOPED_TRACE(e.name);
        // The cast gives null for a missing node as well as for one that is not a sprite, and the
        // ASSERT then ends the test before the pointer is used.
        auto* sprite = dynamic_cast<engine::Sprite*>(node(e.name));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFileName(), e.picture);
        EXPECT_EQ(sprite->worldBoundingBox().center(), e.world);
        EXPECT_EQ(sprite->getLocalZOrder(), e.z);
    }
    // The mask draws above the face and its spots (same z, added after them), under rt_Face.
    std::vector<engine::Node*> order = layer()->childrenInDrawOrder();
    // Turns a name into its index in the draw order. A node that is not in the list gets the
    // list's length and so counts as drawn last.
    auto at = [&](const char* name) {
        return std::find(order.begin(), order.end(), node(name)) - order.begin();
    };
    // A smaller index is drawn earlier and therefore lies underneath.
    EXPECT_LT(at("img_FaceForTexture"), at("img_MaskLayer"));
    EXPECT_LT(at("img_FaceSpots"), at("img_MaskLayer"));
    EXPECT_LT(at("img_MaskLayer"), at("rt_Face"));

    // On page 1 the back arrow is parked far off the screen instead of being hidden; the lips and
    // the remover hand exist too, but at zero width.
    EXPECT_EQ(node("img_PagePrev")->getPosition(), engine::Vec2(20000, 20000));
    EXPECT_EQ(node("img_LipsWhite")->getScaleX(), 0);
    EXPECT_EQ(node("img_RemoverHand")->getScaleX(), 0);
    EXPECT_FALSE(node("img_CharacterRef")->isVisible());
    EXPECT_FALSE(node("ps_Steam")->isVisible());
    EXPECT_EQ(node("ps_Steam")->getParent(), node("img_Steamer"));
    EXPECT_EQ(node("img_LotionJar1")->getTag(), 101);
    EXPECT_EQ(node("img_Shower1")->getTag(), 103);
    // The pages hang under the strip, so moving scroll_Pages moves all four together.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(node("layer_Page[" + std::to_string(i) + "]")->getParent(), node("scroll_Pages"));
    EXPECT_EQ(node("scroll_Pages")->getPosition(), engine::Vec2(0, -180));
    EXPECT_EQ(node("scroll_Pages")->getLocalZOrder(), 51);
}

// Reads the members without the 2.1 s wait, because flag_TouchReady and flag_EntryDone turn true
// once the first 2.0 s are over.
TEST_F(SpaBuildTest, MembersStartAtTheirBuildValues) {
    enterSpa(false);
    engine::Json m = members();
    for (const char* on :
         {"flag_RedrawFace1", "flag_RedrawFace2", "flag_EyeSlotAFree", "flag_EyeSlotBFree",
          "flag_Cucumber1Available", "flag_PimplesPending", "flag_HairsLeft", "flag_TweezerPhase1",
          "flag_VoiceMask1", "flag_VoiceShowerPlease"})
        EXPECT_TRUE(m[on].asBool()) << on;
    for (const char* off :
         {"flag_TouchReady", "flag_EntryDone", "flag_HoldApplicator1", "flag_Painting",
          "flag_Mask1Complete", "flag_VoiceEyeMask", "flag_SpaCompleted", "flag_NextPulsing"})
        EXPECT_FALSE(m[off].asBool()) << off;
    EXPECT_EQ(m["flag_Mask1Spot"].size(), 21u);
    EXPECT_EQ(m["flag_PimpleGone"].size(), 9u);
    EXPECT_EQ(m["flag_PowderSpot"].size(), 3u);
    // Homes are kept in page coordinates, x at index 0 and y at index 1, without the strip's -180.
    EXPECT_EQ(m["home_Shower1"][0].asNumber(), 600);
    EXPECT_EQ(m["home_Shower1"][1].asNumber(), 250);
    EXPECT_EQ(m["home_Shower2"][1].asNumber(), 250);
    EXPECT_EQ(m["last_Page"].asInt(), 0);

    // The dump carries the same table.
    engine::Json dumped = sim().dump()["members"];
    // Comparing the serialised text checks names, order and values at once. The test runs no
    // frames between the two reads, so the members have no time to move on.
    EXPECT_EQ(dumped.dump(), m.dump());
}

TEST_F(SpaBuildTest, ResetsTheVisitsStateAndKeepsTheWashes) {
    launch();
    sim().frames(2);
    // Every value is set away from what a fresh visit would show, so a reset can be told from a
    // value that was never touched.
    Hair_var = 3;
    Dress_var = 2;
    FlagForPageoneSpa = FlagForpageFOurSpa = true;
    FlagMaskWash = true;
    FlagforpimpleCompletion = Flagforeyesbrow = true;
    // These three stay true across the build: they record washes, while FlagMaskWash above is
    // cleared with the visit.
    FlagForSHowerAfterMask = FlagForSHowerAfterMask2 = FlagMaskWash2 = true;
    Which_Page = 3;
    // Marked before the scene is replaced, so the platform calls and the greeting made during the
    // build are counted.
    size_t before = mark();
    openSpa(false);

    EXPECT_EQ(Hair_var, 0);
    EXPECT_EQ(Dress_var, 0);
    EXPECT_FALSE(FlagForPageoneSpa);
    EXPECT_FALSE(FlagForpageFOurSpa);
    EXPECT_FALSE(FlagMaskWash);
    EXPECT_FALSE(FlagforpimpleCompletion);
    EXPECT_FALSE(Flagforeyesbrow);
    EXPECT_TRUE(FlagForSHowerAfterMask);
    EXPECT_TRUE(FlagForSHowerAfterMask2);
    EXPECT_TRUE(FlagMaskWash2);

    std::vector<std::string> calls = javaMethods(before);
    // Guards the front() below, which needs a non-empty list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "hideMore");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sendScreen"), calls.end());
    bool sent = false;
    // One sendScreen event with the spa's screen name is enough; other java events since the mark
    // are passed over.
    for (const engine::Event& e : eventsOfType("java", before))
        sent = sent || (e.fields["method"].asString() == "sendScreen" &&
                        e.fields["args"][0].asString() == "Moonpetal_SPAVIEW");
    EXPECT_TRUE(sent);
    EXPECT_EQ(played("hey i wana get ready today.mp3", before), 1);
}

// The strip slides in from the left for 1.5 s; page 1 is published when it lands, and its
// entry runs then, even when the scene before left a page published.
TEST_F(SpaBuildTest, StripSlidesInAndPageOneIsEnteredOnEveryVisit) {
    launch();
    sim().frames(2);
    Which_Page = 1; // the last visit's page, published once more on its last frame
    openSpa(false);
    // The build takes the stale 1 back to 0, so publishing page 1 at the landing is a change
    // again.
    EXPECT_EQ(Which_Page, 0);
    EXPECT_LT(node("scroll_Pages")->getPositionX(), -1000);
    // 1.4 s is just short of the 1.5 s slide and the further 0.2 s goes past it, so the state is
    // checked on both sides of the landing.
    sim().wait(1.4);
    EXPECT_EQ(number("last_Page"), 0);
    sim().wait(0.2);
    EXPECT_EQ(Which_Page, 1);
    EXPECT_EQ(number("last_Page"), 1);
    EXPECT_EQ(node("scroll_Pages")->getPosition(), engine::Vec2(0, -180));
    auto* mask = dynamic_cast<engine::Sprite*>(node("img_MaskLayer"));
    EXPECT_EQ(mask->getFileName(), "Mask_1.png");
}

TEST_F(SpaBuildTest, TouchesDoNothingForTwoSecondsWhileTheBackKeyWorks) {
    enterSpa(false);
    sim().wait(1.0);
    // Marked a second into the visit, so the greeting played by the build does not count as a
    // sound made by the taps.
    size_t before = mark();
    tapNode("img_Home");
    // The strip is still sliding at this point, so the tool's centre is looked up at the moment of
    // the tap.
    sim().tap(centre("img_Applicator1"));
    sim().frames(2);
    EXPECT_EQ(sim().sceneName(), "HelloWorld");
    EXPECT_TRUE(eventsOfType("audio", before).empty());
    EXPECT_FALSE(flag("flag_TouchReady"));

    sim().back();
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

TEST_F(SpaBuildTest, TouchesComeOnAfterTwoSeconds) {
    enterSpa(false);
    sim().wait(1.9);
    EXPECT_FALSE(layer()->isTouchEnabled());
    EXPECT_FALSE(flag("flag_EntryDone"));
    // The page's own layer already takes touches while the spa's layer does not; only the latter
    // waits for the 2.0 s.
    EXPECT_TRUE(dynamic_cast<engine::Layer*>(node("layer_Page[0]"))->isTouchEnabled());
    sim().wait(0.2);
    EXPECT_TRUE(layer()->isTouchEnabled());
    EXPECT_TRUE(flag("flag_TouchReady"));
    EXPECT_TRUE(flag("flag_EntryDone"));
}

// Home, the back key and the next-level arrow end the looping sounds before they leave; the
// buttons' click still plays.
struct LeaveCase {
    const char* button;
    const char* scene;
};
// GoogleTest finds this by argument lookup and prints the button's name for a case instead of its
// raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.button;
}

// SpaTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SpaLeaveTest : public SpaTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SpaLeaveTest, ButtonStopsTheSoundsThenClicksAndLeaves) {
    enterSpa();
    size_t before = mark();
    // Kept for the release as well, since the press may already have started the change of scene
    // and the button need not be found again.
    engine::Vec2 at = centre(GetParam().button);
    sim().down(at);
    // Read between press and release, which shows that the sounds belong to the press.
    std::vector<std::string> lines = audioLines(before);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "stopAllEffects");
    // The click comes after every stop (the makeup's own build stops the effects too), so it is
    // heard.
    EXPECT_EQ(lines.back(), "playEffect Play Button.mp3");
    EXPECT_EQ(played("Play Button.mp3", before), 1);
    sim().up(at);
    // The next-level arrow goes through its 0.2 s transition.
    EXPECT_TRUE(waitForScene(GetParam().scene, 0.25));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SpaLeaveTest,
                         ::testing::Values(LeaveCase{"img_Home", "LevelScreen"},
                                           LeaveCase{"img_NextLevel", "Play_MakeUp"}));

TEST_F(SpaBuildTest, NextLevelGoesThroughAProgressTransition) {
    enterSpa();
    tapNode("img_NextLevel");
    engine::Scene* next = sim().engine().director().getRunningScene();
    EXPECT_NE(dynamic_cast<engine::TransitionProgressInOut*>(next), nullptr);
    // Halfway through the 0.2 s the transition is still the running scene; the 0.15 s further down
    // brings the total to 0.25 s, when the makeup scene has taken its place.
    sim().wait(0.1);
    EXPECT_NE(
        dynamic_cast<engine::TransitionProgressInOut*>(sim().engine().director().getRunningScene()),
        nullptr);
    sim().wait(0.15);
    EXPECT_EQ(
        dynamic_cast<engine::TransitionProgressInOut*>(sim().engine().director().getRunningScene()),
        nullptr);
    EXPECT_EQ(sim().sceneName(), "Play_MakeUp");
}

TEST_F(SpaBuildTest, BackKeyWhileTheShowerRunsStopsItsLoop) {
    enterSpa();
    pickUp("img_Shower1");
    std::vector<std::string> held = audioLines();
    // Without the loop running, a stop on the back key would prove nothing.
    ASSERT_EQ(held.back(), "playEffect shower.mp3");
    size_t before = mark();
    sim().back();
    std::vector<std::string> lines = audioLines(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "stopAllEffects");
    // Unlike Home and the next-level arrow, the back key leaves without a click.
    EXPECT_EQ(played("Play Button.mp3", before), 0);
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

TEST_F(SpaBuildTest, LevelScreenSpaTileOpensTheSpaAndHomeLeadsBack) {
    launch();
    goToLevelScreen();
    tapNode("img_TileSpa");
    // The tile does not open the spa at once: LevelScreen is still there after 0.4 s, and the spa
    // must follow within 0.2 s more.
    sim().wait(0.4);
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
    EXPECT_TRUE(waitForScene("HelloWorld", 0.2));
    // Home ignores taps during the first 2.0 s, so the way back can be tried only after this wait.
    sim().wait(2.1);
    tapNode("img_Home");
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

} // namespace
