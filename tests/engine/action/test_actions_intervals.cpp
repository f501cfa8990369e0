// Timing of actions with a duration, the end and middle values of every single action, the
// instant steps and the easing curves.
#include "test_actions_support.h"

#include "engine/action/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using actions_test::kFrame;
using actions_test::nodeAt;
using actions_test::runToEnd;
using actions_test::stepFrames;

namespace {

// Timing ---------------------------------------------------------------------------------------

struct TimingCase {
    const char* name;
    float duration;
    float dt;
    // Counted from 1 and rounded up, so 1.32 s at 60 frames a second is 79.2 frames and ends on
    // frame 80.
    int frames; // the frame on which the action ends
};

// GoogleTest finds PrintTo by the type's namespace, so it has to stay next to the struct. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name << " (" << c.duration << " s in steps of " << c.dt << " s ends on frame "
        << c.frames << ")";
}

class IntervalTiming : public ::testing::TestWithParam<TimingCase> {};

// The delay is checked on both sides of its last frame, so ending one frame early and ending one
// frame late both fail.
TEST_P(IntervalTiming, EndsOnTheFrameThatReachesItsDuration) {
    const TimingCase c = GetParam();
    auto node = nodeAt(0, 0);
    DelayTime delay(c.duration);
    delay.startWithTarget(node.get());
    // One frame is held back for the step below. With 0.06 s, three frames reach 0.05 s and leave
    // the delay running, and the fourth reaches 0.067 s and ends it.
    stepFrames(delay, c.frames - 1, c.dt);
    EXPECT_FALSE(delay.isDone()) << "ended a frame early";
    delay.step(c.dt);
    EXPECT_TRUE(delay.isDone()) << "did not end on frame " << c.frames;
}

// Durations that are whole numbers of frames are the delicate ones: 2.8 s is 168 frames, and the
// rounding error of 168 added floats must not push the end to frame 169. The names spell 1.2 as
// 1_2 because GoogleTest accepts only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Durations, IntervalTiming,
    ::testing::Values(TimingCase{"half_a_second", 0.5f, kFrame, 30},
                      TimingCase{"1_2_seconds", 1.2f, kFrame, 72},
                      TimingCase{"2_8_seconds", 2.8f, kFrame, 168},
                      TimingCase{"4_seconds", 4.0f, kFrame, 240},
                      TimingCase{"0_06_seconds_rounds_up", 0.06f, kFrame, 4},
                      TimingCase{"1_32_seconds_rounds_up", 1.32f, kFrame, 80},
                      TimingCase{"0_1_seconds_at_30_fps", 0.1f, 1.0f / 30.0f, 3},
                      TimingCase{"0_15_seconds_in_50_ms_steps", 0.15f, 0.05f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// At 60 units in one second a frame is worth one unit. An action that used its first step merely
// to start its clock would still be at 0 here and would run one frame late throughout.
TEST(IntervalStep, FirstStepCountsItsFrame) {
    auto node = nodeAt(0, 0);
    MoveBy move(1.0f, Vec2(60, 0));
    move.startWithTarget(node.get());
    move.step(kFrame);
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(move.getElapsed(), kFrame);
}

// With a duration of 0 the elapsed time already equals the duration at the start. Being done must
// therefore also depend on a step having been taken, or a caller that checks isDone first would
// drop the action before it had moved the node.
TEST(IntervalStep, NotDoneBeforeItsFirstStep) {
    auto node = nodeAt(0, 0);
    MoveTo move(0, Vec2(5, 6));
    move.startWithTarget(node.get());
    EXPECT_FALSE(move.isDone());
}

// Elapsed time and duration are both 0 here, so plain division would give 0/0 as the progress. The
// first step has to count as progress 1 instead.
TEST(IntervalStep, ZeroDurationLandsOnItsEndOnTheFirstStep) {
    auto node = nodeAt(1, 2);
    MoveTo move(0, Vec2(5, 6));
    move.startWithTarget(node.get());
    move.step(0);
    EXPECT_TRUE(move.isDone());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
}

TEST(IntervalStep, ALongFrameClampsToTheEnd) {
    auto node = nodeAt(0, 0);
    MoveBy move(0.5f, Vec2(100, -20));
    move.startWithTarget(node.get());
    // Six times the duration in one step: without the clamp the node would end at (600, -120).
    move.step(3.0f);
    EXPECT_TRUE(move.isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, -20));
}

// The same object is run twice. MoveBy is relative, so the second run must start from (10, 0); if
// it kept the start of the first run the node would finish at (10, 0) again.
TEST(IntervalStep, RestartingReadsTheStartAgain) {
    auto node = nodeAt(0, 0);
    MoveBy move(0.5f, Vec2(10, 0));
    runToEnd(move, *node);
    runToEnd(move, *node);
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
}

// End and middle values of each action -----------------------------------------------------------

struct NodeState {
    Vec2 position;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;

    // The braces follow the order of the fields, as do those in at(), scaled() and turned(). Three
    // of the fields are floats, so swapping them would still compile and would mix up scale and
    // rotation.
    static NodeState of(const Node& node) {
        return {node.getPosition(), node.getScaleX(), node.getScaleY(), node.getRotation()};
    }
    // Sets the same four values that of() reads, so a start state replaces whatever the new node
    // had.
    void applyTo(Node& node) const {
        node.setPosition(position);
        node.setScale(scaleX, scaleY);
        node.setRotation(rotation);
    }
};

struct ValueCase {
    std::string name;
    // A factory and not a finished action, because both tests below use the case and each needs an
    // action that has not run yet.
    std::function<std::shared_ptr<ActionInterval>()> make;
    NodeState start;
    // Progress from 0 to 1 as given to update(), not seconds.
    float midT;
    NodeState mid;
    NodeState end;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

// The tolerances follow the size of the values. Near 1000 neighbouring floats are about 6e-5
// apart, so positions could not meet the 1e-5 that is asked of scales close to 1.
void expectNear(const NodeState& actual, const NodeState& expected) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f);
}

