// The makeup's own touches: the 44-point correction, the pupils that lean towards the finger
// inside the face area, the idle glance a finger stops, the strip's arrows, and the ways out.

#include "MakeUpTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace {

using MakeUpTouches = MakeUpTest;

const engine::Vec2 kRestLeft(273, 595);
const engine::Vec2 kRestRight(468, 595);

engine::Vec2 leaned(engine::Vec2 rest, engine::Vec2 finger) {
    return engine::Vec2(rest.x + 0.005f * (finger.x - rest.x),
                        rest.y + 0.005f * (finger.y - rest.y));
}

void expectNear(engine::Vec2 got, engine::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST_F(MakeUpTouches, PupilsLeanTowardsTheFingerInsideTheFace) {
    enterMakeUp();
    sim().down(engine::Vec2(300, 600));
    sim().move(engine::Vec2(420, 744));
    engine::Vec2 corrected(420, 700);
    EXPECT_EQ(member("touch_Location").dump(), "[420,700]");
    expectNear(position("img_EyeColorLeft"), leaned(kRestLeft, corrected));
    expectNear(position("img_EyeColorRight"), leaned(kRestRight, corrected));
    sim().up(engine::Vec2(420, 744));
    EXPECT_EQ(position("img_EyeColorLeft"), kRestLeft);
    EXPECT_EQ(position("img_EyeColorRight"), kRestRight);
}

struct OutsideCase {
    const char* why;
    engine::Vec2 finger; // where it lands; the scene reads it 44 lower
};

TEST_F(MakeUpTouches, PupilsStayOutsideTheFaceArea) {
    const OutsideCase cases[] = {
        {"corrected y at 300", {300, 344}},   {"corrected y below 300", {300, 330}},
        {"corrected y at 1000", {300, 1044}}, {"x at 633", {633, 600}},
        {"x right of 633", {700, 600}},
    };
    enterMakeUp();
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.why);
        sim().down(engine::Vec2(300, 600));
        sim().move(c.finger);
        EXPECT_EQ(position("img_EyeColorLeft"), kRestLeft);
        EXPECT_EQ(position("img_EyeColorRight"), kRestRight);
        sim().up(c.finger);
    }
    // Just inside each edge they lean.
    sim().down(engine::Vec2(300, 600));
    sim().move(engine::Vec2(632, 345));
    EXPECT_NE(position("img_EyeColorLeft"), kRestLeft);
    sim().up(engine::Vec2(632, 345));
}

