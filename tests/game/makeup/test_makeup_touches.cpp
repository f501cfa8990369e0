// The makeup's own touches: the 44-point correction, the pupils that lean towards the finger
// inside the face area, the idle glance a finger stops, the strip's arrows, and the ways out.

#include "MakeUpTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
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

// The scene-tested buttons answer a tap anywhere on their picture and, as they always have,
// where the 44-point correction brings a tap onto it; a tap beside both does nothing. Each
// button is set up where a tap on it shows: the strip's arrows page the strip, the column's
// arrows page the column, home leaves.
enum class Button { PageNext, PagePrev, ArrowDown, ArrowUp, Home };
struct ButtonCase {
    const char* name;
    Button button;
};
const ButtonCase kButtons[] = {
    {"img_PageNext", Button::PageNext},   {"img_PagePrev", Button::PagePrev},
    {"img_ArrowDown", Button::ArrowDown}, {"img_ArrowUp", Button::ArrowUp},
    {"img_Home", Button::Home},
};

struct PointCase {
    const char* where;
    bool answers;
    // The tap's point from the button's picture, in design units.
    engine::Vec2 (*at)(const engine::Rect& drawn);
};

const PointCase kPoints[] = {
    {"on the lower part of the picture", true,
     [](const engine::Rect& b) { return engine::Vec2(b.midX(), b.minY() + 4); }},
    {"on the centre", true, [](const engine::Rect& b) { return b.center(); }},
    {"above the picture, read 44 lower onto it", true,
     [](const engine::Rect& b) { return engine::Vec2(b.midX(), b.maxY() + 30); }},
    {"just below the picture", false,
     [](const engine::Rect& b) { return engine::Vec2(b.midX(), b.minY() - 3); }},
    {"just beside the picture", false,
     [](const engine::Rect& b) { return engine::Vec2(b.maxX() + 3, b.midY()); }},
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.where;
}

class ButtonAreaTest : public MakeUpTest,
                       public ::testing::WithParamInterface<std::tuple<ButtonCase, PointCase>> {
protected:
    void setUpFor(Button button) {
        switch (button) {
        case Button::PagePrev:
            showToolPage(2);
            break;
        case Button::ArrowDown:
            pressTool("btn_Hair");
            break;
        case Button::ArrowUp:
            pressTool("btn_Hair");
            columnDown();
            break;
        default:
            break;
        }
        sim().wait(0.6);
    }
    bool answered(Button button) {
        switch (button) {
        case Button::PageNext:
            return Which_PageDuplicate == 2;
        case Button::PagePrev:
            return Which_PageDuplicate == 1;
        case Button::ArrowDown:
            return member("panel_Page").asInt() == 2;
        case Button::ArrowUp:
            return member("panel_Page").asInt() == 1;
        case Button::Home:
            return sim().sceneName() == "LevelScreen";
        }
        return false;
    }
};

TEST_P(ButtonAreaTest, AnswersOnItsPictureAndWhereTheCorrectionBringsATap) {
    const auto& [button, point] = GetParam();
    enterMakeUp();
    setUpFor(button.button);
    ASSERT_FALSE(answered(button.button)) << "already answered before the tap";
    const engine::Rect drawn = node(button.name)->boundingBox();
    sim().tap(point.at(drawn));
    sim().wait(0.6);
    EXPECT_EQ(answered(button.button), point.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonAreaTest,
    ::testing::Combine(::testing::ValuesIn(kButtons), ::testing::ValuesIn(kPoints)),
    [](const ::testing::TestParamInfo<std::tuple<ButtonCase, PointCase>>& info) {
        std::string name =
            std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).where;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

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