// For end values only. The expected value has to be built with the same float arithmetic as the
// action's own, which is why the MoveBy case writes 550.3f + 30 and not 580.3f.
void expectExact(const NodeState& actual, const NodeState& expected) {
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_EQ(actual.scaleY, expected.scaleY);
    EXPECT_EQ(actual.rotation, expected.rotation);
}

// This helper and the two after it leave the remaining values neutral. Since the comparisons look
// at all four, a move that also touched scale or rotation would fail its case.
NodeState at(float x, float y) {
    return {Vec2(x, y), 1, 1, 0};
}
NodeState scaled(float sx, float sy) {
    return {Vec2(0, 0), sx, sy, 0};
}
NodeState turned(float degrees) {
    return {Vec2(0, 0), 1, 1, degrees};
}

class ActionValues : public ::testing::TestWithParam<ValueCase> {};

// Progress is handed straight to update(), so a failure here is about the action's formula and not
// about frame timing.
TEST_P(ActionValues, MiddleValueFollowsProgress) {
    const ValueCase& c = GetParam();
    auto node = Node::create();
    c.start.applyTo(*node);
    auto action = c.make();
    // Has to follow applyTo(), because the action takes its start values from the node at this
    // point.
    action->startWithTarget(node.get());
    action->update(c.midT);
    expectNear(NodeState::of(*node), c.mid);
}

