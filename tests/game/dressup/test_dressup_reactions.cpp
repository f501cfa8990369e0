// The dress-up level's own touches and the princess's reactions: pupils leaning towards the
// finger, the idle glance stopped and restarted, her praise with its three draws and its gates
// (the hair's shared with the hair prompt, all re-armed together), and the completion that comes
// back after seven new praises.

#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

constexpr Vec2 kRestLeft{198, 800};
constexpr Vec2 kRestRight{248, 800};
constexpr float kSqueeze = 0.85f; // the 768 x 1024 frame's ScaleingRatio

// Where a design point of the screen lands in the layer squeezed towards its top edge.
Vec2 inLayer(Vec2 screen) {
    return Vec2(screen.x, 1024 - (1024 - screen.y) / kSqueeze);
}

struct Praise {
    const char* label;
    const char* button;
    const char* thumbs;
    int doneFlag;
    const char* sparkle;
    const char* firstLine;
    const char* secondLine;
    // The gate her line closes: "prompt_Gates" entry 3 for the hair, else "praise_Gates".
    const char* gates;
    int gate;
};
void PrintTo(const Praise& p, std::ostream* os) {
    *os << p.label;
}

// clang-format off
const Praise kPraises[] = {
    {"Hair", "btn_Hair", "thumb_Hair", 0, "Partical.mp3", "hey this hairstyle look so good.mp3",
     "amazing.mp3", "prompt_Gates", 3},
    {"Bow", "btn_Bow", "thumb_Bow", 1, "3.sparcle for eyeshadow.mp3", "wow they are so cool.mp3",
     "awesome.mp3", "praise_Gates", 0},
    {"Dress", "btn_Dress", "thumb_Dress", 2, "view_touch 2.mp3",
     "that makes me look beautiful.mp3", "that's stunning.mp3", "praise_Gates", 1},
    {"Earring", "btn_Earring", "thumb_Earring", 3, "view_touch 3.mp3", "wonderful.mp3",
     "super cool.mp3", "praise_Gates", 2},
    {"Necklace", "btn_Necklace", "thumb_Necklace", 4, "eye sparcle tap.mp3",
     "that makes me look beautiful.mp3", "i just loved it.mp3", "praise_Gates", 3},
    {"Pures", "btn_Pures", "thumb_Pures", 5, "view_touch 7.mp3", "that's marvelous.mp3",
     "lovely selection.mp3", "praise_Gates", 4},
    {"Shoes", "btn_Shoes", "thumb_Shoes", 6, "view_touch 2.mp3", "great work.mp3", "awesome.mp3",
     "praise_Gates", 5},
};
// clang-format on

// The purse offers no thumbnail 1: every praise here wears item 2, shown on every page 1.
std::string thumbTwo(const Praise& p) {
    return std::string(p.thumbs) + "[1]";
}
std::string thumbThree(const Praise& p) {
    return std::string(p.thumbs) + "[2]";
}

std::string play(const std::string& file) {
    return "playEffect " + file;
}

class ReactionTest : public DressUpTest {
protected:
    void enterAndLand() {
        enterDressUp();
        waitForEntrance();
    }

    // Opens a category and waits out its prompt's gate, so only the praise speaks.
    void openQuietly(const Praise& p) {
        pressCategory(p.button);
        sim().wait(2.1);
    }

    bool gate(const Praise& p) { return members()[p.gates][p.gate].asBool(); }

    Vec2 pupil(const char* name) const { return sprite(name)->getPosition(); }
};

class PraiseTest : public ReactionTest, public ::testing::WithParamInterface<Praise> {};

