// The spa's progression: the page entries and what leaving a page forgets, the completion
// written once per visit with its celebration, a tool held when the spa completes, blinking,
// and a second visit starting from the beginning.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace {

class SpaProgressTest : public SpaTest {
protected:
    void finishAllPages() {
        FlagForPageoneSpa = FlagForPagetwoSpa = flagforPageThreeSpa = FlagForpageFOurSpa = true;
    }
    const std::vector<std::string> kCompletionWrites{
        "set ENTRY=true", "flush", "set Makeup_Lock=1", "flush", "set Dressup_Lock=1", "flush"};
};

TEST_F(SpaProgressTest, CompletionWritesTheUnlockOncePerVisit) {
    enterSpa();
    size_t before = mark();
    finishAllPages();
    sim().frames(1);
    EXPECT_TRUE(flag("flag_SpaCompleted"));
    EXPECT_EQ(settingsLines(before), kCompletionWrites);
    EXPECT_TRUE(flag("flag_NextPulsing"));
    EXPECT_EQ(node("img_NextLevel")->numberOfRunningActions(), 1u);

    // The burst and the home pulse 0.33 s later.
    EXPECT_EQ(node("ps_PhaseComplete"), nullptr);
    sim().wait(0.35);
    ASSERT_NE(node("ps_PhaseComplete"), nullptr);
    EXPECT_EQ(node("ps_PhaseComplete")->getLocalZOrder(), 5000);
    EXPECT_EQ(node("img_Home")->numberOfRunningActions(), 1u);
    sim().wait(0.5);
    EXPECT_NEAR(node("img_Home")->getScaleX(), 0.5f, 0.05f);
    sim().wait(60);
    EXPECT_EQ(node("img_Home")->numberOfRunningActions(), 1u) << "the home pulse ended";
    EXPECT_EQ(settingsLines(before), kCompletionWrites);

    // A second visit starts again from the beginning and completes again the same way.
    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen", 0.1));
    size_t second = mark();
    openSpa();
    EXPECT_FALSE(FlagForPageoneSpa);
    EXPECT_FALSE(flag("flag_SpaCompleted"));
    EXPECT_TRUE(settingsLines(second).empty());
    finishAllPages();
    sim().frames(1);
    EXPECT_EQ(settingsLines(second), kCompletionWrites);
}

TEST_F(SpaProgressTest, ASecondVisitStartsFromTheBeginning) {
    enterSpa();
    goToPage(3);
    pickUp("img_PimpleRemover");
    sim().move({193, 690}); // picks pimple 1
    lift();
    ASSERT_TRUE(entry("flag_PimpleGone", 0));
    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen", 0.1));
    openSpa();
    EXPECT_EQ(Which_Page, 1);
    EXPECT_EQ(countSet("flag_PimpleGone"), 0);
    EXPECT_EQ(opacity("img_Pimple[0]"), 255);
    EXPECT_FALSE(FlagforpimpleCompletion);
    EXPECT_EQ(node("img_PagePrev")->getPosition(), engine::Vec2(20000, 20000));
}

// The spa completing while the remover is held sends it to its design point at once; the
// finger lifted during the lock that follows still sends it on to its rest place.
TEST_F(SpaProgressTest, CompletingWhileTheRemoverIsHeld) {
    enterSpa();
    goToPage(3);
    pickUp("img_PimpleRemover");
    sim().move({300, 400});
    finishAllPages();
    sim().frames(1);
    EXPECT_FALSE(layer()->isTouchEnabled());
    EXPECT_TRUE(flag("flag_HoldRemover"));
    sim().wait(0.1);
    sim().up({300, 400});
    EXPECT_FALSE(flag("flag_HoldRemover"));
    sim().wait(0.5);
    EXPECT_EQ(node("img_PimpleRemover")->getPosition(), engine::Vec2(150, 280));
    EXPECT_EQ(node("img_PimpleRemover")->getScaleX(), 1);
    EXPECT_EQ(node("img_RemoverHand")->getScaleX(), 0);
}

TEST_F(SpaProgressTest, CompletingWhileThePuffIsHeld) {
    enterSpa();
    goToPage(4);
    pickUp("img_Puff");
    sim().move({600, 400});
    finishAllPages();
    sim().wait(0.3);
    EXPECT_EQ(node("img_Puff")->getPosition(), engine::Vec2(250, 150));
    lift({600, 400});
    EXPECT_EQ(node("img_Puff")->getPosition(), engine::Vec2(250, 300));
}

TEST_F(SpaProgressTest, PageOnePromptWhenPageOneComesBack) {
    enterSpa();
    nextPage();
    size_t before = mark();
    previousPage();
    std::vector<std::string> lines = audioLines(before);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "stopAllEffects");
    EXPECT_EQ(lines.back(), "playEffect apply the face mask.mp3");

    FlagForPageoneSpa = true;
    nextPage();
    size_t finished = mark();
    previousPage();
    EXPECT_EQ(played("apply the face mask.mp3", finished), 0);
}

