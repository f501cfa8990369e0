// Page 3 of the spa: the pimple remover with its hints and pops, the tweezer plucking the stray
// hairs, and the page finished by whichever job is done second.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

// Drives the two jobs of page 3 with simulated finger moves and checks the flags, opacities,
// sounds and positions that result. The tables hold tool-tip targets, not finger positions; the
// fixture's helpers subtract each tool's offset before moving. The job helpers pick a tool up and
// leave it held, so a test decides when to make the further move that records completion and when
// to lift.
const engine::Vec2 kFacePoints[9] = {{358, 720}, {319, 669}, {434, 677}, {256, 509}, {347, 525},
                                     {522, 526}, {319, 385}, {484, 444}, {429, 492}};
// The index matches img_BrowHair, so the order matters. Entries 24 and 25 are the same point,
// (248, 655).
const engine::Vec2 kHairs[28] = {
    {426, 641}, {441, 646}, {470, 655}, {456, 652}, {485, 655}, {503, 655}, {518, 651},
    {426, 660}, {447, 668}, {462, 670}, {476, 671}, {491, 671}, {504, 668}, {520, 660},
    {301, 666}, {283, 671}, {266, 674}, {253, 675}, {239, 671}, {229, 667}, {211, 660},
    {299, 642}, {278, 648}, {264, 653}, {248, 655}, {248, 655}, {232, 656}, {217, 650},
};

class SpaPage3Test : public SpaTest {
protected:
    // ASSERT_EQ returns from the function it stands in, so this helper has to return void.
    void enterPage3() {
        enterSpa();
        goToPage(3);
        ASSERT_EQ(Which_Page, 3);
    }
    // The remover's tip sits 165 right of and 30 above the finger.
    static engine::Vec2 fingerForTip(engine::Vec2 p) { return p - engine::Vec2(165, 30); }
    // The tweezer's tip sits 200 right of and 80 below the finger.
    static engine::Vec2 fingerForTweezer(engine::Vec2 p) { return p - engine::Vec2(200, -80); }

    // Aims each pimple's point through fingerForTip: (358, 720) needs the finger at (193, 690).
    // The remover is still held on return.
    void removeAllPimples() {
        pickUp("img_PimpleRemover");
        for (engine::Vec2 face : kFacePoints)
            sim().move(fingerForTip(face));
    }
    void pluckAllHairs() {
        pickUp("img_Tweezer");
        // Visibility is read just before each move, so a hair that an earlier move already hid
        // gets no move of its own.
        for (int i = 0; i < 28; ++i)
            if (node("img_BrowHair[" + std::to_string(i) + "]")->isVisible())
                sim().move(fingerForTweezer(kHairs[i]));
    }
};

TEST_F(SpaPage3Test, RemovingTheLastPimpleCompletesOnTheNextMove) {
    enterPage3();
    removeAllPimples();
    EXPECT_EQ(countSet("flag_PimpleGone"), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(opacity("img_Pimple[" + std::to_string(i) + "]"), 0);
    // All nine pimples are gone, yet completion stays unset until another move arrives.
    EXPECT_FALSE(FlagforpimpleCompletion);
    size_t before = mark();
    sim().move({300, 300});
    EXPECT_TRUE(FlagforpimpleCompletion);
    EXPECT_FALSE(flag("flag_PimplesLeft"));
    EXPECT_EQ(played("looking beautiful.mp3", before), 1);
    EXPECT_NE(node("ps_Facial"), nullptr);
    // One finished job must not finish the page; the hairs are still there.
    EXPECT_FALSE(flagforPageThreeSpa);
    // Once only.
    sim().move({320, 320});
    EXPECT_EQ(played("looking beautiful.mp3", before), 1);
    lift();
}

TEST_F(SpaPage3Test, HintsShowOnThePimplesLeftWhileTheRemoverIsHeld) {
    enterPage3();
    pickUp("img_PimpleRemover");
    sim().move(fingerForTip(kFacePoints[0]));
    sim().wait(0.3);
    EXPECT_EQ(opacity("img_Pimple[0]"), 0);
    EXPECT_EQ(opacity("img_Hint[0]"), 0);
    EXPECT_TRUE(node("img_Hint[1]")->isVisible());
    EXPECT_EQ(opacity("img_Hint[1]"), 255);
    // The hint stands 11 right of and 11 above the point in kFacePoints[1], which is (319, 669).
    EXPECT_EQ(node("img_Hint[1]")->getPosition(), engine::Vec2(330, 680));
    // The first pimple popped where its hint was before the hint timer placed it.
    EXPECT_EQ(node("ps_PimplePop")->getPosition(), engine::Vec2(0, 0));
    lift();
    EXPECT_FALSE(node("img_Hint[1]")->isVisible());
    EXPECT_EQ(node("img_PimpleRemover")->getPosition(), engine::Vec2(150, 280));
}

TEST_F(SpaPage3Test, PluckingTheHairsAfterThePimplesFinishesThePage) {
    enterPage3();
    removeAllPimples();
    // This extra move records the pimple job while the remover is still held; without it the hairs
    // could not be the second job to finish.
    sim().move({300, 300});
    lift();
    pluckAllHairs();
    for (int i = 0; i < 28; ++i)
        EXPECT_FALSE(node("img_BrowHair[" + std::to_string(i) + "]")->isVisible()) << i;
    EXPECT_FALSE(Flagforeyesbrow);
    sim().move({300, 300});
    EXPECT_TRUE(Flagforeyesbrow);
    EXPECT_TRUE(flagforPageThreeSpa);
    lift();
    // The tweezer flew home and the voice of the hairs is armed again.
    EXPECT_TRUE(flag("flag_VoiceHair"));
    EXPECT_EQ(node("img_Tweezer")->getScaleX(), 1);
}

TEST_F(SpaPage3Test, PluckingSnapsTheTweezerTwice) {
    enterPage3();
    pickUp("img_Tweezer");
    sim().move(fingerForTweezer(kHairs[7]));
    auto* open = dynamic_cast<engine::Sprite*>(node("img_TweezerOpen"));
    ASSERT_NE(open, nullptr);
    std::vector<std::string> pictures;
    // Samples 30 single frames and keeps a picture only when it differs from the last one kept, so
    // the list shows the changes and not how long each picture lasted. Two snaps give five
    // entries.
    for (int i = 0; i < 30; ++i) {
        sim().frames(1);
        if (pictures.empty() || pictures.back() != open->getFileName())
            pictures.push_back(open->getFileName());
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"testing.png", "testing1.png", "testing.png",
                                                  "testing1.png", "testing.png"}));
    EXPECT_FALSE(node("img_BrowHair[7]")->isVisible());
    lift();
}