// The draw is the game's own (the bursts draw from the same source), so the test wears items
// until it has heard all three answers, each in full.
TEST_P(PraiseTest, EachDrawSpeaksItsLineAfterTheSparkle) {
    const Praise& p = GetParam();
    enterAndLand();
    openQuietly(p);
    const std::vector<std::string> answers[3] = {
        {play(p.sparkle), "stopAllEffects", play(p.firstLine), play(p.sparkle)},
        {play(p.sparkle), "stopAllEffects", play(p.secondLine), play(p.sparkle), play(p.sparkle)},
        {play(p.sparkle), "stopAllEffects", play(p.sparkle)},
    };
    bool heard[3] = {false, false, false};
    for (int wear = 0; wear < 40 && !(heard[0] && heard[1] && heard[2]); ++wear) {
        SCOPED_TRACE("wear " + std::to_string(wear));
        size_t before = mark();
        pressThumbnail(wear % 2 ? thumbThree(p) : thumbTwo(p)); // never a removal
        std::vector<std::string> said = effects(before);
        auto answer = std::find(std::begin(answers), std::end(answers), said);
        ASSERT_NE(answer, std::end(answers)) << ::testing::PrintToString(said);
        heard[answer - std::begin(answers)] = true;
        EXPECT_EQ(members()["done_Flags"][p.doneFlag].asInt(), 1);
        EXPECT_FALSE(gate(p));
        sim().wait(1.95);
        EXPECT_FALSE(gate(p));
        sim().wait(0.1);
        EXPECT_TRUE(gate(p)) << "re-armed 2 s after the line";
    }
    EXPECT_TRUE(heard[0] && heard[1] && heard[2]);
}

TEST_P(PraiseTest, WithinTwoSecondsOnlyTheSparklePlays) {
    const Praise& p = GetParam();
    enterAndLand();
    openQuietly(p);
    pressThumbnail(thumbTwo(p));
    sim().wait(1.0);
    size_t before = mark();
    pressThumbnail(thumbThree(p));
    EXPECT_EQ(effects(before), (std::vector<std::string>{play(p.sparkle)}));
}

INSTANTIATE_TEST_SUITE_P(Categories, PraiseTest, ::testing::ValuesIn(kPraises));

TEST_F(ReactionTest, TwoCategoriesWithinTwoSecondsEachSpeak) {
    enterAndLand();
    const Praise& bow = kPraises[1];
    const Praise& dress = kPraises[2];
    openQuietly(bow);
    pressThumbnail(thumbTwo(bow));
    pressCategory(dress.button);
    size_t before = mark();
    pressThumbnail(thumbTwo(dress));
    // Her answer always starts by cutting the sparkle; a closed gate leaves the sparkle alone.
    EXPECT_EQ(count(effects(before), "stopAllEffects"), 1) << "the dress kept quiet";
}

// One re-arm for every gate, scheduled once: a line spoken while it is pending does not push it
// back, so the dress may speak again barely a second after its line.
TEST_F(ReactionTest, EveryGateReopensWhenTheEarliestReArmFires) {
    enterAndLand();
    const Praise& bow = kPraises[1];
    const Praise& dress = kPraises[2];
    openQuietly(dress);
    pressThumbnail(thumbTwo(dress)); // the dress speaks first...
    sim().wait(1.0);
    pressCategory(bow.button);
    pressThumbnail(thumbTwo(bow)); // ...then the bow, while the re-arm is pending
    EXPECT_FALSE(gate(bow));
    EXPECT_FALSE(gate(dress));
    sim().wait(0.95); // 2 s after the dress's line
    EXPECT_TRUE(gate(bow)) << "the bow's gate waited for a re-arm of its own";
    EXPECT_TRUE(gate(dress));

    pressCategory(dress.button);
    sim().wait(0.1);
    size_t before = mark();
    pressThumbnail("thumb_Dress[2]");
    EXPECT_EQ(count(effects(before), "stopAllEffects"), 1) << "the dress's gate was still shut";
}

TEST_F(ReactionTest, TheHairPromptAndTheHairPraiseSilenceEachOther) {
    enterAndLand();
    const Praise& hair = kPraises[0];
    pressCategory(hair.button); // the prompt closes the shared gate
    EXPECT_FALSE(gate(hair));
    size_t before = mark();
    pressThumbnail(thumbTwo(hair));
    EXPECT_EQ(effects(before), (std::vector<std::string>{play(hair.sparkle)}))
        << "the praise spoke within 2 s of the prompt";

    sim().wait(2.1);
    pressThumbnail(thumbThree(hair)); // her line closes the prompt's gate
    pressCategory("btn_Bow");
    sim().wait(0.5);
    size_t reopened = mark();
    pressCategory(hair.button);
    EXPECT_EQ(count(effects(reopened), play("plz do a nice hairstyle.mp3")), 0);
    EXPECT_EQ(members()["panel_Category"].asInt(), 4);
}

