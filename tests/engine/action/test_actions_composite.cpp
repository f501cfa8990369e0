// Sequences, spawns, repeats and copies of actions.
#include "test_actions_support.h"

#include "engine/action/Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using actions_test::kFrame;
using actions_test::nodeAt;
using actions_test::runToEnd;
using actions_test::stepFrames;

namespace {

using Steps = std::vector<std::shared_ptr<FiniteTimeAction>>;

// Sequence ----------------------------------------------------------------------------------------

TEST(Sequence, RunsItsStepsOneAfterAnother) {
    auto node = nodeAt(0, 0);
    auto seq =
        Sequence::create({MoveBy::create(0.5f, Vec2(50, 0)), MoveBy::create(0.5f, Vec2(0, 50))});
    // The durations add up, so the whole takes 60 frames and each step gets 30 of them.
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
    seq->startWithTarget(node.get());
    stepFrames(*seq, 15);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 0);
    stepFrames(*seq, 15); // the first step ends exactly where it should
    // The finished step must sit exactly on its end, hence the exact comparison. The second step
    // may already have begun by a rounding error, so y only has to be near 0.
    EXPECT_EQ(node->getPositionX(), 50);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);
    stepFrames(*seq, 15);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3f);
    // This makes 59 frames in all, one short of the full second. The sequence must not finish
    // early, and the single step after it must finish it.
    stepFrames(*seq, 14);
    EXPECT_FALSE(seq->isDone());
    seq->step(kFrame);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
}

TEST(Sequence, EachStepStartsFromWhereThePreviousOneLeftTheNode) {
    auto node = Node::create();
    auto seq = Sequence::create({ScaleTo::create(0.1f, 2), ScaleTo::create(0.1f, 1, 3)});
    seq->startWithTarget(node.get());
    // update() takes a share of the whole duration, where step() takes seconds: 0.75 of 0.2 s is
    // 0.15 s. From the 2 left by the first step, x is half way to 1 and y half way to 3, giving
    // 1.5 and 2.5. A start scale read when the whole sequence started would give other values.
    seq->update(0.75f); // half way through the second step, which starts at scale 2
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 2.5f, 1e-5f);
}

TEST(Sequence, OneHugeFrameRunsEveryStepInOrder) {
    auto node = nodeAt(0, 0);
    std::vector<std::string> log;
    // Makes a step that logs the node's visibility and x at the moment it runs, so each entry
    // shows which earlier steps have already taken effect. The text is captured by value because
    // the parameter is gone by the time the call runs; the log and the node are captured by
    // reference and must outlive the sequence.
    auto note = [&](std::string what) {
        return CallFunc::create([&log, &node, what] {
            log.push_back(what + (node->isVisible() ? " visible" : " hidden") + " at " +
                          std::to_string(static_cast<int>(node->getPositionX())));
        });
    };
    auto seq = Sequence::create({note("a"), MoveTo::create(1, Vec2(100, 0)), note("b"),
                                 Place::create(Vec2(7, 0)), Hide::create(), note("c"),
                                 DelayTime::create(0.5f), ScaleInstant::create(2, 3),
                                 Show::create(), note("d")});
    seq->startWithTarget(node.get());
    // The steps last 1.5 s together, so this one frame passes all of them. Each must still be
    // started and finished in turn: "c hidden at 7" is only possible if the move, Place and Hide
    // have run before it, and Show has not.
    seq->step(100.0f);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(log, (std::vector<std::string>{"a visible at 0", "b visible at 100", "c hidden at 7",
                                             "d visible at 7"}));
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
}