TEST_P(ActionValues, LastFrameLandsExactlyOnTheEnd) {
    const ValueCase& c = GetParam();
    auto node = Node::create();
    c.start.applyTo(*node);
    auto action = c.make();
    const int frames = runToEnd(*action, *node);
    // The small amount taken off before rounding up absorbs float error. A duration of 0.15 s
    // gives 9 - 0.001, which rounds up to 9, while a product a hair above 9 would otherwise ask
    // for 10 frames.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(action->getDuration() * 60.0f - 1e-3f)));
    expectExact(NodeState::of(*node), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    SingleActions, ActionValues,
    ::testing::Values(
        ValueCase{"MoveTo", [] { return MoveTo::create(0.7f, Vec2(274, 320)); }, at(-500, 359),
                  0.25f, at(-306.5f, 349.25f), at(274, 320)},
        ValueCase{"MoveToFromFraction", [] { return MoveTo::create(1.2f, Vec2(574.3f, 380.7f)); },
                  at(1230.1f, 548.9f), 0.5f, at(902.2f, 464.8f), at(574.3f, 380.7f)},
        ValueCase{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(0, 30)); }, at(195.5f, 550.3f),
                  0.5f, at(195.5f, 565.3f), at(195.5f, 550.3f + 30)},
        ValueCase{"ScaleToUniform", [] { return ScaleTo::create(0.15f, 0.9f); }, scaled(1, 0.85f),
                  0.5f, scaled(0.95f, 0.875f), scaled(0.9f, 0.9f)},
        ValueCase{"ScaleToXY", [] { return ScaleTo::create(0.8f, 1.0f, 0.85f); }, scaled(0, 0),
                  0.5f, scaled(0.5f, 0.425f), scaled(1, 0.85f)},
        ValueCase{"ScaleToFromMirrored", [] { return ScaleTo::create(0.8f, 1.0f, 1.0f); },
                  scaled(-1, 0), 0.25f, scaled(-0.5f, 0.25f), scaled(1, 1)},
        ValueCase{"RotateToSpinsTwice", [] { return RotateTo::create(0.5f, 720); }, turned(0), 0.5f,
                  turned(360), turned(720)},
        ValueCase{"RotateToSpinsFourTimes", [] { return RotateTo::create(0.7f, 1440); }, turned(0),
                  0.25f, turned(360), turned(1440)},
        ValueCase{"RotateToAfterASpinWiggles", [] { return RotateTo::create(0.15f, -15); },
                  turned(1440), 0.5f, turned(-7.5f), turned(-15)},
        ValueCase{"RotateToAcross", [] { return RotateTo::create(0.15f, 15); }, turned(-15), 0.5f,
                  turned(0), turned(15)},
        ValueCase{"RotateToStartModulo360", [] { return RotateTo::create(0.5f, 0); }, turned(375),
                  0.5f, turned(7.5f), turned(0)},
        ValueCase{"RotateBy", [] { return RotateBy::create(0.2f, 360); }, turned(0), 0.25f,
                  turned(90), turned(360)},
        ValueCase{"RotateByNegative", [] { return RotateBy::create(0.5f, -10); }, turned(3.5f),
                  0.5f, turned(-1.5f), turned(-6.5f)},
        ValueCase{"JumpByOneHop", [] { return JumpBy::create(1.0f, Vec2(100, 0), 50, 1); },
                  at(0, 0), 0.5f, at(50, 50), at(100, 0)},
        ValueCase{"JumpByTwoHops", [] { return JumpBy::create(1.0f, Vec2(0, 100), 10, 2); },
                  at(3, 4), 0.25f, at(3, 39), at(3, 104)},
        ValueCase{"JumpByBetweenHops", [] { return JumpBy::create(1.0f, Vec2(0, 100), 10, 2); },
                  at(3, 4), 0.5f, at(3, 54), at(3, 104)},
        ValueCase{"DelayTimeChangesNothing", [] { return DelayTime::create(0.3f); },
                  NodeState{Vec2(7, 8), 2, 3, 45}, 0.5f, NodeState{Vec2(7, 8), 2, 3, 45},
                  NodeState{Vec2(7, 8), 2, 3, 45}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// The expected height is 4 * height * t * (1 - t), which is 0 at both ends and the full height at
// t = 0.5. On frame 3 of 12, t is 0.25 and the node is 18.75 above its start.
TEST(JumpBy, JumpInPlaceRisesAndFallsOnAParabola) {
    const Vec2 start(120, 300);
    const float height = 25;
    auto node = nodeAt(start.x, start.y);
    JumpBy jump(0.2f, Vec2(0, 0), height, 1);
    jump.startWithTarget(node.get());
    float highest = start.y;
    for (int frame = 1; frame <= 12; ++frame) {
        jump.step(kFrame);
        // Capped because 12 frames divided by 0.2 s may round to slightly more than 1, where the
        // formula would turn negative.
        const float t = std::min(1.0f, frame * kFrame / 0.2f);
        EXPECT_FLOAT_EQ(node->getPositionX(), start.x);
        EXPECT_NEAR(node->getPositionY(), start.y + 4 * height * t * (1 - t), 1e-3f);
        EXPECT_GE(node->getPositionY(), start.y);
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_TRUE(jump.isDone());
    EXPECT_NEAR(highest, start.y + height, 1e-3f); // frame 6 is the top
    // Compared exactly, as a jump in place that left a tiny remainder would drift when it is
    // repeated.
    EXPECT_EQ(node->getPosition(), start);
}

TEST(JumpBy, EachHopTouchesTheGroundLine) {
    auto node = nodeAt(0, 0);
    JumpBy jump(1.0f, Vec2(90, 0), 20, 3);
    jump.startWithTarget(node.get());
    // The borders between three hops. One third is not exact in a float, so t may fall just before
    // or just after the landing; the height is close to 0 on either side, hence the tolerance. The
    // sideways move ignores the hops and is simply 90 * t, so 30 and then 60.
    for (float t : {1.0f / 3, 2.0f / 3}) {
        jump.update(t);
        EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);
        EXPECT_NEAR(node->getPositionX(), 90 * t, 1e-3f);
    }
    jump.update(0.5f); // the top of the second hop
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3f);
}

// Instant steps ---------------------------------------------------------------------------------

struct InstantCase {
    std::string name;
    std::function<std::shared_ptr<ActionInstant>()> make;
    // Tells whether the effect is visible on the node. It must be false for the node as the test
    // sets it up, otherwise the check before the first step fails.
    std::function<bool(const Node&)> applied;
};

void PrintTo(const InstantCase& c, std::ostream* os) {
    *os << c.name;
}

class InstantSteps : public ::testing::TestWithParam<InstantCase> {};

TEST_P(InstantSteps, ActOnTheirFirstStepAndAreThenDone) {
    const InstantCase& c = GetParam();
    auto node = nodeAt(1, 1);
    // The Show case needs a hidden node and the others a visible one, or the effect would already
    // be there before the step. The choice hangs on the case's name, so renaming that case means
    // changing this line too.
    node->setVisible(c.name != "Show");
    auto action = c.make();
    action->startWithTarget(node.get());
    EXPECT_FALSE(action->isDone());
    EXPECT_FALSE(c.applied(*node));
    // No time passes in this step, which shows that the step itself triggers the effect and not
    // the time it brings.
    action->step(0);
    EXPECT_TRUE(action->isDone());
    EXPECT_TRUE(c.applied(*node));
    EXPECT_EQ(action->getDuration(), 0);
}

// Place and ScaleInstant use targets that differ from the node's start at (1, 1) and its default
// scale, so their conditions are false at first.
INSTANTIATE_TEST_SUITE_P(
    Instants, InstantSteps,
    ::testing::Values(InstantCase{"Place", [] { return Place::create(Vec2(1230, 548)); },
                                  [](const Node& n) { return n.getPosition() == Vec2(1230, 548); }},
                      InstantCase{"ScaleInstant", [] { return ScaleInstant::create(1, 0.85f); },
                                  [](const Node& n) {
                                      return n.getScaleX() == 1 && n.getScaleY() == 0.85f;
                                  }},
                      InstantCase{"Show", [] { return Show::create(); },
                                  [](const Node& n) { return n.isVisible(); }},
                      InstantCase{"Hide", [] { return Hide::create(); },
                                  [](const Node& n) { return !n.isVisible(); }}),
    [](const ::testing::TestParamInfo<InstantCase>& info) { return info.param.name; });

TEST(CallFunc, CallsOnceOnItsFirstStep) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    auto call = CallFunc::create([&] { ++calls; });
    call->startWithTarget(node.get());
    // Starting must not run the function. In a sequence that would matter, as the call belongs to
    // the moment of its step.
    EXPECT_EQ(calls, 0);
    call->step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(call->isDone());
}

