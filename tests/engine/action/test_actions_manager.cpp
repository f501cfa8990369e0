// The action manager on its own: stepping, pausing, removing, and actions that start and stop
// actions while the manager runs them.
#include "test_actions_support.h"

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using actions_test::kFrame;
using actions_test::nodeAt;

namespace {

// GoogleTest builds this fixture anew for each test, so neither actions nor positions carry over.
// Time passes only through frames(), or through a test that calls update() itself.
class ActionManagerTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            manager.update(kFrame);
    }
    // Covers 30 units in 30 frames, one unit a frame, so a node's x shows how many steps its slide
    // has taken.
    std::shared_ptr<MoveBy> slide() { return MoveBy::create(0.5f, Vec2(30, 0)); }

    ActionManager manager;
    std::shared_ptr<Node> a = nodeAt(0, 0);
    std::shared_ptr<Node> b = nodeAt(0, 0);
    std::shared_ptr<Node> c = nodeAt(0, 0);
};

// Two actions of different length share a target: the slide ends on frame 30 and the scale on
// frame 60. The finished one must leave without ending or delaying the other.
TEST_F(ActionManagerTest, StepsActionsAndDropsThemWhenTheyFinish) {
    auto move = slide();
    manager.addAction(move, a.get(), false);
    manager.addAction(ScaleTo::create(1, 2), a.get(), false);
    EXPECT_EQ(move->getTarget(), a.get());
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 2u);
    // One frame short of the slide's end, so the next single frame must be the one that drops it.
    frames(29);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 2u);
    frames(1);
    EXPECT_EQ(a->getPositionX(), 30);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 1u);
    EXPECT_EQ(move->getTarget(), nullptr); // finished actions are stopped
    frames(30);
    EXPECT_EQ(a->getScaleX(), 2);
    EXPECT_EQ(manager.totalActions(), 0u);
}

// The last argument of addAction says whether the target starts out paused. Paused frames must not
// count as elapsed time: the slide gets 15 frames, waits for 100, gets 15 more and lands on 30
// exactly as if it had not been interrupted.
TEST_F(ActionManagerTest, ActionsOfAPausedTargetKeepTheirPlaceUntilResumed) {
    manager.addAction(slide(), a.get(), true);
    manager.addAction(slide(), b.get(), false);
    frames(60);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(b->getPositionX(), 30);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 1u);
    manager.resumeTarget(a.get());
    frames(15);
    EXPECT_NEAR(a->getPositionX(), 15, 1e-3f);
    manager.pauseTarget(a.get());
    frames(100);
    EXPECT_NEAR(a->getPositionX(), 15, 1e-3f);
    manager.resumeTarget(a.get());
    frames(15);
    EXPECT_EQ(a->getPositionX(), 30);
    EXPECT_EQ(manager.totalActions(), 0u);
}

// After 30 of 60 frames the move is at 30 and the scale, on its way from 1 to 3, is at 2. Removal
// must neither finish the actions nor put the node back.
TEST_F(ActionManagerTest, RemovingAllActionsOfATargetStopsThemWhereTheyAre) {
    auto move = MoveTo::create(1, Vec2(60, 0));
    auto scale = ScaleTo::create(1, 3);
    manager.addAction(move, a.get(), false);
    manager.addAction(scale, a.get(), false);
    manager.addAction(slide(), b.get(), false);
    frames(30);
    manager.removeAllActionsFromTarget(a.get());
    const Vec2 where = a->getPosition();
    const float scaleThen = a->getScaleX();
    EXPECT_NEAR(where.x, 30, 1e-3f);
    EXPECT_NEAR(scaleThen, 2, 1e-4f);
    // Long enough for both actions to have reached their ends if they were still running.
    frames(60);
    EXPECT_EQ(a->getPosition(), where);
    EXPECT_EQ(a->getScaleX(), scaleThen);
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 0u);
    EXPECT_EQ(b->getPositionX(), 30); // the other target carried on
}

// Two actions carry tag 7, and only the one added first may go. Rotation is the sole action left
// at the end, so position and scale must keep their starting values.
TEST_F(ActionManagerTest, RemovesOneActionByPointerOrTheFirstByTag) {
    std::shared_ptr<Action> first = slide();
    std::shared_ptr<Action> second = ScaleTo::create(0.5f, 2);
    std::shared_ptr<Action> third = RotateBy::create(0.5f, 90);
    second->setTag(7);
    third->setTag(7);
    // The three variables are declared as pointers to the base class because a braced list in a
    // loop needs one common type.
    for (const auto& action : {first, second, third})
        manager.addAction(action, a.get(), false);
    manager.removeActionByTag(7, a.get());
    EXPECT_EQ(second->getTarget(), nullptr);
    EXPECT_EQ(third->getTarget(), a.get());
    manager.removeAction(first.get());
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 1u);
    frames(30);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(a->getScaleX(), 1);
    EXPECT_EQ(a->getRotation(), 90);
    manager.removeActionByTag(7, b.get()); // nothing there: harmless
    manager.removeAction(first.get());     // already gone: harmless
}

