// The princess's praise after each item: tap sounds, gates and their one shared re-arm, done
// flags, the random lines, and the celebration that needs nine new praises each time.

#include "MakeUpTest.h"
#include "SceneTree.h"

#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Choice {
    const char* tool;
    int page;
    const char* thumbnails;
};

const Choice kHair{"btn_Hair", 1, "thumb_Hair"};
const Choice kEyes{"btn_Eyes", 1, "thumb_Eyes"};
const Choice kShadow{"btn_EyeShadow", 2, "thumb_EyeShadow"};
const Choice kLashes{"btn_EyeLashPen", 2, "thumb_EyeLash"};
const Choice kLiner{"btn_EyeLinerPen", 3, "thumb_EyeLiner"};
const Choice kBlush{"btn_BlushBrush", 3, "thumb_Blush"};
const Choice kLips{"btn_Lipstick", 4, "thumb_Lipstick"};
const Choice kEarring{"btn_Earring", 4, "thumb_Earring"};
const Choice kNecklace{"btn_Necklace", 5, "thumb_Necklace"};

class MakeUpReactions : public MakeUpTest {
protected:
    // Opens the category and chooses item n (1 to 4), after waiting out the hair's prompt gate.
    void choose(const Choice& c, int n) {
        openCategory(c.tool, c.page);
        if (c.thumbnails == std::string("thumb_Hair"))
            sim().wait(2.1);
        pressThumbnail(std::string(c.thumbnails) + "[" + std::to_string(n - 1) + "]");
    }
    // All nine, ending with last.
    void chooseAllNine(int n, const Choice& last) {
        for (const Choice* c :
             {&kHair, &kEyes, &kShadow, &kLashes, &kLiner, &kBlush, &kLips, &kEarring, &kNecklace})
            if (c->tool != last.tool)
                choose(*c, n);
        choose(last, n);
    }
    // A completion burst runs out and leaves the scene, so celebrations are counted as they are
    // seen: each burst is held, so that it stays itself after it has left.
    int celebrations() {
        engine::Scene* scene = sim().engine().director().getRunningScene();
        for (engine::Node* node : SceneTree::inDrawOrder(scene)) {
            if (node->getName() != "ps_PhaseComplete")
                continue;
            bool known = false;
            for (const auto& seen : celebrations_)
                known = known || seen.get() == node;
            if (known)
                continue;
            auto* burst = dynamic_cast<engine::ParticleSystem*>(node);
            if (!burst) {
                ADD_FAILURE() << "a celebration that is no burst";
                continue;
            }
            EXPECT_EQ(burst->getFileName(), "PhaseCompleteParticle.plist");
            EXPECT_EQ(burst->getPosition(), engine::Vec2(384, 512));
            EXPECT_EQ(burst->getLocalZOrder(), 5000);
            celebrations_.push_back(node->shared_from_this());
        }
        return int(celebrations_.size());
    }
    // Frame by frame, so no celebration comes and goes unseen.
    void watch(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            sim().frames(1);
            celebrations();
        }
    }
    std::vector<std::shared_ptr<engine::Node>> celebrations_;
    // Runs frames until the celebrations reach that number; false if not within 1 s.
    bool untilCelebration(int number) {
        for (int i = 0; i <= 61; ++i) {
            if (celebrations() == number)
                return true;
            sim().frames(1);
        }
        return false;
    }
    // What the praise played after stopping the other sounds, empty when it chose no line.
    Lines lineAfterStop(size_t since) {
        Lines heard = audioLines(since);
        auto stop = std::find(heard.begin(), heard.end(), "stopAllEffects");
        if (stop == heard.end())
            return {};
        Lines out;
        for (auto it = stop + 1; it != heard.end(); ++it)
            out.push_back(it->substr(std::string("playEffect ").size()));
        return out;
    }
};

struct LinesCase {
    const char* name;
    void (Play_MakeUp::*praise)(float);
    int flag; // index into the done flags and the praise gates
    Lines taps;
    Lines lines[3]; // what follows the stop, for random mod 3
};