// Calling an empty std::function throws std::bad_function_call, so CallFunc has to test it before
// the call and still count as done.
TEST(CallFunc, EmptyFunctionIsHarmless) {
    auto node = nodeAt(0, 0);
    // The braces matter: with round brackets this line would declare a function named call instead
    // of creating an object.
    CallFunc call{std::function<void()>()};
    call.startWithTarget(node.get());
    call.step(kFrame);
    EXPECT_TRUE(call.isDone());
}

// Easing curves ---------------------------------------------------------------------------------

struct CurveCase {
    std::string name;
    // Takes progress alone, so a curve with a further parameter needs a wrapper that fixes it.
    std::function<float(float)> curve;
    float t;
    float expected;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name << " at " << c.t;
}

class EasingCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurves, KnownValues) {
    const CurveCase& c = GetParam();
    // The table writes its ends as whole 0 and 1, which floats hold exactly, so comparing with ==
    // picks out just those rows.
    if (c.t == 0.0f || c.t == 1.0f)
        EXPECT_EQ(c.curve(c.t), c.expected); // the ends are exact
    else
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f);
}

float bounce(float t) {
    return EaseBounceOut::curve(t);
}
float back(float t) {
    return EaseBackOut::curve(t);
}
// EaseInOut takes its rate as a second argument. This function and the next fix it at 2 and 3 to
// fit the table.
float inOut2(float t) {
    return EaseInOut::curve(t, 2);
}
float inOut3(float t) {
    return EaseInOut::curve(t, 3);
}