TEST_F(SpaProgressTest, PageTwoEntrySwitchesTheMaskAndAsksForIt) {
    enterSpa();
    size_t before = mark();
    nextPage();
    auto* mask = dynamic_cast<engine::Sprite*>(node("img_MaskLayer"));
    EXPECT_EQ(mask->getFileName(), "Mask_2.png");
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(played("can i have the mask.mp3", before), 1);
    nextPage();
    EXPECT_FALSE(node("img_MaskLayer")->isVisible());
}

// Going back to page 1 or on to page 3 before page 2 is finished loses its progress; once
// page 2 is finished it stays.
TEST_F(SpaProgressTest, UnfinishedPageTwoProgressIsLostOnLeaving) {
    enterSpa();
    nextPage();
    FlagForSHowerAfterMask2 = true;
    FlagMaskWash2 = true;
    previousPage();
    EXPECT_FALSE(FlagForSHowerAfterMask2);
    EXPECT_FALSE(FlagMaskWash2);

    nextPage();
    FlagForPagetwoSpa = true;
    FlagForSHowerAfterMask2 = true;
    nextPage();
    EXPECT_TRUE(FlagForSHowerAfterMask2);
}

TEST_F(SpaProgressTest, TheEyesBlinkEveryFourToFiveSeconds) {
    enterSpa(false);
    std::vector<double> closes, opens;
    int last = opacity("img_EyesClosed");
    for (int frame = 0; frame < 60 * 16; ++frame) {
        sim().frames(1);
        int now = opacity("img_EyesClosed");
        if (now != last)
            (now == 255 ? closes : opens).push_back(frame / 60.0);
        last = now;
    }
    ASSERT_GE(closes.size(), 3u);
    ASSERT_GE(opens.size(), 3u);
    for (size_t i = 0; i + 1 < closes.size(); ++i) {
        double gap = closes[i + 1] - closes[i];
        EXPECT_GE(gap, 4.0) << "blink " << i;
        EXPECT_LE(gap, 5.1) << "blink " << i;
        EXPECT_NEAR(opens[i] - closes[i], 0.5, 0.02);
    }
}

TEST_F(SpaProgressTest, APickUpStopsBlinkingUntilTheTouchEnds) {
    enterSpa();
    pickUp("img_Applicator1");
    EXPECT_FALSE(layer()->isScheduled("callforRandom"));
    EXPECT_FALSE(layer()->isScheduled("callforRandomBlink"));
    sim().up({250, 300});
    EXPECT_TRUE(layer()->isScheduled("callforRandom"));
}

TEST_F(SpaProgressTest, CompletingWhileTheShowerIsHeldSendsItHome) {
    enterSpa();
    pickUp("img_Shower1");
    sim().move({420, 420});
    size_t before = mark();
    finishAllPages();
    sim().frames(1);
    EXPECT_EQ(audioLines(before).front(), "stopAllEffects");
    EXPECT_FALSE(node("ps_Shower")->isVisible());
    EXPECT_FALSE(layer()->isTouchEnabled());
    sim().wait(0.3);
    EXPECT_EQ(node("img_Shower1")->getPosition(), engine::Vec2(600, 250));
    EXPECT_EQ(node("img_Pipe")->getScaleX(), 0);
    lift({420, 420});
    EXPECT_FALSE(flag("flag_HoldShower1"));
}

// With the sound switch off nothing plays, and the gates that are cleared only when their
// line plays stay set; the jobs still count.
TEST_F(SpaProgressTest, WithTheSoundOffNothingPlaysAndTheJobsStillCount) {
    launch();
    sim().frames(2);
    sound_var = false;
    size_t before = mark();
    openSpa();
    paintWholeMask(1);
    EXPECT_TRUE(flag("flag_Mask1Complete"));
    goToPage(3);
    pickUp("img_Tweezer");
    lift();
    goToPage(4);
    pickUp("img_Steamer");
    sim().move({371, 550});
    EXPECT_TRUE(flag("flag_SteamDone"));
    EXPECT_FALSE(layer()->isScheduled("soundSchedule"));
    lift();
    EXPECT_EQ(played("hey i wana get ready today.mp3", before), 0);
    for (const std::string& line : audioLines(before))
        EXPECT_EQ(line.rfind("playEffect", 0), std::string::npos) << line;
    EXPECT_TRUE(flag("flag_VoiceHair"));
    EXPECT_TRUE(flag("flag_VoiceTweezer"));
    EXPECT_TRUE(flag("flag_VoiceSteamer"));
}

} // namespace
