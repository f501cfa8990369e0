// The spa's touch dispatch: the page arrows and their parking, the published page during and
// after a slide, the strip never running off its pages, the top buttons hidden while a tool is
// held and hit whether shown or not, and the touch lock after a release.

#include "spa/SpaTest.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace {

class SpaTouchTest : public SpaTest {
protected:
    engine::Vec2 position(const std::string& name) const { return node(name)->getPosition(); }
};

constexpr int kSlideFrames = 18; // 0.3 s
const engine::Vec2 kNextShown{700, 300}, kNextParked{2000, 20000};
const engine::Vec2 kPrevShown{100, 300}, kPrevParked{20000, 20000};

TEST_F(SpaTouchTest, ArrowsParkAtTheEndsOfTheStrip) {
    enterSpa();
    struct Step {
        const char* arrow;
        int page;
        engine::Vec2 next, prev;
    };
    for (const Step& step : {
             Step{"img_PageNext", 2, kNextShown, kPrevShown},
             Step{"img_PageNext", 3, kNextShown, kPrevShown},
             Step{"img_PageNext", 4, kNextParked, kPrevShown},
             Step{"img_PagePrev", 3, kNextShown, kPrevShown},
             Step{"img_PagePrev", 2, kNextShown, kPrevShown},
             Step{"img_PagePrev", 1, kNextShown, kPrevParked},
         }) {
        SCOPED_TRACE(std::string(step.arrow) + " to page " + std::to_string(step.page));
        int before = Which_Page;
        tapNode(step.arrow);
        EXPECT_EQ(position("img_PageNext"), step.next);
        EXPECT_EQ(position("img_PagePrev"), step.prev);
        // The published page keeps the old value while the strip slides.
        sim().frames(kSlideFrames - 4);
        EXPECT_EQ(Which_Page, before);
        sim().frames(4);
        EXPECT_EQ(Which_Page, step.page);
        EXPECT_EQ(node("scroll_Pages")->getPositionX(), -768.0f * float(step.page - 1));
        sim().wait(0.1);
    }
}

// Taps quicker than the slide: the strip and its arrows follow the strip's own page, so the
// strip stops on its last page with the next arrow parked, and on its first with the back
// arrow parked.
TEST_F(SpaTouchTest, QuickTapsNeverRunTheStripOffItsPages) {
    enterSpa();
    for (int i = 0; i < 6; ++i) {
        sim().tap(kNextShown);
        sim().frames(2);
    }
    sim().wait(0.5);
    EXPECT_EQ(Which_Page, 4);
    EXPECT_EQ(node("scroll_Pages")->getPositionX(), -768.0f * 3);
    EXPECT_EQ(position("img_PageNext"), kNextParked);

    for (int i = 0; i < 6; ++i) {
        sim().tap(kPrevShown);
        sim().frames(2);
    }
    sim().wait(0.5);
    EXPECT_EQ(Which_Page, 1);
    EXPECT_EQ(node("scroll_Pages")->getPositionX(), 0.0f);
    EXPECT_EQ(position("img_PagePrev"), kPrevParked);
    EXPECT_EQ(position("img_PageNext"), kNextShown);
}

TEST_F(SpaTouchTest, TopButtonsHideWhileAToolIsHeld) {
    enterSpa();
    pickUp("img_Applicator1");
    sim().frames(1);
    EXPECT_FALSE(node("img_Home")->isVisible());
    EXPECT_FALSE(node("img_NextLevel")->isVisible());
    sim().up({250, 300});
    sim().frames(1);
    EXPECT_TRUE(node("img_Home")->isVisible());
    EXPECT_TRUE(node("img_NextLevel")->isVisible());
}

TEST_F(SpaTouchTest, AHiddenButtonStillTakesItsTap) {
    enterSpa();
    node("img_Home")->setVisible(false);
    tapNode("img_Home");
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

// A release locks the touches for its tool's flight home.
TEST_F(SpaTouchTest, ReleaseLocksTouchesForTheToolsFlight) {
    enterSpa();
    pickUp("img_Applicator1");
    sim().up({250, 300});
    EXPECT_FALSE(layer()->isTouchEnabled());
    sim().wait(0.15);
    size_t before = mark();
    tapNode("img_Applicator1");
    EXPECT_FALSE(flag("flag_HoldApplicator1"));
    EXPECT_EQ(played("Play Button.mp3", before), 0);
    sim().wait(0.1);
    EXPECT_TRUE(layer()->isTouchEnabled());
}

// A touch the system cancels lets the tool go as a lifted finger would.
TEST_F(SpaTouchTest, ACancelledTouchLetsTheToolGo) {
    enterSpa();
    pickUp("img_Shower1");
    sim().move({420, 420});
    size_t before = mark();
    sim().engine().touches().touchesCancelled({{0, sim().toView({420, 420})}});
    EXPECT_FALSE(flag("flag_HoldShower1"));
    EXPECT_GE(stoppedAll(before), 1);
    sim().wait(0.3);
    EXPECT_EQ(node("img_Shower1")->getPosition(), engine::Vec2(600, 250));
}

} // namespace