// The expected numbers can be checked by hand. Bounce at 0.2 is 7.5625 * 0.04 = 0.3025. In-out at
// 0.25 with rate 3 is half of 0.5 cubed, 0.0625, and at 0.9 it is 1 minus half of 0.2 cubed,
// 0.996. No name function is passed, so the cases are numbered; the repeated names would clash if
// they were used as test names.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingCurves,
    ::testing::Values(
        CurveCase{"bounce", bounce, 0, 0}, CurveCase{"bounce", bounce, 1, 1},
        CurveCase{"bounce", bounce, 0.2f, 0.3025f},
        CurveCase{"bounce", bounce, 1 / 2.75f, 1}, // first touch-down
        CurveCase{"bounce", bounce, 0.5f, 0.765625f},
        CurveCase{"bounce", bounce, 2 / 2.75f, 1}, // second touch-down
        CurveCase{"bounce", bounce, 0.8f, 0.94f}, CurveCase{"bounce", bounce, 0.95f, 0.98453125f},
        CurveCase{"back", back, 0, 0}, CurveCase{"back", back, 1, 1},
        CurveCase{"back", back, 0.5f, 1.0876975f}, CurveCase{"back", back, 0.6f, 1.0993517f},
        CurveCase{"back", back, 0.7f, 1.0801995f}, CurveCase{"back", back, 0.2f, 0.7058022f},
        CurveCase{"inOut2", inOut2, 0, 0}, CurveCase{"inOut2", inOut2, 1, 1},
        CurveCase{"inOut2", inOut2, 0.25f, 0.125f}, CurveCase{"inOut2", inOut2, 0.5f, 0.5f},
        CurveCase{"inOut2", inOut2, 0.75f, 0.875f}, CurveCase{"inOut3", inOut3, 0, 0},
        CurveCase{"inOut3", inOut3, 1, 1}, CurveCase{"inOut3", inOut3, 0.25f, 0.0625f},
        CurveCase{"inOut3", inOut3, 0.9f, 0.996f}));

// Searches 1001 evenly spaced points for the highest value instead of trusting one point. The
// spacing of 0.001 is well inside the tolerance on peakT.
TEST(EaseBackOut, OvershootsByAboutATenthThenSettles) {
    float peak = 0, peakT = 0;
    for (int i = 0; i <= 1000; ++i) {
        // Divided afresh each time and not summed, so errors do not add up and the last point is
        // exactly 1.
        const float t = i / 1000.0f;
        const float v = EaseBackOut::curve(t);
        if (v > peak) {
            peak = v;
            peakT = t;
        }
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_NEAR(peakT, 0.58f, 0.01f);
    EXPECT_GT(EaseBackOut::curve(0.65f), 1.09f);
    EXPECT_LT(EaseBackOut::curve(0.3f), 1.0f); // still on its way before it shoots past
}

// The target is 1, so a hop shows as a dip below 1 and the landings as 1 itself. The check has no
// tolerance: a value even slightly above 1 would carry a node past its target.
TEST(EaseBounceOut, NeverPassesTheTargetAndIsSymmetricOnEachHop) {
    for (int i = 0; i <= 1000; ++i)
        EXPECT_LE(EaseBounceOut::curve(i / 1000.0f), 1.0f);
    // The second hop peaks halfway between its touch-downs at 1/2.75 and 2/2.75.
    EXPECT_NEAR(EaseBounceOut::curve(1.5f / 2.75f), 0.75f, 1e-6f);
}

// The second half is the first half turned about (0.5, 0.5), so values at t and 1 - t add up to 1.
// With rate 2 and t = 0.3 they are 0.18 and 0.82. Rate 1.5 covers an exponent that is not whole.
TEST(EaseInOut, IsPointSymmetricAroundTheMiddle) {
    for (float rate : {1.5f, 2.0f, 3.0f})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseInOut::curve(t, rate) + EaseInOut::curve(1 - t, rate), 1.0f, 1e-6f);
}