TEST_F(ReactionTest, APraiseReArmReopensTheHairPromptToo) {
    enterAndLand();
    pressCategory("btn_Bow");
    sim().wait(2.1);
    pressThumbnail("thumb_Bow[0]"); // her praise schedules the common re-arm
    sim().wait(0.5);
    pressCategory("btn_Hair"); // the hair prompt closes its gate, due back in 2 s
    EXPECT_FALSE(members()["prompt_Gates"][3].asBool());
    sim().wait(1.5); // the bow's re-arm fires 2 s after its line, before the hair's own
    EXPECT_TRUE(members()["prompt_Gates"][3].asBool());
}

TEST_F(ReactionTest, WithoutSoundTheFlagsStillFillAndTheGatesStay) {
    enterAndLand();
    sound_var = false;
    size_t before = mark();
    for (const Praise& p : kPraises) {
        pressCategory(p.button);
        sim().wait(0.35);
        pressThumbnail(thumbTwo(p));
    }
    EXPECT_TRUE(effects(before).empty());
    engine::Json m = members();
    EXPECT_EQ(m["prompt_Gates"].dump(), "[true,true,true,true,true,true,true]");
    EXPECT_EQ(m["praise_Gates"].dump(), "[true,true,true,true,true,true]");
    sim().wait(1.0);
    EXPECT_EQ(nodesNamed("ps_PhaseComplete").size(), 1u) << "completion needs no sound";
}

// Completion ------------------------------------------------------------------------------------

class CompletionTest : public ReactionTest {
protected:
    void wearEveryCategory(int thumbIndex) {
        for (const Praise& p : kPraises) {
            pressCategory(p.button);
            watch(0.35);
            pressThumbnail(std::string(p.thumbs) + "[" + std::to_string(thumbIndex) + "]");
        }
    }
    // A completion burst runs out and leaves the scene, so the celebrations are counted as they
    // are seen, frame by frame, each burst held so that it stays itself after it has left.
    void watch(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            sim().frames(1);
            noteCelebrations();
        }
    }
    void noteCelebrations() {
        for (engine::Node* burst : nodesNamed("ps_PhaseComplete")) {
            bool known = false;
            for (const auto& seen : celebrations_)
                known = known || seen.get() == burst;
            if (!known)
                celebrations_.push_back(burst->shared_from_this());
        }
    }
    size_t celebrations() {
        noteCelebrations();
        return celebrations_.size();
    }
    std::vector<std::shared_ptr<engine::Node>> celebrations_;
};