TEST(Sequence, InstantStepsBetweenFramesRunExactlyOnce) {
    auto node = nodeAt(0, 0);
    std::vector<int> callFrames;
    int frame = 0;
    // The delay fills 3 frames and the move 6 more, so the calls fall in frames 3 and 9. A call
    // repeated or skipped at a boundary would change the length of the list.
    auto seq = Sequence::create({DelayTime::create(0.05f),
                                 CallFunc::create([&] { callFrames.push_back(frame); }),
                                 MoveBy::create(0.1f, Vec2(60, 0)),
                                 CallFunc::create([&] { callFrames.push_back(frame); })});
    seq->startWithTarget(node.get());
    // The limit of 100 frames keeps a sequence that never finishes from hanging the test.
    while (!seq->isDone() && frame < 100) {
        // Counted before the step, so the calls record frame numbers that start at 1.
        ++frame;
        seq->step(kFrame);
    }
    EXPECT_EQ(callFrames, (std::vector<int>{3, 9}));
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST(Sequence, ASequenceThatTakesNoTimeRunsAllItsStepsOnItsFirstFrame) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    auto seq = Sequence::create({Place::create(Vec2(3, 4)), CallFunc::create([&] { ++calls; }),
                                 ScaleInstant::create(1, 0.85f), MoveTo::create(0, Vec2(5, 6)),
                                 CallFunc::create([&] { ++calls; })});
    EXPECT_EQ(seq->getDuration(), 0);
    seq->startWithTarget(node.get());
    // Having no duration does not make a sequence done at its start: nothing has run yet. It takes
    // one step, and even a step of 0 s is enough.
    EXPECT_FALSE(seq->isDone());
    seq->step(0);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getScaleY(), 0.85f);
}

// The jelly that the title logo and the play button play after they arrive: 22 scale steps of
// 0.06 s (the play button's last step takes no time).
struct JellyStep {
    // Target scale of one step; jelly() multiplies y by its factor.
    float x, y;
};
// Two wobbles, the second weaker: x peaks at 1.3 and then y at 1.25, later x at 1.25 and y at
// 1.15. The last entry is 1, 1, so the jelly ends on scale (1, yFactor). The step count is also
// written out in the loops and in the expected durations, which have to change with the table.
const JellyStep kJelly[22] = {{1.15f, 1}, {1.25f, 1}, {1.3f, 1},  {1.25f, 1}, {1.15f, 1}, {1, 1},
                              {1, 1.1f},  {1, 1.2f},  {1, 1.25f}, {1, 1.2f},  {1, 1.1f},  {1, 1},
                              {1.15f, 1}, {1.25f, 1}, {1.2f, 1},  {1.15f, 1}, {1, 1},     {1, 1},
                              {1, 1.1f},  {1, 1.15f}, {1, 1.1f},  {1, 1}};

// yFactor is the y scale the node rests at, 0.85 for the play button. With an instant last step
// only 21 steps take time, 21 * 0.06 = 1.26 s, and the last scale is set at once.
std::shared_ptr<Sequence> jelly(float yFactor, bool lastStepInstant) {
    Steps steps;
    for (int i = 0; i < 22; ++i) {
        const float d = (lastStepInstant && i == 21) ? 0.0f : 0.06f;
        steps.push_back(ScaleTo::create(d, kJelly[i].x, kJelly[i].y * yFactor));
    }
    return Sequence::create(std::move(steps));
}

TEST(Sequence, TheLogoJellyLastsItsTwentyTwoStepsAndEndsOnTheLastScale) {
    auto node = Node::create();
    node->setScale(1, 1);
    auto seq = jelly(1, false);
    // Near rather than equal, because adding 0.06 up 22 times in floats gathers rounding errors.
    EXPECT_NEAR(seq->getDuration(), 1.32f, 1e-5f);
    EXPECT_EQ(runToEnd(*seq, *node), 80); // 1.32 s is 79.2 frames
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1);
}

TEST(Sequence, TheJellyPassesThroughEveryStepScale) {
    auto node = Node::create();
    auto seq = jelly(0.85f, false);
    seq->startWithTarget(node.get());
    for (int i = 0; i < 22; ++i) {
        // The share of the duration at which step i + 1 ends, for example 0.06 / 1.32 = 0.045 for
        // the first. Rounding can put it just before or just after the boundary, and both must
        // give that step's target within the tolerance.
        seq->update((i + 1) * 0.06f / seq->getDuration());
        EXPECT_NEAR(node->getScaleX(), kJelly[i].x, 1e-4f) << "step " << i + 1;
        EXPECT_NEAR(node->getScaleY(), kJelly[i].y * 0.85f, 1e-4f) << "step " << i + 1;
    }
}

TEST(Sequence, ThePlayButtonJellyWithAnInstantLastStepEndsEarlierOnItsScale) {
    auto node = Node::create();
    node->setScale(1, 0.85f);
    auto seq = jelly(0.85f, true);
    EXPECT_NEAR(seq->getDuration(), 1.26f, 1e-5f);
    // The instant step must run in the same frame in which the step before it ends. That step
    // leaves y at 1.1 * 0.85 = 0.935, so without the instant one the node would not reach 0.85.
    EXPECT_EQ(runToEnd(*seq, *node), 76); // 75.6 frames
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 0.85f);
}

