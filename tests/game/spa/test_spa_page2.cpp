// Page 2 of the spa: the cucumber slices on the eyes (one eye per slice), the second mask and
// its shower, the slices coming off, the page's completion, and the second mask staying
// finishable after page 2 was left.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>

namespace {

class SpaPage2Test : public SpaTest {
protected:
    void enterPage2() {
        enterSpa();
        goToPage(2);
        ASSERT_EQ(Which_Page, 2);
    }
    // Lifts a slice from the plate and drops it with the finger at a point.
    void laySlice(int slice, engine::Vec2 at) {
        pickUp(slice == 1 ? "img_Cucumber1" : "img_Cucumber2");
        sim().move(at);
        lift(at);
    }
    void coverBothEyes() {
        laySlice(1, {465, 590});
        laySlice(2, {330, 562});
        ASSERT_TRUE(flag("flag_Cucumber1OnEye"));
        ASSERT_TRUE(flag("flag_Cucumber2OnEye"));
    }
};

TEST_F(SpaPage2Test, ASliceDroppedOverBothTargetsTakesOneEye) {
    enterPage2();
    size_t before = mark();
    // A slice large enough to reach both targets, from where the finger drops it and from
    // where it rests on target A.
    pickUp("img_Cucumber1");
    node("img_BigCucumber1")->setScale(3);
    sim().move({370, 562});
    lift({370, 562});
    EXPECT_TRUE(flag("flag_Cucumber1OnEye"));
    EXPECT_TRUE(flag("flag_Cucumber1InA"));
    EXPECT_FALSE(flag("flag_Cucumber1InB"));
    EXPECT_FALSE(flag("flag_EyeSlotAFree"));
    EXPECT_TRUE(flag("flag_EyeSlotBFree"));
    EXPECT_EQ(node("img_BigCucumber1")->getPosition(), engine::Vec2(465, 590));
    EXPECT_EQ(played("Cucumber pik.mp3", before), 1);

    // The other eye is still free for the second slice, and with both covered the release
    // asks for the shower, once.
    pickUp("img_Cucumber2");
    node("img_BigCucumber2")->setScale(3);
    sim().move({370, 562});
    lift({370, 562});
    EXPECT_TRUE(flag("flag_Cucumber2InB"));
    EXPECT_EQ(node("img_BigCucumber2")->getPosition(), engine::Vec2(268, 590));
    EXPECT_EQ(played("shower plz.mp3", before), 1);
    EXPECT_EQ(opacity("img_EyesClosed"), 255);
}

TEST_F(SpaPage2Test, ASliceDroppedElsewhereGoesBackToThePlate) {
    enterPage2();
    laySlice(1, {600, 400});
    EXPECT_FALSE(flag("flag_Cucumber1OnEye"));
    EXPECT_TRUE(flag("flag_Cucumber1Available"));
    EXPECT_EQ(node("img_Cucumber1")->getPosition(), engine::Vec2(421, 329));
    EXPECT_EQ(node("img_BigCucumber1")->getScaleX(), 0);
    // Lifted again: a new large slice, the old one gone.
    // Held weakly: a freed slice's address may well be the new one's.
    std::weak_ptr<engine::Node> old = node("img_BigCucumber1")->weak_from_this();
    size_t nodes = sim().dump()["nodes"].size();
    laySlice(1, {600, 400});
    EXPECT_TRUE(old.expired());
    EXPECT_NE(node("img_BigCucumber1"), nullptr);
    EXPECT_EQ(sim().dump()["nodes"].size(), nodes);
}

TEST_F(SpaPage2Test, ASliceLeftOnAnEyeComesOffWhenThePageLeavesView) {
    enterPage2();
    laySlice(1, {465, 590});
    ASSERT_TRUE(flag("flag_Cucumber1OnEye"));
    nextPage();
    EXPECT_EQ(Which_Page, 3);
    EXPECT_FALSE(flag("flag_Cucumber1OnEye"));
    // Marked removed after page 3's entry cleared the removed flags.
    EXPECT_TRUE(flag("flag_Cucumber1Removed"));
    EXPECT_TRUE(flag("flag_Cucumber1Available"));
    EXPECT_TRUE(flag("flag_EyeSlotAFree"));
}

TEST_F(SpaPage2Test, SlicesOffAndTheSecondMaskWashedFinishThePage) {
    enterPage2();
    coverBothEyes();
    paintWholeMask(2);
    EXPECT_TRUE(flag("flag_Mask2Complete"));
    EXPECT_TRUE(FlagMaskWash2);
    EXPECT_TRUE(flag("flag_VoiceEyeMask") == false); // said on the release
    pickUp("img_Shower2");
    // The hose over each slice takes it off.
    sim().move({258, 420});
    sim().move({455, 420});
    sim().frames(2);
    EXPECT_TRUE(flag("flag_Cucumber1Removed"));
    EXPECT_TRUE(flag("flag_Cucumber2Removed"));
    ASSERT_TRUE(washOff(true));
    EXPECT_TRUE(FlagForSHowerAfterMask2);
    EXPECT_FALSE(flag("flag_HoldShower2"));
    sim().frames(1);
    EXPECT_TRUE(FlagForPagetwoSpa);
    lift();
}

// Leaving page 2 after its mask completed forgets the mask with its wash, so it can be painted
// and completed again.
TEST_F(SpaPage2Test, TheSecondMaskCompletesAgainAfterPageTwoWasLeft) {
    enterPage2();
    size_t before = mark();
    paintWholeMask(2);
    ASSERT_TRUE(flag("flag_Mask2Complete"));
    previousPage();
    EXPECT_FALSE(FlagMaskWash2);
    EXPECT_FALSE(flag("flag_Mask2Complete"));
    EXPECT_EQ(countSet("flag_Mask2Spot"), 0);
    nextPage();
    paintWholeMask(2);
    EXPECT_TRUE(flag("flag_Mask2Complete"));
    EXPECT_TRUE(FlagMaskWash2);
    EXPECT_EQ(played("aha the eye mask.mp3", before), 2);
}

// The timer's wash end on page 2 stops the timer: the mask does not fade back in while the
// shower is held still.
TEST_F(SpaPage2Test, ATimerWashEndStopsTheTimer) {
    enterPage2();
    paintWholeMask(2);
    pickUp("img_Shower2");
    ASSERT_TRUE(washOff(false));
    EXPECT_FALSE(FlagForSHowerAfterMask2);
    EXPECT_EQ(opacity("img_MaskLayer"), 0);
    size_t before = mark();
    sim().wait(20);
    EXPECT_EQ(number("wash_Counter"), 0);
    EXPECT_EQ(opacity("img_MaskLayer"), 0);
    EXPECT_EQ(played("Partical.mp3", before), 0);
    lift();
}

// Picking the applicator up puts the brush under the finger: a first short move marks no
// checkpoint where the brush was left by page 1.
TEST_F(SpaPage2Test, TheApplicatorBringsTheBrushUnderTheFinger) {
    enterSpa();
    pickUp("img_Applicator1");
    paintCheckpoints(1, {4, 5, 6});
    sim().move(fingerForBrush(checkpointCentre(5), 1));
    lift();
    goToPage(2);
    engine::Vec2 at = centre("img_Applicator2");
    sim().down(at);
    sim().move(at + engine::Vec2(5, 5));
    EXPECT_EQ(countSet("flag_Mask2Spot"), 0);
    lift();
}

TEST_F(SpaPage2Test, TheSecondMaskHidesThePimplesItPaintsOver) {
    enterPage2();
    pickUp("img_Applicator2");
    // Pimple 5 shows at (347, 525) on the face.
    engine::Vec2 finger = fingerForBrush({347, 525}, 2);
    sim().move(finger + engine::Vec2(-40, 0));
    sim().move(finger);
    sim().move(finger + engine::Vec2(40, 0));
    EXPECT_EQ(opacity("img_Pimple[4]"), 0);
    EXPECT_EQ(opacity("img_Pimple[0]"), 255);
    lift();
}

} // namespace