TEST_F(CompletionTest, SevenPraisesBurstAndSetTheHomeButtonPulsing) {
    enterAndLand();
    wearEveryCategory(1);
    EXPECT_EQ(members()["done_Flags"].dump(), "[1,1,1,1,1,1,1]");
    watch(1.0);
    std::vector<engine::Node*> bursts = nodesNamed("ps_PhaseComplete");
    ASSERT_EQ(bursts.size(), 1u);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(bursts[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getFileName(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(burst->getPosition(), Vec2(384, 512));
    EXPECT_EQ(burst->getLocalZOrder(), 5000);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 1);
    EXPECT_EQ(burst->getParent(), layer());
    EXPECT_EQ(members()["done_Flags"].dump(), "[0,0,0,0,0,0,0]");

    engine::Sprite* home = sprite("img_Home");
    EXPECT_EQ(home->numberOfRunningActions(), 1u);
    watch(3.0);
    EXPECT_EQ(home->numberOfRunningActions(), 1u) << "the pulse never ends";

    watch(5.0);
    EXPECT_EQ(celebrations(), 1u) << "no new praise, no new burst";
    EXPECT_TRUE(nodesNamed("ps_PhaseComplete").empty()) << "the burst ran out and left";
}

TEST_F(CompletionTest, SevenNewPraisesCelebrateAgainWithAnotherPulse) {
    enterAndLand();
    wearEveryCategory(1);
    watch(1.0);
    ASSERT_EQ(celebrations(), 1u);
    wearEveryCategory(2);
    watch(1.0);
    EXPECT_EQ(celebrations(), 2u);
    EXPECT_EQ(sprite("img_Home")->numberOfRunningActions(), 2u);
}

TEST_F(CompletionTest, RemovalsDoNotCountTowardsCompletion) {
    enterAndLand();
    wearEveryCategory(1);
    watch(1.0);
    ASSERT_EQ(celebrations(), 1u);
    wearEveryCategory(1); // the same items again: all seven come off
    watch(1.5);
    EXPECT_EQ(members()["done_Flags"].dump(), "[0,0,0,0,0,0,0]");
    EXPECT_EQ(celebrations(), 1u);
}

TEST_F(CompletionTest, TheBurstFollowsTheLastPraiseWithinASecondAndHomeStartsPulsing) {
    enterAndLand();
    for (size_t i = 0; i + 1 < std::size(kPraises); ++i) {
        pressCategory(kPraises[i].button);
        sim().wait(0.35);
        pressThumbnail(thumbTwo(kPraises[i]));
    }
    sim().wait(1.5);
    EXPECT_TRUE(nodesNamed("ps_PhaseComplete").empty()) << "six praises completed the level";
    pressCategory(kPraises[6].button);
    pressThumbnail(thumbTwo(kPraises[6]));
    bool burst = false;
    for (int frame = 0; frame < 61 && !burst; ++frame) {
        sim().frames(1);
        burst = !nodesNamed("ps_PhaseComplete").empty();
    }
    ASSERT_TRUE(burst);
    // From her 0.85 squeeze up to the base scale x 1.1 in half a second, and back.
    engine::Sprite* home = sprite("img_Home");
    sim().wait(0.5);
    EXPECT_NEAR(home->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(home->getScaleY(), 1.1f, 0.01f);
    sim().wait(0.5);
    EXPECT_NEAR(home->getScaleY(), 1.0f, 0.01f);
}

// Touches --------------------------------------------------------------------------------------

TEST_F(ReactionTest, PupilsLeanTowardsTheFingerLeftOfTheLine) {
    enterAndLand();
    sim().down(Vec2(300, 100));
    sim().move(Vec2(500, 600));
    Vec2 finger = inLayer(Vec2(500, 600));
    engine::Json location = members()["touch_Location"];
    EXPECT_NEAR(location[0].asNumber(), finger.x, 0.01);
    EXPECT_NEAR(location[1].asNumber(), finger.y, 0.01);
    // The finger in the layer's space, the rest positions in the character's pixels.
    Vec2 left = kRestLeft + (finger - kRestLeft) * 0.005f;
    Vec2 right = kRestRight + (finger - kRestRight) * 0.005f;
    EXPECT_NEAR(pupil("img_EyeColorLeft").x, left.x, 1e-3);
    EXPECT_NEAR(pupil("img_EyeColorLeft").y, left.y, 1e-3);
    EXPECT_NEAR(pupil("img_EyeColorRight").x, right.x, 1e-3);
    EXPECT_NEAR(pupil("img_EyeColorRight").y, right.y, 1e-3);

    sim().move(Vec2(640, 600)); // right of 633: they stay where they were
    EXPECT_NEAR(pupil("img_EyeColorLeft").x, left.x, 1e-3);
    EXPECT_NEAR(members()["touch_Location"][0].asNumber(), 640, 0.01);

    sim().up(Vec2(640, 600));
    EXPECT_EQ(pupil("img_EyeColorLeft"), kRestLeft);
    EXPECT_EQ(pupil("img_EyeColorRight"), kRestRight);
}

TEST_F(ReactionTest, AFingerRightOfTheLineNeverMovesThePupils) {
    enterAndLand();
    sim().down(Vec2(700, 300));
    sim().move(Vec2(650, 500));
    sim().move(Vec2(740, 100));
    EXPECT_EQ(pupil("img_EyeColorLeft"), kRestLeft);
    EXPECT_EQ(pupil("img_EyeColorRight"), kRestRight);
    sim().up(Vec2(740, 100));
}

TEST_F(ReactionTest, TheIdleGlanceMovesBothPupilsFiveUnitsAndBack) {
    enterDressUp();
    sim().wait(5.0 + 0.5 + 0.05); // the glance has arrived and waits
    Vec2 left = pupil("img_EyeColorLeft"), right = pupil("img_EyeColorRight");
    EXPECT_FLOAT_EQ(std::fabs(left.x - kRestLeft.x), 5);
    EXPECT_FLOAT_EQ(left.x - kRestLeft.x, right.x - kRestRight.x) << "the eyes looked apart";
    EXPECT_EQ(left.y, kRestLeft.y);
    sim().wait(1.5);
    EXPECT_EQ(pupil("img_EyeColorLeft"), kRestLeft);
    EXPECT_EQ(pupil("img_EyeColorRight"), kRestRight);
}

// The lowest bit of the glance's draw picks the side: 1 to her right (+x), 0 to her left. Nothing
// else draws in the first seconds of the level, so a source reseeded just before the first
// glance gives it the first number of that seed; one seed of each parity is tried.
TEST_F(ReactionTest, TheGlancesDrawPicksItsSide) {
    for (bool toTheRight : {true, false}) {
        SCOPED_TRACE(toTheRight ? "right" : "left");
        uint32_t seed = 1;
        while (((engine::Random(seed).next() & 1u) != 0) != toTheRight)
            ++seed;
        enterDressUp();
        sim().wait(4.9);
        sim().engine().random().reseed(seed);
        sim().wait(0.65); // the glance has arrived and waits
        EXPECT_FLOAT_EQ(pupil("img_EyeColorLeft").x - kRestLeft.x, toTheRight ? 5 : -5);
        EXPECT_FLOAT_EQ(pupil("img_EyeColorRight").x - kRestRight.x, toTheRight ? 5 : -5);
    }
}

TEST_F(ReactionTest, AFingerStopsTheGlanceUntilFiveSecondsAfterItLifts) {
    enterDressUp();
    waitForEntrance();
    sim().wait(0.8); // 3.9 s
    sim().down(Vec2(300, 100));
    sim().wait(3.0); // past the build's 5 s glance
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().up(Vec2(300, 100));
    sim().wait(4.9);
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().wait(0.15);
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 1u);
}

TEST_F(ReactionTest, AnEndWithoutABeginningStillRestartsTheGlance) {
    enterDressUp();
    sim().wait(2.5);
    sim().down(Vec2(300, 100)); // the layer's touches are still off
    sim().wait(1.0);
    sim().up(Vec2(300, 100)); // at 3.5 s: the layer sees only the end
    sim().wait(1.7);          // 5.2 s: the build's glance would be under way
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().wait(3.4); // 8.6 s
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 1u);
}

TEST_F(ReactionTest, HomeLeavesAtOnceWithTheClick) {
    enterAndLand();
    Vec2 home = centre("img_Home");
    size_t before = mark();
    sim().down(home);
    EXPECT_EQ(effects(before), (std::vector<std::string>{play("Play Button.mp3")}));
    EXPECT_EQ(sim().sceneName(), "LevelScreen") << "the bounce was waited for";
    sim().up(home);
}

TEST_F(ReactionTest, ATouchOnTheArrowsRecordsWhereItLanded) {
    enterAndLand();
    pressCategory("btn_Dress");
    tapNode("img_ArrowDown");
    engine::Json location = members()["touch_Location"];
    EXPECT_NEAR(location[0].asNumber(), 600, 1);
    EXPECT_NEAR(location[1].asNumber(), 220, 1) << "the arrow's own place in the layer";
}

} // namespace