// Spawn
// ---------------------------------------------------------------------------------------------

TEST(Spawn, LastsAsLongAsItsLongestAction) {
    auto node = nodeAt(-500, 359);
    node->setScale(0);
    auto spawn = Spawn::create({MoveTo::create(0.7f, Vec2(274, 320)),
                                ScaleTo::create(0.8f, 1, 0.85f), RotateTo::create(0.7f, 1440)});
    // The longest part decides, not the sum: the other two take 0.7 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.8f);
    spawn->startWithTarget(node.get());
    stepFrames(*spawn, 42); // 0.7 s: the move and the spin are over, the scale is not
    EXPECT_EQ(node->getPosition(), Vec2(274, 320));
    EXPECT_EQ(node->getRotation(), 1440);
    // The scale grows from 0 to 1 over 0.8 s, so after 0.7 s x stands at 0.875.
    EXPECT_NEAR(node->getScaleX(), 0.7f / 0.8f, 1e-4f);
    EXPECT_FALSE(spawn->isDone());
    // 47 frames so far; the 48th completes 0.8 s.
    stepFrames(*spawn, 5);
    EXPECT_FALSE(spawn->isDone());
    spawn->step(kFrame);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 0.85f);
    // The move ended six frames earlier and must still hold its end while the longer part plays
    // on.
    EXPECT_EQ(node->getPosition(), Vec2(274, 320));
}

TEST(Spawn, MovesAndTurnsTogether) {
    auto node = nodeAt(0, 0);
    auto spawn = Spawn::create({RotateBy::create(0.5f, -10), MoveBy::create(0.5f, Vec2(0, 30))});
    spawn->startWithTarget(node.get());
    // Half of the shared 0.5 s, so both parts are half way: -5 degrees and 15 points.
    spawn->update(0.5f);
    EXPECT_NEAR(node->getRotation(), -5, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-4f);
}

TEST(Spawn, InstantPartsRunOnceAtTheStart) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    auto spawn = Spawn::create(
        {CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f), Place::create(Vec2(9, 9))});
    spawn->startWithTarget(node.get());
    spawn->step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
    // Moves the node off the spot where Place put it, so that finding it at (9, 9) again proves
    // the restart ran Place once more.
    node->setPosition(0, 0);
    EXPECT_EQ(runToEnd(*spawn, *node), 30);
    EXPECT_EQ(calls, 2); // once more for the restart, never per frame
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
}

TEST(Spawn, OfInstantsTakesNoTime) {
    auto node = nodeAt(0, 0);
    auto spawn = Spawn::create({Place::create(Vec2(1, 2)), ScaleInstant::create(3, 4)});
    // runToEnd counts frames: an action without duration still needs one step to take effect.
    EXPECT_EQ(runToEnd(*spawn, *node), 1);
    EXPECT_EQ(node->getPosition(), Vec2(1, 2));
    EXPECT_EQ(node->getScaleY(), 4);
}

// Repeat
// --------------------------------------------------------------------------------------------

TEST(Repeat, LandsExactlyOnTheInnerEndAfterItsRounds) {
    auto node = Node::create();
    node->setScale(1, 1);
    auto inner = Sequence::create({ScaleTo::create(0.3f, 1, 1.05f), ScaleTo::create(0.3f, 1, 1)});
    auto repeat = Repeat::create(inner, 2);
    // Two rounds of 0.6 s each.
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.2f);
    repeat->startWithTarget(node.get());
    stepFrames(*repeat, 54); // 0.9 s: the top of the second round
    EXPECT_NEAR(node->getScaleY(), 1.05f, 1e-5f);
    // 54 + 17 = 71 frames, one short of the 72 that make 1.2 s.
    stepFrames(*repeat, 17);
    EXPECT_FALSE(repeat->isDone());
    repeat->step(kFrame);
    EXPECT_TRUE(repeat->isDone());
    // Exact on purpose: the last round must finish on its own end and neither stop just short of
    // it nor wrap round to the start of a third.
    EXPECT_EQ(node->getScaleY(), 1);
}