TEST_F(SpaPage3Test, TweezerPickUpsDoNotGrowTheTree) {
    enterPage3();
    pickUp("img_Tweezer");
    lift();
    // The baseline is taken after one full pick-up and release, so nodes created on first use are
    // not counted as growth.
    size_t afterOne = sim().dump()["nodes"].size();
    for (int i = 0; i < 20; ++i) {
        pickUp("img_Tweezer");
        lift();
    }
    EXPECT_EQ(sim().dump()["nodes"].size(), afterOne);
}

// The pink tip belongs to the remover in the hand: let go, it flies back with the hand and is
// gone, on this page and the next; the screen where it was looks as it did before the pick-up.
TEST_F(SpaPage3Test, TheRemoversTipLeavesTheFaceWithTheRemover) {
    enterPage3();
    const engine::Vec2 finger(300, 300); // over the chin, where no pimple sits
    std::string shot = dataDir_ + "/shot.png";
    pickUp("img_PimpleRemover");
    sim().move(finger);
    engine::Node* tip = node("img_RemoverTip");
    ASSERT_TRUE(tip->isVisible());
    const engine::Vec2 onFace = tip->getPosition();
    EXPECT_EQ(onFace, finger + engine::Vec2(165, 30));
    lift();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_NE(tip->getPosition(), onFace);
    nextPage();
    EXPECT_FALSE(tip->isVisible());

    // Picked up again, it is back at the remover's point.
    previousPage();
    pickUp("img_PimpleRemover");
    sim().move(finger);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getPosition(), onFace);
    lift();
    EXPECT_FALSE(tip->isVisible());
}

// The spa completing while the remover is held sends it away, its tip with it.
TEST_F(SpaPage3Test, TheTipGoesWhenTheSpaCompletesUnderTheRemover) {
    enterPage3();
    pickUp("img_PimpleRemover");
    sim().move({300, 300});
    ASSERT_TRUE(node("img_RemoverTip")->isVisible());
    FlagForPageoneSpa = FlagForPagetwoSpa = flagforPageThreeSpa = FlagForpageFOurSpa = true;
    sim().frames(1);
    ASSERT_TRUE(flag("flag_SpaCompleted"));
    sim().wait(0.3);
    EXPECT_FALSE(node("img_RemoverTip")->isVisible()) << "the tip stayed on the face";
    sim().up({300, 300});
    sim().wait(0.8);
    EXPECT_FALSE(node("img_RemoverTip")->isVisible());
}

// The pops and the completion's burst run out and go; the last pop stays while its member
// holds it, so the name still leads to it.
TEST_F(SpaPage3Test, BurstsGoOnceRunOutButTheMembersPopStays) {
    enterPage3();
    auto countOfFile = [this](const std::string& file) {
        int n = 0;
        const engine::Json dump = sim().dump();
        for (const auto& node : dump["nodes"].items())
            n += node["file"].asString() == file ? 1 : 0;
        return n;
    };
    removeAllPimples();
    EXPECT_GE(countOfFile("newpip.plist"), 2);
    sim().move({300, 300}); // the job completes
    ASSERT_EQ(countOfFile("facial.plist"), 1);
    lift();
    sim().wait(4.0);
    EXPECT_EQ(countOfFile("facial.plist"), 0);
    EXPECT_EQ(countOfFile("newpip.plist"), 1);
    engine::Node* pop = node("ps_PimplePop");
    ASSERT_NE(pop, nullptr);
    EXPECT_NE(pop->getParent(), nullptr);
}

} // namespace