// Each praise function, with its gate open, taps, stops the other sounds and speaks the
// sequence its random draw picks. The draw is read ahead from a copy of the game's source, and
// each function is called until every one of its three sequences has been heard.
TEST_F(MakeUpReactions, EveryPraiseSpeaksTheSequenceItsDrawPicks) {
    using P = Play_MakeUp;
    const std::string hair = "Partical.mp3", eyes = "3.sparcle for eyeshadow.mp3",
                      shadow = "4.sparcle for eyelases.mp3", sparkle = "eye sparcle tap.mp3",
                      touch2 = "view_touch 2.mp3", touch3 = "view_touch 3.mp3",
                      touch7 = "view_touch 7.mp3";
    const LinesCase cases[] = {
        {"hair",
         &P::SoundForHairAppreciation,
         0,
         {hair},
         {{"hey this hairstyle look so good.mp3", hair}, {"amazing.mp3", hair, hair}, {hair}}},
        {"eye colour",
         &P::SoundForEyeLenseAppreciation,
         1,
         {eyes},
         {{"wow they are so cool.mp3", eyes}, {"awesome.mp3", eyes, eyes}, {eyes}}},
        {"eye shadow",
         &P::SoundForEyeShadowAppreciation,
         2,
         {shadow},
         {{"wow amazing.mp3", shadow}, {"wow i'm blushing.mp3", shadow, shadow}, {shadow}}},
        {"eyelashes",
         &P::SoundForEyeLashesAppreciation,
         3,
         {sparkle},
         {{sparkle, "so preety.mp3"}, {sparkle, "i just loved it.mp3", sparkle}, {sparkle}}},
        {"eyeliner",
         &P::SoundForEyeLinerAppreciation,
         4,
         {touch2},
         {{"that makes me look beautiful.mp3", touch2},
          {"that's stunning.mp3", touch2, touch2},
          {touch2}}},
        {"blush",
         &P::SoundForBlushAppreciation,
         5,
         {sparkle},
         {{"that makes me look beautiful.mp3", sparkle},
          {"wow i'm blushing.mp3", sparkle, sparkle},
          {sparkle}}},
        {"lipstick",
         &P::SoundForLipstickAppreciation,
         6,
         {touch7},
         {{"that's marvelous.mp3", touch7}, {"lovely selection.mp3", touch7, touch7}, {touch7}}},
        {"earrings",
         &P::SoundForEaringAppreciation,
         7,
         {touch3},
         {{"wonderful.mp3", touch3}, {"super cool.mp3", touch3, touch3}, {touch3}}},
        {"necklace",
         &P::SoundForNecklaceAppreciation,
         8,
         {touch7, touch3},
         {{"great work.mp3", touch3}, {"awesome.mp3", touch3, touch3}, {touch3}}},
    };
    enterMakeUp();
    engine::Scene* scene = sim().engine().director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    auto* layer = dynamic_cast<Play_MakeUp*>(scene->getChildren().front().get());
    ASSERT_NE(layer, nullptr);

    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool heard[3] = {};
        for (int call = 0; call < 60 && !(heard[0] && heard[1] && heard[2]); ++call) {
            layer->soundForhair_soundFlag(0); // every gate open
            engine::Random ahead = sim().engine().random();
            const int r = int(ahead.next() % 3);
            size_t before = mark();
            (layer->*c.praise)(0);
            Lines expected;
            for (const std::string& tap : c.taps)
                expected.push_back("playEffect " + tap);
            expected.push_back("stopAllEffects");
            for (const std::string& sound : c.lines[r])
                expected.push_back("playEffect " + sound);
            ASSERT_EQ(audioLines(before), expected) << "random mod 3 = " << r;
            EXPECT_TRUE(flags("done_Flags")[c.flag]);
            EXPECT_FALSE(flags("praise_Gates")[c.flag]);
            heard[r] = true;
        }
        EXPECT_TRUE(heard[0] && heard[1] && heard[2]);
    }
}