TEST(Repeat, EachRoundStartsFromTheLastOne) {
    auto node = nodeAt(0, 0);
    auto repeat = Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4);
    repeat->startWithTarget(node.get());
    // 0.6 of the 1 s total is two whole rounds, worth 20, plus 0.1 s of the third, worth 10 * 0.1
    // / 0.25 = 4.
    repeat->update(0.6f);
    EXPECT_NEAR(node->getPositionX(), 24, 1e-4f);
    // Restarted half way, the repeat takes the node's present position as its start: four full
    // rounds add 40 to the 24 already there.
    EXPECT_EQ(runToEnd(*repeat, *node), 60);
    EXPECT_EQ(node->getPositionX(), 24 + 40);
}

TEST(Repeat, TimeBeyondARoundCarriesIntoTheNext) {
    auto node = nodeAt(0, 0);
    auto repeat = Repeat::create(MoveBy::create(0.5f, Vec2(8, 0)), 3);
    repeat->startWithTarget(node.get());
    // One and a half rounds of 8 points make 12. The next 0.5 s makes it two and a half rounds,
    // 20. The last step reaches 1.75 s, past the 1.5 s total, and the surplus is dropped: the node
    // stops at 24 instead of going on to 28.
    repeat->step(0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 12);
    repeat->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    repeat->step(0.5f);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(node->getPositionX(), 24);
}

TEST(Repeat, OneHugeFrameRunsEveryRound) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    auto repeat = Repeat::create(
        Sequence::create({CallFunc::create([&] { ++calls; }), MoveBy::create(0.1f, Vec2(1, 0))}),
        5);
    repeat->startWithTarget(node.get());
    // 10 s is far more than the 0.5 s the five rounds take. The call opens each round, so counting
    // it shows that no round was skipped, while x shows that no sixth one was begun.
    repeat->step(10);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getPositionX(), 5);
}

TEST(Repeat, OfAnInstantRunsItTheGivenNumberOfTimes) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    auto repeat = Repeat::create(CallFunc::create([&] { ++calls; }), 4);
    // All four runs fall in a single frame, since none of them uses up any time. RepeatForever
    // differs: it runs such a round once a frame.
    EXPECT_EQ(runToEnd(*repeat, *node), 1);
    EXPECT_EQ(calls, 4);
}

TEST(Repeat, TheTilesEntryGrowsThenBouncesTwice) {
    auto node = Node::create();
    node->setScale(-1, 0);
    auto entry = Sequence::create(
        {DelayTime::create(0.3f), ScaleTo::create(0.8f, 1, 1),
         Repeat::create(
             Sequence::create({ScaleTo::create(0.3f, 1, 1.05f), ScaleTo::create(0.3f, 1, 1)}), 2)});
    // 0.3 + 0.8 + 2 * 0.6 = 2.3 s, which is 138 frames. The repeat counts with both of its rounds
    // as one step of the sequence.
    EXPECT_NEAR(entry->getDuration(), 2.3f, 1e-5f);
    EXPECT_EQ(runToEnd(*entry, *node), 138);
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1);
}

// RepeatForever ----------------------------------------------------------------------------------

TEST(RepeatForever, CarriesTheSurplusOfARoundIntoTheNext) {
    auto node = nodeAt(0, 0);
    int rounds = 0;
    // A round of 0.375 s stepped in frames of 0.25 s: the rounds end at 0.375, 0.75, 1.125,
    // 1.5 and 1.875 s, so five are over after 2 s. Dropping the surplus would make every round
    // take two frames, and only four would be over.
    auto forever = RepeatForever::create(
        Sequence::create({DelayTime::create(0.375f), CallFunc::create([&] { ++rounds; })}));
    forever->startWithTarget(node.get());
    // Both 0.375 and 0.25 are exact in binary, so the count does not hang on rounding.
    stepFrames(*forever, 8, 0.25f);
    EXPECT_EQ(rounds, 5);
    EXPECT_FALSE(forever->isDone());
}