// Covers a target the manager does not know yet, b, and the one it is stepping at that moment, a.
// If new actions joined the running update, x would already be 1 after the first frame and their
// timing would depend on the order of targets.
TEST_F(ActionManagerTest, ActionsStartedDuringAnUpdateTakeTheirFirstStepOnTheNextFrame) {
    manager.addAction(CallFunc::create([&] {
                          manager.addAction(slide(), b.get(), false);
                          manager.addAction(slide(), a.get(), false);
                      }),
                      a.get(), false);
    frames(1);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(b->getPositionX(), 0);
    // The two slides; the call itself has finished and been dropped.
    EXPECT_EQ(manager.totalActions(), 2u);
    frames(1);
    EXPECT_NEAR(a->getPositionX(), 1, 1e-4f);
    EXPECT_NEAR(b->getPositionX(), 1, 1e-4f);
}

// The targets are added in the order b, a, c. Emptying a in the middle of the pass must not shift
// the list so that c misses a step, which would leave it at 29 after 30 frames.
TEST_F(ActionManagerTest, ACallThatStopsItsOwnTargetSkipsNobodyElse) {
    manager.addAction(slide(), b.get(), false);
    // The sequence is removed while its own first step is still running. The slide behind the call
    // must not start afterwards, nor may the separate slide added to the same target.
    manager.addAction(
        Sequence::create(
            {CallFunc::create([&] { manager.removeAllActionsFromTarget(a.get()); }), slide()}),
        a.get(), false);
    manager.addAction(slide(), a.get(), false);
    manager.addAction(slide(), c.get(), false);
    frames(30);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(b->getPositionX(), 30);
    EXPECT_EQ(c->getPositionX(), 30);
    EXPECT_EQ(manager.totalActions(), 0u);
}

// The targets are stepped in the order they were added: b, a, c, d. The call made for a comes
// after b's first step and before c's, so b stays at 1 and c at 0. D stands behind the removed c
// to show that the gap costs it no step.
TEST_F(ActionManagerTest, ACallMayStopTheActionsOfTargetsBeforeAndAfterItsOwn) {
    manager.addAction(slide(), b.get(), false);
    manager.addAction(CallFunc::create([&] {
                          manager.removeAllActionsFromTarget(b.get());
                          manager.removeAllActionsFromTarget(c.get());
                      }),
                      a.get(), false);
    manager.addAction(slide(), c.get(), false);
    auto d = nodeAt(0, 0);
    manager.addAction(slide(), d.get(), false);
    frames(1);
    EXPECT_GT(b->getPositionX(), 0); // stepped before the call ran
    EXPECT_EQ(c->getPositionX(), 0); // stopped before its turn
    frames(29);
    EXPECT_NEAR(b->getPositionX(), 1, 1e-4f);
    EXPECT_EQ(c->getPositionX(), 0);
    EXPECT_EQ(d->getPositionX(), 30);
}

// What a node's destruction does: its actions go, then the node.
TEST_F(ActionManagerTest, ACallThatDestroysItsOwnTargetEndsItsSequence) {
    Node* raw = a.get();
    int later = 0;
    manager.addAction(Sequence::create({CallFunc::create([&] {
                                            // Order matters: the manager was given a plain
                                            // pointer, so the actions have to go while the node
                                            // still exists. The reset then destroys the node in
                                            // the middle of the manager's step for it.
                                            manager.removeAllActionsFromTarget(raw);
                                            a.reset();
                                        }),
                                        CallFunc::create([&] { ++later; }), slide()}),
                      raw, false);
    manager.addAction(slide(), raw, false);
    manager.addAction(slide(), b.get(), false);
    frames(30);
    EXPECT_EQ(a, nullptr);
    // The sequence must notice that it was stopped, as going on to its next step would mean
    // working on a destroyed node.
    EXPECT_EQ(later, 0);
    EXPECT_EQ(b->getPositionX(), 30);
    EXPECT_EQ(manager.totalActions(), 0u);
}

TEST_F(ActionManagerTest, AnActionMayRemoveItselfWhileItRuns) {
    // Filled in after the sequence exists. The call captures it by reference, so it sees the later
    // value; a copy would still be null.
    Action* self = nullptr;
    int after = 0;
    auto seq = Sequence::create({CallFunc::create([&] { manager.removeAction(self); }),
                                 CallFunc::create([&] { ++after; })});
    // Has to come before the move below, which empties seq.
    self = seq.get();
    manager.addAction(std::move(seq), a.get(), false); // the manager holds the only reference
    // The removal gives up the manager's reference while the sequence's own code is still running.
    // The object has to stay alive until that step returns, and the call behind it must not run.
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(manager.totalActions(), 0u);
}

