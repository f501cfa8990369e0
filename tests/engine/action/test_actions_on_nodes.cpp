// Actions run through nodes in a live engine: they begin when the node's scene runs, stop where
// they are, and survive calls that remove or destroy nodes while the frame runs.
#include "EngineFixture.h"

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using ActionsOnNodes = EngineFixture;

// One unit a frame for 30 frames, so x counts the steps taken.
std::shared_ptr<MoveBy> slide() {
    return MoveBy::create(0.5f, Vec2(30, 0));
}

// The 10 frames before the scene runs must not use up the action's time. Otherwise the slide would
// end 10 frames too soon and the check after frame 29 would find no action.
TEST_F(ActionsOnNodes, ActionsStartedWhileTheSceneIsBuiltBeginWhenItRuns) {
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(slide());
    frames(10); // the scene is not running yet
    EXPECT_EQ(node->getPositionX(), 0);
    runScene(scene); // this frame switches to it; its actions step from the next frame on
    EXPECT_EQ(node->getPositionX(), 0);
    frames(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNodes, StoppingANodesActionsLeavesItWhereItIs) {
    auto node = Node::create();
    runSceneWith(node);
    node->runAction(MoveTo::create(1, Vec2(60, 60)));
    // The returned action is kept because this one has no tag and has to be named to stopAction().
    // It repeats forever, so only a stop can end it.
    auto spin = node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    auto tagged = ScaleTo::create(1, 3);
    tagged->setTag(5);
    node->runAction(tagged);
    // Half of each one-second action: scale 2 on the way from 1 to 3, rotation 180 and position
    // 30.
    frames(30);
    node->stopActionByTag(5);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-4f);
    node->stopAction(spin);
    EXPECT_NEAR(node->getRotation(), 180, 1e-2f);
    // The move is the one left; the other two were stopped by tag and by pointer.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    const Vec2 where = node->getPosition();
    EXPECT_NEAR(where.x, 30, 1e-3f);
    frames(60);
    EXPECT_EQ(node->getPosition(), where);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 180, 1e-2f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The doomed node has a slide on each side of the sequence, so its removal leaves actions behind
// that were stepped before the call and others still waiting for their turn.
TEST_F(ActionsOnNodes, ACallThatRemovesItsOwnNodeDestroysItSafely) {
    Scene& scene = runSceneWith(Node::create());
    auto doomed = Node::create();
    auto neighbour = Node::create();
    scene.addChild(doomed);
    scene.addChild(neighbour);
    std::weak_ptr<Node> watch = doomed;
    Node* raw = doomed.get();
    int after = 0;
    neighbour->runAction(slide());
    doomed->runAction(slide());
    // The delay lasts 6 frames and the call follows in the same frame, so the sixth frame destroys
    // the node. The plain pointer is deliberate: a captured shared_ptr would be another owner and
    // would keep the node alive as long as the action.
    doomed->runAction(Sequence::create({DelayTime::create(0.1f),
                                        CallFunc::create([raw] { raw->removeFromParent(); }),
                                        CallFunc::create([&] { ++after; }), slide()}));
    doomed->runAction(slide());
    doomed.reset(); // the scene holds the only reference
    frames(6);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);
    // Together with the first 6 this makes 30 frames, so the neighbour reaches 30 only if it
    // missed none.
    frames(24);
    EXPECT_EQ(neighbour->getPositionX(), 30);
    EXPECT_EQ(engine().actionManager().totalActions(), 0u);
}

TEST_F(ActionsOnNodes, ACallMayRemoveOtherNodesAndStartActionsOnThem) {
    Scene& scene = runSceneWith(Node::create());
    auto director = Node::create();
    auto extra = Node::create();
    auto victim = Node::create();
    scene.addChild(director);
    scene.addChild(extra);
    scene.addChild(victim);
    victim->runAction(slide());
    Node* victimRaw = victim.get();
    std::weak_ptr<Node> watch = victim;
    // Leaves the scene as the only owner, so removing the child inside the call destroys it at
    // once.
    victim.reset();
    director->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&, victimRaw] {
                              scene.removeChild(victimRaw);
                              // Started during the sixth frame, so its first step comes with the
                              // seventh. That is why x is still 0 after the first 6 frames.
                              extra->runAction(Sequence::create({slide(), Hide::create()}));
                              auto late = Node::create();
                              scene.addChild(late);
                              late->runAction(slide());
                          })}));
    frames(6);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(extra->getPositionX(), 0);
    // Enough for both new slides to finish. Hide takes no time of its own and runs in the frame in
    // which the slide ends.
    frames(30);
    EXPECT_EQ(extra->getPositionX(), 30);
    EXPECT_FALSE(extra->isVisible());
    EXPECT_EQ(engine().actionManager().totalActions(), 0u);
}

// Leaving the scene drops the actions for good; they are not just paused. The test keeps its own
// reference so that the node survives and can be added again, and 30 more frames must not move it.
TEST_F(ActionsOnNodes, ANodeThatLeavesTheSceneKeepsNoActions) {
    Scene& scene = runSceneWith(Node::create());
    auto node = Node::create();
    scene.addChild(node);
    node->runAction(slide());
    frames(15);
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    const float x = node->getPositionX();
    scene.addChild(node);
    frames(30);
    EXPECT_EQ(node->getPositionX(), x);
}

// Unlike a node that has left, one that has not joined yet keeps its actions waiting. The 60
// frames are twice the slide's length, so any time counted there would show.
TEST_F(ActionsOnNodes, ActionsOfANodeOutsideTheSceneWaitForItToJoin) {
    Scene& scene = runSceneWith(Node::create());
    auto node = Node::create();
    node->runAction(slide());
    frames(60);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene.addChild(node);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionsOnNodes, ReplacingTheSceneReleasesItsNodesAndTheirActions) {
    auto node = Node::create();
    runSceneWith(node);
    std::weak_ptr<Node> watch = node;
    // Neither this action nor the 10 second sequence can end by itself during the test, so a total
    // of 0 proves they were removed with the node.
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node->runAction(Sequence::create({DelayTime::create(10), CallFunc::create([] {})}));
    node.reset();
    // The test has given up its own reference, so the old scene is the node's last owner and
    // letting go of that scene must free it.
    runScene(Scene::create());
    frames(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(engine().actionManager().totalActions(), 0u);
}

TEST_F(ActionsOnNodes, TheEngineMayGoWhileActionsHoldNodes) {
    auto node = Node::create();
    runSceneWith(node);
    auto keeper = Node::create(); // off the scene, kept alive only by an action
    std::weak_ptr<Node> watch = keeper;
    keeper->runAction(slide());
    // The lambda owns the second node, so freeing this action destroys a node that has an
    // unfinished slide of its own. This happens in the middle of the engine's shutdown.
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), CallFunc::create([keeper] { keeper->setTag(1); })})));
    keeper.reset();
    node.reset();
    frames(5);
    // An assertion that ends the test: if the node were already gone, the shutdown below would
    // prove nothing.
    ASSERT_FALSE(watch.expired());
    engine_.reset(); // must not touch freed nodes or services
    EXPECT_TRUE(watch.expired());
}

} // namespace