TEST(RepeatForever, LeftOverTimeMovesTheNextRound) {
    auto node = nodeAt(0, 0);
    auto forever = RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0)));
    forever->startWithTarget(node.get());
    // Two and a half rounds: 20 from the whole ones and 5 from the 0.25 s left over. The 0.25 s
    // after that completes the third round at 30.
    forever->step(1.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    forever->step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST(RepeatForever, AHugeFrameRunsEveryRoundItSpans) {
    auto node = nodeAt(0, 0);
    int rounds = 0;
    auto forever = RepeatForever::create(
        Sequence::create({DelayTime::create(0.125f), CallFunc::create([&] { ++rounds; })}));
    forever->startWithTarget(node.get());
    forever->step(1.0f);
    // 1 / 0.125 = 8; the round that ends exactly with the frame counts too.
    EXPECT_EQ(rounds, 8);
}

TEST(RepeatForever, ARoundThatTakesNoTimeRunsOnceAFrame) {
    auto node = nodeAt(0, 0);
    int calls = 0;
    // A round without length can never use up the time of a frame, so carrying the surplus on
    // would loop without end. One run a frame is the rule instead.
    auto forever = RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })}));
    forever->startWithTarget(node.get());
    stepFrames(*forever, 3);
    EXPECT_EQ(calls, 3);
}

TEST(RepeatForever, TheButtonWiggleKeepsItsRhythm) {
    auto node = Node::create();
    node->setRotation(1440); // where the spin-in left it
    // The steps add up to 7.3 s, or 438 frames. The first swing ends after 2 + 0.15 s, frame 129,
    // and the second 9 frames later.
    auto wiggle = RepeatForever::create(Sequence::create(
        {DelayTime::create(2), RotateTo::create(0.15f, -15), RotateTo::create(0.15f, 15),
         RotateTo::create(0.5f, 0), DelayTime::create(2), RotateBy::create(0.2f, 360),
         DelayTime::create(2), ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.15f, 1, 0.85f)}));
    wiggle->startWithTarget(node.get());
    stepFrames(*wiggle, 129); // 2.15 s: the first swing is done
    EXPECT_NEAR(node->getRotation(), -15, 1e-3f);
    stepFrames(*wiggle, 9);
    EXPECT_NEAR(node->getRotation(), 15, 1e-3f);
    // One round lasts 7.3 s; 7.3 s later the second round has swung the same way.
    stepFrames(*wiggle, 438);
    // The tolerance is wider than in the first round because the time has now been added up over
    // 576 frames.
    EXPECT_NEAR(node->getRotation(), 15, 1e-2f);
    // The scale steps come last in a round, so this is the value the first round left, untouched
    // so far by the second.
    EXPECT_NEAR(node->getScaleY(), 0.85f, 1e-5f);
}

TEST(RepeatForever, StoppingStopsTheInnerAction) {
    auto node = nodeAt(0, 0);
    auto inner = MoveBy::create(1, Vec2(1, 0));
    auto forever = RepeatForever::create(inner);
    forever->startWithTarget(node.get());
    // One frame first, so that the inner action is running on the node when the stop comes. The
    // stop has to be passed on, or the inner action would keep pointing at the node.
    forever->step(kFrame);
    forever->stop();
    EXPECT_EQ(inner->getTarget(), nullptr);
}

// Copies
// --------------------------------------------------------------------------------------------

struct CloneCase {
    // Also becomes part of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    std::string name;
    // A factory rather than a finished action, because the test needs two separate instances: one
    // to play and copy, and one never touched.
    std::function<std::shared_ptr<Action>()> make;
};

void PrintTo(const CloneCase& c, std::ostream* os) {
    *os << c.name;
}

class Clones : public ::testing::TestWithParam<CloneCase> {};

// The node state that two runs are compared by, frame by frame.
struct Snapshot {
    Vec2 position;
    float sx, sy, rotation;
    bool visible;
    // Exact float comparison: both runs do the same arithmetic from the same start, so even a tiny
    // difference means that some state was carried over.
    bool operator==(const Snapshot& o) const {
        return position == o.position && sx == o.sx && sy == o.sy && rotation == o.rotation &&
               visible == o.visible;
    }
};

Snapshot snap(const Node& n) {
    return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getRotation(), n.isVisible()};
}

// Records the node after each frame until the action is done. The frame limit is what ends a
// RepeatForever, which is never done. An action that finishes early gives a shorter list, so
// comparing two lists compares their lengths in time as well.
std::vector<Snapshot> play(Action& action, Node& node, int frames) {
    std::vector<Snapshot> seen;
    action.startWithTarget(&node);
    for (int i = 0; i < frames && !action.isDone(); ++i) {
        action.step(kFrame);
        seen.push_back(snap(node));
    }
    return seen;
}