TEST_F(MakeUpReactions, PraiseTapsThenSpeaksOneOfItsThreeLines) {
    const Lines choices[] = {
        {"that's marvelous.mp3", "view_touch 7.mp3"},
        {"lovely selection.mp3", "view_touch 7.mp3", "view_touch 7.mp3"},
        {"view_touch 7.mp3"},
    };
    enterMakeUp();
    showToolPage(4);
    pressTool("btn_Lipstick");
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        size_t before = mark();
        pressThumbnail("thumb_Lipstick[" + std::to_string(n - 1) + "]");
        Lines heard = audioLines(before);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), "playEffect view_touch 7.mp3");
        Lines line = lineAfterStop(before);
        EXPECT_TRUE(std::find(std::begin(choices), std::end(choices), line) != std::end(choices))
            << ::testing::PrintToString(line);
        EXPECT_TRUE(flags("done_Flags")[6]);
        EXPECT_FALSE(flags("praise_Gates")[6]);
        sim().wait(2.1); // the re-arm opens every gate again
        EXPECT_EQ(flags("praise_Gates"), std::vector<bool>(9, true));
    }
}

// Two categories within 2 s both find their gates open; the second stops the first's sounds.
TEST_F(MakeUpReactions, TwoCategoriesPraisedTogetherBothSpeak) {
    enterMakeUp();
    showToolPage(4);
    pressTool("btn_Lipstick");
    size_t before = mark();
    pressThumbnail("thumb_Lipstick[0]");
    pressTool("btn_Earring");
    pressThumbnail("thumb_Earring[0]");
    EXPECT_EQ(count(audioLines(before), "stopAllEffects"), 3) << "two praises and a prompt";
    std::vector<bool> done = flags("done_Flags");
    EXPECT_TRUE(done[6]);
    EXPECT_TRUE(done[7]);
}

struct TwiceCase {
    Choice choice;
    Lines taps; // the hair's own sparkle as it goes on, then the praise's tap sounds
    double rearm;
};

// Praised twice within its re-arm delay: the second time only the tap sound.
TEST_F(MakeUpReactions, SameCategoryTwiceWithinItsReArmOnlyTaps) {
    const TwiceCase cases[] = {
        {kLips, {"view_touch 7.mp3"}, 2.0},
        {kLashes, {"eye sparcle tap.mp3"}, 3.0},
        {kEyes, {"3.sparcle for eyeshadow.mp3"}, 2.0},
        {kHair, {"Partical.mp3", "Partical.mp3"}, 2.0},
        {kShadow, {"4.sparcle for eyelases.mp3"}, 2.0},
        {kLiner, {"view_touch 2.mp3"}, 2.0},
        {kBlush, {"eye sparcle tap.mp3"}, 2.0},
        {kEarring, {"view_touch 3.mp3"}, 2.0},
        {kNecklace, {"view_touch 7.mp3", "view_touch 3.mp3"}, 2.0},
    };
    launch();
    sim().frames(2);
    for (const TwiceCase& c : cases) {
        SCOPED_TRACE(c.choice.tool);
        reenterMakeUp();
        choose(c.choice, 1);
        sim().wait(c.rearm - 0.3);
        size_t before = mark();
        pressThumbnail(std::string(c.choice.thumbnails) + "[1]");
        EXPECT_EQ(effects(before), c.taps);
        sim().wait(0.4);
        before = mark();
        pressThumbnail(std::string(c.choice.thumbnails) + "[2]");
        EXPECT_FALSE(lineAfterStop(before).empty()) << "the gate is open again";
    }
}