// A finger stops the glance's moves already running, and the glance comes back 5 s after it
// lifts.
TEST_F(MakeUpTouches, AFingerStopsTheGlanceUntilFiveSecondsAfterItLifts) {
    enterMakeUp(false);
    sim().wait(3.2); // the first glance is on its way
    ASSERT_GT(node("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().down(engine::Vec2(300, 600));
    EXPECT_EQ(node("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    EXPECT_EQ(node("img_EyeColorRight")->numberOfRunningActions(), 0u);
    sim().move(engine::Vec2(400, 744));
    expectNear(position("img_EyeColorLeft"), leaned(kRestLeft, engine::Vec2(400, 700)));
    sim().wait(6.0);
    EXPECT_EQ(node("img_EyeColorLeft")->numberOfRunningActions(), 0u) << "no glance while down";
    sim().up(engine::Vec2(400, 744));
    EXPECT_EQ(position("img_EyeColorLeft"), kRestLeft);
    sim().wait(4.9);
    EXPECT_EQ(node("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().wait(0.2);
    EXPECT_GT(node("img_EyeColorLeft")->numberOfRunningActions(), 0u);
}

// Every 5 s from 3 s the pupils glance 10 to her right on an odd draw, 10 to her left on an
// even one: 0.5 s there, 1.0 s held, 0.5 s back. The draw is read ahead from a copy of the
// game's source; glances follow until both sides have been seen.
TEST_F(MakeUpTouches, IdleGlanceGoesTheWayItsDrawSays) {
    enterMakeUp(false);
    sim().wait(2.8);
    bool seen[2] = {};
    for (int glance = 0; glance < 10 && !(seen[0] && seen[1]); ++glance) {
        SCOPED_TRACE(glance);
        engine::Random ahead = sim().engine().random();
        const bool right = ahead.next() % 2 != 0;
        const float dx = right ? 10.0f : -10.0f;
        sim().wait(1.2); // held at the side
        EXPECT_EQ(position("img_EyeColorLeft"), engine::Vec2(kRestLeft.x + dx, kRestLeft.y));
        EXPECT_EQ(position("img_EyeColorRight"), engine::Vec2(kRestRight.x + dx, kRestRight.y));
        sim().wait(1.2); // back
        EXPECT_EQ(position("img_EyeColorLeft"), kRestLeft);
        EXPECT_EQ(position("img_EyeColorRight"), kRestRight);
        seen[right] = true;
        sim().wait(2.6); // just before the next glance
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(MakeUpTouches, StripArrowsShowWhereThereIsAPageToGoTo) {
    const engine::Vec2 parkedPrev(20000, 20000), parkedNext(2000, 20000);
    const engine::Vec2 prev(60, 140), next(720, 140);
    enterMakeUp();
    EXPECT_EQ(position("img_PageNext"), next);
    EXPECT_EQ(position("img_PagePrev"), parkedPrev);
    for (int page = 2; page <= 5; ++page) {
        tapSprite("img_PageNext");
        sim().wait(0.4);
        EXPECT_EQ(Which_PageDuplicate, page);
        EXPECT_EQ(position("img_PagePrev"), prev);
        EXPECT_EQ(position("img_PageNext"), page == 5 ? parkedNext : next) << page;
    }
    for (int page = 4; page >= 1; --page) {
        tapSprite("img_PagePrev");
        sim().wait(0.4);
        EXPECT_EQ(Which_PageDuplicate, page);
        EXPECT_EQ(position("img_PageNext"), next);
        EXPECT_EQ(position("img_PagePrev"), page == 1 ? parkedPrev : prev) << page;
    }
}

// Taps land 44 points above what the scene tests: a tap just inside the arrow's lower edge is
// read below it and misses.
TEST_F(MakeUpTouches, TheCorrectionComesBeforeTheTests) {
    enterMakeUp();
    engine::Node* arrow = node("img_PageNext");
    engine::Rect box = arrow->boundingBox();
    sim().tap(engine::Vec2(720, box.origin.y + 20));
    sim().wait(0.4);
    EXPECT_EQ(Which_PageDuplicate, 1);
    sim().tap(engine::Vec2(720, box.origin.y + 20 + 44));
    sim().wait(0.4);
    EXPECT_EQ(Which_PageDuplicate, 2);
}

// On a screen of another shape the design space and the 44-point correction stay the same.
TEST_F(MakeUpTouches, AnotherScreenSizeReadsTheSameDesignPoints) {
    SimOptions options;
    options.frameWidth = 480;
    options.frameHeight = 854;
    enterMakeUp(true, options);
    sim().down(engine::Vec2(300, 600));
    sim().move(engine::Vec2(420, 744));
    engine::Json at = member("touch_Location");
    EXPECT_NEAR(at[0].asNumber(), 420, 1.0);
    EXPECT_NEAR(at[1].asNumber(), 700, 1.0);
    sim().up(engine::Vec2(420, 744));
    tapSprite("img_PageNext");
    sim().wait(0.4);
    EXPECT_EQ(Which_PageDuplicate, 2);
    chooseItem("btn_EyeShadow", 2, "thumb_EyeShadow", 6);
    EXPECT_EQ(EyeShadow_var, 6);
}

TEST_F(MakeUpTouches, HomeLeavesForTheLevelScreen) {
    enterMakeUp();
    size_t before = mark();
    tapSprite("img_Home");
    EXPECT_EQ(effects(before), (std::vector<std::string>{"Play Button.mp3"}));
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

TEST_F(MakeUpTouches, BackKeyLeavesForTheLevelScreen) {
    enterMakeUp();
    sim().back();
    EXPECT_TRUE(waitForScene("LevelScreen", 0.1));
}

TEST_F(MakeUpTouches, NextGoesOnToTheDressUpWithTheMakeupOn) {
    enterMakeUp();
    chooseItem("btn_Hair", 1, "thumb_Hair", 2);
    size_t before = mark();
    tapNode("btn_Next");
    EXPECT_TRUE(waitForScene("Play_DressUp", 0.1));
    EXPECT_EQ(count(effects(before), "Play Button.mp3"), 1);
    EXPECT_EQ(Hair_var, 2);
}

} // namespace