TEST_P(Clones, ACopyIsFreshAndPlaysLikeTheOriginal) {
    auto original = GetParam().make();
    auto a = nodeAt(10, 20);
    // Half played, the original's progress must not leak into the copy.
    original->startWithTarget(a.get());
    stepFrames(*original, 10);
    auto copy = original->clone();
    ASSERT_NE(copy.get(), original.get());
    // A copy belongs to no node until it is started itself, even when the original is running.
    EXPECT_EQ(copy->getTarget(), nullptr);

    // Separate nodes at the same start: relative actions such as MoveBy depend on where they
    // begin, and the first node has already been moved by the original.
    auto b = nodeAt(10, 20);
    auto fresh = GetParam().make();
    auto c = nodeAt(10, 20);
    const auto copyPlayed = play(*copy, *b, 200);
    const auto freshPlayed = play(*fresh, *c, 200);
    EXPECT_TRUE(copyPlayed == freshPlayed);
    // The copy ran on its own target only.
    EXPECT_EQ(original->getTarget(), a.get());
}

// The last argument names each test after its case. A CallFunc leaves no trace in a Snapshot, so
// its copy is checked below by counting calls.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Clones,
    ::testing::Values(
        CloneCase{"MoveTo", [] { return MoveTo::create(0.5f, Vec2(1, 2)); }},
        CloneCase{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(1, 2)); }},
        CloneCase{"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 3); }},
        CloneCase{"RotateTo", [] { return RotateTo::create(0.5f, 720); }},
        CloneCase{"RotateBy", [] { return RotateBy::create(0.5f, 90); }},
        CloneCase{"JumpBy", [] { return JumpBy::create(0.5f, Vec2(5, 0), 25, 2); }},
        CloneCase{"DelayTime", [] { return DelayTime::create(0.5f); }},
        CloneCase{"Place", [] { return Place::create(Vec2(3, 3)); }},
        CloneCase{"ScaleInstant", [] { return ScaleInstant::create(2, 2); }},
        CloneCase{"Hide", [] { return Hide::create(); }},
        CloneCase{"Show", [] { return Show::create(); }},
        CloneCase{"Sequence",
                  [] {
                      // The original has played 10 frames, about 0.17 s, when it is copied, so it
                      // is still inside its first step. The copy must then go through the hiding
                      // and the scaling by itself.
                      return Sequence::create({MoveBy::create(0.2f, Vec2(5, 0)), Hide::create(),
                                               ScaleTo::create(0.2f, 2)});
                  }},
        CloneCase{"Spawn",
                  [] {
                      // Parts of unequal length, so the comparison also covers the time when only
                      // the turn is still running.
                      return Spawn::create(
                          {MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.4f, 30)});
                  }},
        CloneCase{"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 1)), 3); }},
        CloneCase{"RepeatForever",
                  [] { return RepeatForever::create(RotateBy::create(0.3f, 45)); }},
        CloneCase{"EaseBounceOut",
                  [] { return EaseBounceOut::create(MoveTo::create(0.5f, Vec2(0, 0))); }},
        CloneCase{"EaseBackOut", [] { return EaseBackOut::create(ScaleTo::create(0.5f, 1)); }},
        CloneCase{"EaseInOut",
                  [] { return EaseInOut::create(MoveBy::create(0.5f, Vec2(9, 0)), 2); }}),
    [](const ::testing::TestParamInfo<CloneCase>& info) { return info.param.name; });

TEST(CloneOf, ACallCallsTheSameFunction) {
    int calls = 0;
    auto call = CallFunc::create([&] { ++calls; });
    auto copy = call->clone();
    auto node = nodeAt(0, 0);
    // Only the copy is run, so a count of 1 shows that it carries the same function with the same
    // captured counter.
    runToEnd(*copy, *node);
    EXPECT_EQ(calls, 1);
}

TEST(CloneOf, ASequenceHasItsOwnSteps) {
    auto node = nodeAt(0, 0);
    auto seq = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0))});
    auto copy = seq->clone();
    auto other = nodeAt(100, 0);
    seq->startWithTarget(node.get());
    copy->startWithTarget(other.get());
    // Different amounts for the two: half of the move brings the first node to 5, all of it brings
    // the second to 110. With a shared inner step, starting the copy would have taken that step
    // away from the first node.
    seq->step(0.25f);
    copy->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(other->getPositionX(), 110);
}

} // namespace