// Eased actions drive the action they wrap along the curve and end exactly on its end.

TEST(EasedActions, BackOutScaleShootsPastItsTargetAndLandsOnIt) {
    auto node = Node::create();
    // Only y has a distance to cover. X starts on its target, so the overshoot has nothing to
    // enlarge and x must stay 1.
    node->setScale(1, 0.4f);
    auto eased = EaseBackOut::create(ScaleTo::create(0.5f, 1, 1));
    eased->startWithTarget(node.get());
    stepFrames(*eased, 18); // t = 0.6
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    // The curve is about 1.099 at 0.6, so the scale is 0.4 + 0.6 * 1.099, or about 1.06. A wrapped
    // action that clamped its progress to 1 would stop at 1 and lose the overshoot.
    EXPECT_NEAR(node->getScaleY(), 0.4f + 0.6f * EaseBackOut::curve(0.6f), 1e-4f);
    EXPECT_GT(node->getScaleY(), 1.05f);
    // Completes the 30 frames of the half second.
    stepFrames(*eased, 12);
    EXPECT_TRUE(eased->isDone());
    EXPECT_EQ(node->getScaleY(), 1);
}

TEST(EasedActions, BounceOutMoveArrivesExactly) {
    auto node = nodeAt(1230, 548);
    auto eased = EaseBounceOut::create(MoveTo::create(1.2f, Vec2(574, 380)));
    eased->startWithTarget(node.get());
    stepFrames(*eased, 18); // t = 0.25
    // 656 is the distance from 1230 to 574. The curve gives 0.47265625 at 0.25, which puts the
    // node near 919.94.
    EXPECT_NEAR(node->getPositionX(), 1230 - 656 * EaseBounceOut::curve(0.25f), 1e-2f);
    // Brings the count to 71 of the 72 frames in 1.2 s, so the single step after the check must be
    // the one that ends the move.
    stepFrames(*eased, 53);
    EXPECT_FALSE(eased->isDone());
    eased->step(kFrame);
    EXPECT_TRUE(eased->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(574, 380));
}

// Rate 2 turns progress 0.25 into 0.125, which is 25 of the 200 units, while 0.5 stays 0.5. The
// node is slow at first and still on time in the middle.
TEST(EasedActions, InOutMoveIsHalfWayAtHalfTime) {
    auto node = nodeAt(0, 0);
    auto eased = EaseInOut::create(MoveBy::create(1, Vec2(200, 0)), 2);
    eased->startWithTarget(node.get());
    eased->update(0.25f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-4f);
    eased->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4f);
    eased->update(1);
    EXPECT_EQ(node->getPositionX(), 200);
}

// The test keeps its own reference to the wrapped action to look at it after the stop. If the ease
// cleared only its own target, the inner action would go on pointing at a node that may be
// destroyed later.
TEST(EasedActions, StoppingAnEaseStopsTheWrappedAction) {
    auto node = nodeAt(0, 0);
    auto inner = MoveBy::create(1, Vec2(10, 0));
    auto eased = EaseInOut::create(inner, 2);
    eased->startWithTarget(node.get());
    EXPECT_EQ(inner->getTarget(), node.get());
    eased->stop();
    EXPECT_EQ(inner->getTarget(), nullptr);
    EXPECT_EQ(eased->getTarget(), nullptr);
}

} // namespace