// One re-arm for all: a line spoken while it is pending does not push it back, so the lashes'
// gate opens with the eye shadow's 2 s re-arm, not 3 s after the lashes' line.
TEST_F(MakeUpReactions, GatesReopenWithTheEarliestPendingReArm) {
    enterMakeUp();
    showToolPage(2);
    pressTool("btn_EyeLashPen");
    sim().wait(3.1); // the lashes' prompt gate is open again
    pressTool("btn_EyeShadow");
    pressThumbnail("thumb_EyeShadow[0]"); // re-arm due in 2.0 s
    sim().wait(1.0);
    pressTool("btn_EyeLashPen");
    size_t before = mark();
    pressThumbnail("thumb_EyeLash[0]"); // speaks; its own 3 s re-arm is not scheduled
    ASSERT_FALSE(lineAfterStop(before).empty());
    EXPECT_FALSE(flags("praise_Gates")[3]);
    sim().wait(1.0);
    EXPECT_EQ(flags("praise_Gates"), std::vector<bool>(9, true));
    before = mark();
    pressThumbnail("thumb_EyeLash[1]");
    EXPECT_FALSE(lineAfterStop(before).empty()) << "about 1 s after the lashes' line";
}

// The hair's praise gate is its prompt gate: a hair chosen within 2 s of the prompt only taps
// and sets no done flag.
TEST_F(MakeUpReactions, HairChosenRightAfterItsPromptOnlyTaps) {
    enterMakeUp();
    pressTool("btn_Hair");
    size_t before = mark();
    pressThumbnail("thumb_Hair[0]");
    EXPECT_EQ(effects(before), (Lines{"Partical.mp3", "Partical.mp3"}));
    EXPECT_FALSE(flags("done_Flags")[0]);
    EXPECT_EQ(Hair_var, 1);
}

TEST_F(MakeUpReactions, CompletionAfterNinePraisesAndAgainAfterNineMore) {
    enterMakeUp();
    chooseAllNine(1, kLips);
    EXPECT_EQ(flags("done_Flags"), std::vector<bool>(9, true));
    ASSERT_TRUE(untilCelebration(1));
    EXPECT_EQ(flags("done_Flags"), std::vector<bool>(9, false));

    // Within the last praise's re-arm the lipstick only taps and sets no flag.
    size_t before = mark();
    pressThumbnail("thumb_Lipstick[1]");
    EXPECT_EQ(effects(before), (Lines{"view_touch 7.mp3"}));
    EXPECT_FALSE(flags("done_Flags")[6]);

    EXPECT_GT(node("btn_Next")->numberOfRunningActions(), 0u) << "the next button pulses";
    float low = 10, high = 0;
    for (int i = 0; i < 60; ++i) {
        sim().frames(1);
        low = std::min(low, node("btn_Next")->getScaleX());
        high = std::max(high, node("btn_Next")->getScaleX());
    }
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_NEAR(high, 1.1f, 0.02f);
    watch(3.0);
    EXPECT_EQ(celebrations(), 1);

    chooseAllNine(3, kEarring); // item 2 of the lipstick is worn: pressing it would take it off
    EXPECT_TRUE(untilCelebration(2));
    // One pulse at a time: a second would fight the first for the button's scale.
    EXPECT_EQ(node("btn_Next")->numberOfRunningActions(), 1u);
}

// The eye colour (like the eye shadow and the earrings) sets its flag with the tap alone.
TEST_F(MakeUpReactions, EyeColourSetsItsFlagEvenWithItsGateShut) {
    enterMakeUp();
    chooseAllNine(1, kEyes);
    ASSERT_TRUE(untilCelebration(1));
    size_t before = mark();
    pressThumbnail("thumb_Eyes[1]");
    EXPECT_EQ(effects(before), (Lines{"3.sparcle for eyeshadow.mp3"}));
    EXPECT_TRUE(flags("done_Flags")[1]);
}

TEST_F(MakeUpReactions, WithTheSoundOffNoPraiseNoFlagsNoCelebration) {
    enterMakeUp();
    sound_var = false;
    size_t before = mark();
    chooseAllNine(1, kNecklace);
    watch(2.0);
    EXPECT_EQ(Nackless_var, 1);
    EXPECT_TRUE(shown("img_Necklace"));
    EXPECT_EQ(flags("done_Flags"), std::vector<bool>(9, false));
    EXPECT_EQ(celebrations(), 0);
    for (const std::string& e : effects(before))
        EXPECT_EQ(e, "Play Button.mp3");
    tapNode("btn_Next");
    EXPECT_TRUE(waitForScene("Play_DressUp", 0.1));
}

} // namespace