// Two hundred new targets force the manager's storage to grow while it is being walked, so nothing
// that points into it may be kept across a call. The total is 31 frames: one for the call that
// adds the slides and 30 for the slides.
TEST_F(ActionManagerTest, ManyTargetsAddedDuringAnUpdateAreSafe) {
    std::vector<std::shared_ptr<Node>> crowd;
    manager.addAction(CallFunc::create([&] {
                          for (int i = 0; i < 200; ++i) {
                              crowd.push_back(nodeAt(0, 0));
                              manager.addAction(slide(), crowd.back().get(), false);
                          }
                      }),
                      a.get(), false);
    manager.addAction(slide(), b.get(), false);
    frames(31);
    EXPECT_EQ(b->getPositionX(), 30);
    for (const auto& node : crowd)
        EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(manager.totalActions(), 0u);
}

TEST_F(ActionManagerTest, ASequenceThatRunsItselfAgainLoops) {
    // Declared first and captured by reference, because the call needs the sequence it is itself a
    // part of, and that exists only after create() returns.
    std::shared_ptr<Sequence> loop;
    // Each round takes 6 frames, and the call runs in the frame in which the move ends. It adds
    // the sequence again while that sequence is still being stepped, so the old round's end must
    // not remove the new one: one action has to remain after 18 frames.
    loop = Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)),
                             CallFunc::create([&] { manager.addAction(loop, a.get(), false); })});
    manager.addAction(loop, a.get(), false);
    frames(18); // three rounds of 6 frames
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 1u);
    manager.removeAllActionsFromTarget(a.get());
    loop.reset(); // the loop refers to itself; let it go
}

// If the inner update ran, its 10 seconds would finish the slide at once and b would stand at 30.
// It stands at 1, from the outer frame alone.
TEST_F(ActionManagerTest, AnUpdateFromInsideAnUpdateIsIgnored) {
    manager.addAction(CallFunc::create([&] { manager.update(10); }), a.get(), false);
    manager.addAction(slide(), b.get(), false);
    frames(1);
    EXPECT_NEAR(b->getPositionX(), 1, 1e-4f);
}

TEST_F(ActionManagerTest, PausingAndRemovingUnknownTargetsIsHarmless) {
    manager.pauseTarget(a.get());
    manager.resumeTarget(a.get());
    manager.removeAllActionsFromTarget(a.get());
    // A null action and a null target are both ignored, so the totals stay at 0 and the update at
    // the end has nothing to step.
    manager.addAction(nullptr, a.get(), false);
    manager.addAction(slide(), nullptr, false);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(a.get()), 0u);
    EXPECT_EQ(manager.totalActions(), 0u);
    frames(1);
}

// Five actions on each of 100 nodes, chosen so that none ends within the 60 frames. The total must
// be 500 before and after.
TEST_F(ActionManagerTest, FiveHundredRunningActionsAllAdvanceEachFrame) {
    std::vector<std::shared_ptr<Node>> nodes;
    int calls = 0;
    for (int i = 0; i < 100; ++i) {
        nodes.push_back(nodeAt(0, 0));
        // The vector may move its shared pointers as it grows, but the nodes stay where they are,
        // so this pointer remains good for the actions.
        Node* n = nodes.back().get();
        manager.addAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(30, 0))), n, false);
        manager.addAction(RepeatForever::create(RotateBy::create(1, 360)), n, false);
        manager.addAction(ScaleTo::create(10, 2), n, false);
        manager.addAction(Sequence::create({DelayTime::create(5), Hide::create()}), n, false);
        // Runs the call every 15 frames, four times in the 60 frames, which makes 400 calls for
        // 100 nodes. With 1000 repeats the action is still far from its end.
        manager.addAction(Repeat::create(Sequence::create({DelayTime::create(0.25f),
                                                           CallFunc::create([&] { ++calls; })}),
                                         1000),
                          n, false);
    }
    EXPECT_EQ(manager.totalActions(), 500u);
    // One second: the move has repeated twice for 60 units, the turn has made one full round and
    // the scale has done a tenth of its way from 1 to 2.
    frames(60);
    for (const auto& n : nodes) {
        EXPECT_NEAR(n->getPositionX(), 60, 1e-2f);
        EXPECT_NEAR(n->getRotation(), 360, 1e-2f);
        EXPECT_NEAR(n->getScaleX(), 1.1f, 1e-4f);
        EXPECT_TRUE(n->isVisible());
    }
    EXPECT_EQ(calls, 400);
    EXPECT_EQ(manager.totalActions(), 500u);
}

} // namespace
