// Node transforms, bounding boxes, space conversion, drawing order, the tree and what a node
// does when it joins, leaves or is destroyed.
#include "EngineFixture.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

// A layer of the game's own (global namespace), for class names.
class NodeTestGameLayer : public Layer {};

namespace {

// Transforms go through sines and cosines, and the float sine and cosine of 90 degrees do not give
// exact zeros and ones, so points and boxes are compared within a thousandth of a unit.
constexpr float kEps = 1e-3f;

// Compares the lower-left corner and the size, each with its own check, so a failure tells a box
// in the wrong place from a box of the wrong extent.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), kEps);
    EXPECT_NEAR(actual.minY(), expected.minY(), kEps);
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps);
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps);
}

void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// Places its lower-left corner at its position, as layers, scenes and menus do.
class CornerPlacedNode : public Node {
public:
    // The anchor still matters for such a node: it stays the point that scale and rotation turn
    // around, and only the placing of the position ignores it.
    bool ignoresAnchorForPosition() const override { return true; }
};

// Writes its name into a shared list when drawn, with where its origin lands.
class DrawRecorder : public Node {
public:
    // The list is held by reference, so it must outlive every recorder that writes to it; in the
    // tests below it is a member of the fixture.
    DrawRecorder(std::string name, std::vector<std::string>& log) : log_(log) { setName(name); }
    void draw(Renderer&, const Transform& nodeToPixels) override {
        log_.push_back(getName());
        // The node's own (0, 0) is pushed through the transform handed to draw, which makes the
        // whole chain of parents visible as one point. With the identity at the root, that point
        // is in the space the root is placed in.
        origin = nodeToPixels.apply({0, 0});
    }
    Vec2 origin;

private:
    std::vector<std::string>& log_;
};

// An action that never ends and counts its steps.
class CountingAction : public Action {
public:
    // As the action is never done, only removing it or its node can end it. A drop in the
    // manager's total therefore proves a removal and not a natural end.
    void step(float) override { ++steps; }
    bool isDone() const override { return false; }
    // The copy starts again at zero steps and does not carry on this action's count.
    std::shared_ptr<Action> clone() const override { return std::make_shared<CountingAction>(); }
    int steps = 0;
};

// Transforms ---------------------------------------------------------------------------------

struct TransformCase {
    // One node set-up and the box it must give. The rotation is in degrees, clockwise, and the box
    // is in the parent's space, y pointing up, as left, bottom, width and height.
    const char* what;
    bool cornerPlaced;
    Vec2 anchor;
    Vec2 position;
    Size size;
    float scaleX, scaleY;
    float rotation;
    Rect box;
};

// GoogleTest finds this by argument lookup and prints the case's words in place of a dump of the
// struct's bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

// Builds the node from the case and asks for its box both in the parent's space and in the
// world's. The setters run in one fixed order, and the box is only asked for once all of them have
// run.
TEST_P(NodeTransform, BoundingBoxIsTheContentRectInTheParent) {
    const TransformCase& c = GetParam();
    std::shared_ptr<Node> node =
        c.cornerPlaced ? std::make_shared<CornerPlacedNode>() : std::make_shared<Node>();
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    SCOPED_TRACE(c.what);
    expectRect(node->boundingBox(), c.box);
    // With no parent, world and parent space are the same.
    expectRect(node->worldBoundingBox(), c.box);
}

// Three rows worked through. Quarter turn around the centre: a 100 x 50 node reaches 50 and 25
// from (200, 200), and turned 25 and 50, so the box starts at (175, 150). Corner-placed scales
// around the anchor: with its corner at (10, 20) the anchor lies at (60, 45); at twice the size
// the node reaches 100 and 50 from there, so the box starts at (-40, -5). Quarter turn around the
// corner: (x, y) goes to (y, -x), which puts the 100 units of width below the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"anchor at the lower-left corner",
                      false,
                      {0, 0},
                      {10, 20},
                      {100, 50},
                      1,
                      1,
                      0,
                      {10, 20, 100, 50}},
        TransformCase{
            "centred anchor", false, {0.5f, 0.5f}, {100, 100}, {40, 20}, 1, 1, 0, {80, 90, 40, 20}},
        TransformCase{
            "top-right anchor", false, {1, 1}, {0, 0}, {10, 10}, 1, 1, 0, {-10, -10, 10, 10}},
        TransformCase{"uniform scale around the centre",
                      false,
                      {0.5f, 0.5f},
                      {100, 100},
                      {40, 20},
                      2,
                      2,
                      0,
                      {60, 80, 80, 40}},
        TransformCase{"x and y scale around the corner",
                      false,
                      {0, 0},
                      {10, 10},
                      {10, 10},
                      2,
                      3,
                      0,
                      {10, 10, 20, 30}},
        TransformCase{"quarter turn around the corner",
                      false,
                      {0, 0},
                      {0, 0},
                      {100, 50},
                      1,
                      1,
                      90,
                      {0, -100, 50, 100}},
        TransformCase{"quarter turn around the centre",
                      false,
                      {0.5f, 0.5f},
                      {200, 200},
                      {100, 50},
                      1,
                      1,
                      90,
                      {175, 150, 50, 100}},
        TransformCase{"corner-placed ignores the anchor for position",
                      true,
                      {0.5f, 0.5f},
                      {10, 20},
                      {100, 50},
                      1,
                      1,
                      0,
                      {10, 20, 100, 50}},
        TransformCase{"corner-placed scales around the anchor",
                      true,
                      {0.5f, 0.5f},
                      {10, 20},
                      {100, 50},
                      2,
                      2,
                      0,
                      {-40, -5, 200, 100}},
        TransformCase{"corner-placed turns around the anchor",
                      true,
                      {0.5f, 0.5f},
                      {0, 0},
                      {100, 50},
                      1,
                      1,
                      90,
                      {25, -25, 50, 100}},
        TransformCase{"corner-placed with a corner anchor",
                      true,
                      {0, 0},
                      {5, 5},
                      {10, 10},
                      3,
                      1,
                      0,
                      {5, 5, 30, 10}}));

TEST(NodeRotation, PositiveDegreesTurnClockwiseOnScreen) {
    // Without a parent or a position, the node's world space differs from its own by the rotation
    // alone, so the axes can be read straight off the converted points.
    Node node;
    node.setRotation(90);
    // y points up: clockwise takes the +x axis down onto -y, and +y onto +x.
    expectPoint(node.convertToWorldSpace({1, 0}), {0, -1});
    expectPoint(node.convertToWorldSpace({0, 1}), {1, 0});
    // Setting a rotation replaces the old one. Were it added to the 90 degrees above, the x axis
    // would be back at (1, 0) and not at (0, 1).
    node.setRotation(-90);
    expectPoint(node.convertToWorldSpace({1, 0}), {0, 1});
}

TEST(NodeSpace, NestedParentsComposeOutwards) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize({5, 5});
    parent->addChild(child);
    // The parent's scale applies to the child's position before the parent's own position is
    // added: 100 + 2 * 10 = 120 on both axes.
    expectPoint(child->convertToWorldSpace({0, 0}), {120, 120});
    // The plain bounding box stops at the parent, so the parent's doubling does not show in it;
    // the world box on the next line has it, with 5 * 2 = 10 a side.
    expectRect(child->boundingBox(), {10, 10, 5, 5});
    expectRect(child->worldBoundingBox(), {120, 120, 10, 10});
    // The way back subtracts first and divides after: (130 - 120) / 2 = 5.
    expectPoint(child->convertToNodeSpace({130, 130}), {5, 5});
}

// Uneven scales above rotated nodes shear the leaf's space, so the way back needs the true inverse
// of the whole chain. Undoing the position, rotation and scale as if they were separate for the
// chain as a whole would miss the original point.
TEST(NodeSpace, ConvertToNodeSpaceUndoesNodeToWorld) {
    auto root = std::make_shared<CornerPlacedNode>();
    root->setContentSize({768, 1024});
    root->setAnchorPoint({0.5f, 0.5f});
    root->setScale(1.0f, 0.8f);
    auto middle = Node::create();
    middle->setPosition(300, 200);
    middle->setRotation(30);
    middle->setScale(1.5f, 0.5f);
    middle->setAnchorPoint({0.25f, 0.75f});
    middle->setContentSize({120, 80});
    auto leaf = Node::create();
    leaf->setPosition(-40, 15);
    leaf->setRotation(-75);
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setContentSize({30, 60});
    root->addChild(middle);
    middle->addChild(leaf);

    // The points are the leaf's two opposite corners and two points outside its 30 x 60 rectangle,
    // since conversion must not depend on being inside. Both orders are checked: out and back, and
    // back and out.
    for (Vec2 p : {Vec2(0, 0), Vec2(12.5f, -7), Vec2(30, 60), Vec2(-100, 250)}) {
        expectPoint(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
        expectPoint(leaf->convertToWorldSpace(leaf->convertToNodeSpace(p)), p);
    }
    // The leaf's (3, 4) is taken to the world and given as the touch's third argument. The check
    // passes only if the conversion reads that argument and not the (0, 0) before it.
    Touch touch(1, {0, 0}, leaf->convertToWorldSpace({3, 4}));
    expectPoint(leaf->convertTouchToNodeSpace(touch), {3, 4});
}

// Class names and defaults --------------------------------------------------------------------

class NodeDefaults : public EngineFixture {};

TEST_F(NodeDefaults, ClassNamesDropTheEngineNamespace) {
    EXPECT_EQ(Node::create()->className(), "Node");
    EXPECT_EQ(Layer::create()->className(), "Layer");
    EXPECT_EQ(Scene::create()->className(), "Scene");
    EXPECT_EQ(Menu::create()->className(), "Menu");
    EXPECT_EQ(std::make_shared<NodeTestGameLayer>()->className(), "NodeTestGameLayer");
    // Held through a pointer to the base class, the node must still name its real class, so the
    // name has to come from the object and not from the pointer's type.
    std::shared_ptr<Node> asNode = std::make_shared<NodeTestGameLayer>();
    EXPECT_EQ(asNode->className(), "NodeTestGameLayer");
}

TEST_F(NodeDefaults, AnchorsAndPlacementByKind) {
    struct Kind {
        const char* name;
        std::shared_ptr<Node> node;
        Vec2 anchor;
        bool cornerPlaced;
    };
    // Two groups show here: the kinds that are placed by their anchor, and the window-sized ones
    // that put their lower-left corner at their position but still scale and turn around their
    // centre.
    std::vector<Kind> kinds = {
        {"Node", Node::create(), {0, 0}, false},
        {"Sprite", Sprite::create(), {0.5f, 0.5f}, false},
        {"MenuItem", std::make_shared<MenuItem>(), {0.5f, 0.5f}, false},
        {"Layer", Layer::create(), {0.5f, 0.5f}, true},
        {"Scene", Scene::create(), {0.5f, 0.5f}, true},
        {"Menu", Menu::create(), {0.5f, 0.5f}, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        expectPoint(k.node->getAnchorPoint(), k.anchor);
        EXPECT_EQ(k.node->ignoresAnchorForPosition(), k.cornerPlaced);
    }
}

// The size is read when the node is created, so the order of calls matters. With only a frame size
// set, a layer is 540 x 960; once a design resolution is set, new nodes take 768 x 1024, whatever
// the frame measures.
TEST_F(NodeDefaults, WindowSizedKindsTakeTheWindowSizeAtCreation) {
    director().setFrameSize({540, 960});
    EXPECT_EQ(Layer::create()->getContentSize(), Size(540, 960));
    director().setDesignResolution({768, 1024}, Director::ResolutionPolicy::ExactFit);
    // The pointers are converted to the base type one by one because a braced list in a range loop
    // needs a single element type.
    for (std::shared_ptr<Node> node :
         {std::shared_ptr<Node>(Layer::create()), std::shared_ptr<Node>(Scene::create()),
          std::shared_ptr<Node>(Menu::create())}) {
        SCOPED_TRACE(node->className());
        EXPECT_EQ(node->getContentSize(), Size(768, 1024));
        expectRect(node->boundingBox(), {node->getPositionX(), node->getPositionY(), 768, 1024});
    }
    // A menu starts at the middle of the window, 768 / 2 and 1024 / 2, so a position of (0, 0) for
    // an item means the centre of the screen. A menu that should use window coordinates must be
    // moved to (0, 0) first.
    EXPECT_EQ(Menu::create()->getPosition(), Vec2(384, 512));
}

// Drawing order ------------------------------------------------------------------------------

class NodeDrawing : public EngineFixture {
protected:
    std::shared_ptr<DrawRecorder> recorder(const std::string& name) {
        return std::make_shared<DrawRecorder>(name, log);
    }
    // Visiting with the identity leaves the root's parent space as the output space, so recorded
    // origins can be compared with plain node positions. Each call adds to the log, so a test that
    // draws twice clears it in between.
    void draw(Node& root) { root.visit(engine().renderer(), Transform::identity()); }
    std::vector<std::string> log;
};

// Children below zero draw before their parent and the others after it. Within one z the order of
// adding decides, which gives b, e (both -1), P, a, d (both 0) and c (1).
TEST_F(NodeDrawing, AscendingZThenOrderOfAddingNegativeZBeforeTheParent) {
    auto parent = recorder("P");
    parent->addChild(recorder("a"), 0);
    parent->addChild(recorder("b"), -1);
    parent->addChild(recorder("c"), 1);
    parent->addChild(recorder("d"), 0);
    parent->addChild(recorder("e"), -1);
    draw(*parent);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "e", "P", "a", "d", "c"}));

    // The list of children in draw order holds the same sequence without the parent, so a caller
    // that walks it has to place the parent itself.
    std::vector<std::string> names;
    for (Node* n : parent->childrenInDrawOrder())
        names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "e", "a", "d", "c"}));
}

TEST_F(NodeDrawing, ChangingZResortsAndKeepsTheOrderOfAdding) {
    auto parent = recorder("P");
    auto a = recorder("a");
    parent->addChild(a, 0);
    parent->addChild(recorder("b"), 0);
    parent->addChild(recorder("c"), 1);
    // Raising a to z 1 makes it equal to c. The tie must be broken by when each was added and not
    // by when its z last changed, or a would come out last.
    a->setLocalZOrder(1);
    draw(*parent);
    // a was added before c, so among the z = 1 children it still draws first.
    EXPECT_EQ(log, (std::vector<std::string>{"P", "b", "a", "c"}));
    log.clear();
    // Crossing zero moves the child to the other side of its parent as well as to the front of its
    // siblings.
    a->setLocalZOrder(-5);
    draw(*parent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "P", "b", "c"}));
}

TEST_F(NodeDrawing, AnInvisibleNodeDrawsNeitherItselfNorItsChildren) {
    auto parent = recorder("P");
    auto hidden = recorder("hidden");
    // One child on each side of the hidden node, so the test covers both the part of the visit
    // before the node's own draw and the part after it.
    hidden->addChild(recorder("under"), -1);
    hidden->addChild(recorder("over"), 1);
    parent->addChild(hidden);
    parent->addChild(recorder("shown"));
    hidden->setVisible(false);
    draw(*parent);
    EXPECT_EQ(log, (std::vector<std::string>{"P", "shown"}));
    // Hiding leaves the children in the tree with their z unchanged, so showing the node again
    // restores the full order without adding anything anew.
    hidden->setVisible(true);
    log.clear();
    draw(*parent);
    EXPECT_EQ(log, (std::vector<std::string>{"P", "under", "hidden", "over", "shown"}));
}

TEST_F(NodeDrawing, DrawGetsTheTransformOfItsOwnSpace) {
    auto parent = recorder("P");
    parent->setPosition(100, 0);
    parent->setScale(2);
    auto child = recorder("c");
    child->setPosition(10, 20);
    parent->addChild(child);
    draw(*parent);
    // The parent's origin lands on its position. The child's is 100 + 2 * 10 = 120 across and 0 +
    // 2 * 20 = 40 up, so draw receives the transform of the node itself and not that of its
    // parent.
    expectPoint(parent->origin, {100, 0});
    expectPoint(child->origin, {120, 40});
}

// The tree ------------------------------------------------------------------------------------

class NodeTree : public EngineFixture {};

TEST_F(NodeTree, TagsAndNamesFindChildren) {
    auto parent = Node::create();
    auto tagged = Node::create();
    tagged->setTag(7);
    parent->addChild(tagged); // keeps its own tag
    auto named = Node::create();
    named->setName("img_Home");
    // The form with three arguments sets the z order and the tag on the child, where the short
    // form above leaves the child's own tag alone.
    parent->addChild(named, 2, 9);
    EXPECT_EQ(parent->getChildByTag(7), tagged.get());
    EXPECT_EQ(parent->getChildByTag(9), named.get());
    EXPECT_EQ(named->getLocalZOrder(), 2);
    EXPECT_EQ(parent->getChildByName("img_Home"), named.get());
    EXPECT_EQ(parent->getChildByName("nothing"), nullptr);
    EXPECT_EQ(tagged->getParent(), parent.get());

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(tagged->getParent(), nullptr);
    named->removeFromParent();
    EXPECT_TRUE(parent->getChildren().empty());
}

// The first parent wins: while a child has a parent, a further add is refused, both at another
// node and at the same one. To move a node, it has to be removed from its old parent first.
TEST_F(NodeTree, ANodeWithAParentIsNotAddedTwice) {
    auto first = Node::create();
    auto second = Node::create();
    auto child = Node::create();
    first->addChild(child);
    second->addChild(child);
    first->addChild(child);
    EXPECT_EQ(first->getChildren().size(), 1u);
    EXPECT_TRUE(second->getChildren().empty());
    EXPECT_EQ(child->getParent(), first.get());
}

TEST_F(NodeTree, JoiningTheRunningSceneStartsTheSubtree) {
    Scene& scene = runSceneWith(Node::create());
    auto child = Node::create();
    auto grandchild = Node::create();
    child->addChild(grandchild);
    int runs = 0;
    // Timers and actions may be given to a node before it is in a running scene; they wait until
    // it joins.
    grandchild->schedule("tick", [&](float) { ++runs; });
    auto action = std::make_shared<CountingAction>();
    grandchild->runAction(action);
    frames(3);
    EXPECT_EQ(runs, 0) << "a node outside the running scene ran a timer";
    EXPECT_EQ(action->steps, 0) << "a node outside the running scene ran an action";

    scene.addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    // Exactly two runs for two frames: work starts with the first frame after joining, and the
    // three frames spent outside are not made up for.
    frames(2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(action->steps, 2);
}

TEST_F(NodeTree, RemovingStopsLeavesAndReleases) {
    Scene& scene = runSceneWith(Node::create());
    auto child = Node::create();
    auto grandchild = Node::create();
    child->addChild(grandchild);
    scene.addChild(child);
    int runs = 0;
    grandchild->schedule("tick", [&](float) { ++runs; });
    grandchild->runAction(std::make_shared<CountingAction>());
    child->runAction(std::make_shared<CountingAction>());
    frames(1);
    ASSERT_EQ(runs, 1);

    // The tree is now the child's only owner. The raw pointer is needed to name the child in the
    // removal, and the weak one tells afterwards whether it was really released. The test still
    // holds the grandchild, so its timer and action must end because it left the scene, not
    // because it was destroyed.
    std::weak_ptr<Node> watch = child;
    Node* raw = child.get();
    child.reset();
    scene.removeChild(raw);
    EXPECT_TRUE(watch.expired()) << "the removed child was not released";
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    EXPECT_EQ(engine().actionManager().totalActions(), 0u);
    frames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(NodeTree, RemovedButKeptNodeHasLeftAndStopped) {
    Scene& scene = runSceneWith(Node::create());
    auto child = Node::create();
    scene.addChild(child);
    child->schedule("tick", [](float) {});
    child->runAction(std::make_shared<CountingAction>());
    // The test keeps its own pointer, so the node outlives the removal. Its timer and action are
    // then gone and not just paused: adding the node again would not bring them back.
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

TEST_F(NodeTree, ATimerMayRemoveItsOwnNode) {
    Scene& scene = runSceneWith(Node::create());
    auto child = Node::create();
    std::weak_ptr<Node> watch = child;
    Node* raw = child.get();
    int runs = 0;
    // The callback holds a raw pointer. A shared one would let the node's own timer keep the node
    // alive, and the expiry checked at the end could not happen.
    child->schedule("bye", [&, raw](float) {
        ++runs;
        raw->removeFromParent();
        // Still alive for the rest of its own call.
        EXPECT_FALSE(raw->isRunning());
    });
    scene.addChild(child);
    // After this the scene holds the last reference, so the removal inside the callback would
    // destroy the node in the middle of its own call unless something keeps it alive until the
    // callback returns.
    child.reset();
    frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(NodeTree, RemoveAllChildrenReleasesEach) {
    Scene& scene = runSceneWith(Node::create());
    std::vector<std::weak_ptr<Node>> watches;
    for (int i = 0; i < 3; ++i) {
        auto child = Node::create();
        // Only weak pointers are kept, and the local one ends with each turn of the loop, so the
        // scene is the sole owner of all three children.
        watches.push_back(child);
        scene.addChild(child);
    }
    scene.removeAllChildren();
    EXPECT_TRUE(scene.getChildren().empty());
    for (auto& w : watches)
        EXPECT_TRUE(w.expired());
}

TEST_F(NodeTree, EnterAndExitReachChildrenInDrawOrder) {
    std::vector<std::string> calls;
    // Both overrides log before they call the base class, so a parent's line stands ahead of those
    // of the children the base call reaches.
    struct Watcher : Node {
        Watcher(std::string n, std::vector<std::string>& c) : calls(c) { setName(n); }
        void onEnter() override {
            calls.push_back("enter " + getName());
            Node::onEnter();
        }
        void onExit() override {
            calls.push_back("exit " + getName());
            Node::onExit();
        }
        std::vector<std::string>& calls;
    };
    auto parent = std::make_shared<Watcher>("P", calls);
    // The child with the higher z is added first, so the expected order can only come from z.
    // Unlike in drawing, the parent comes before a child with a negative z here, on entering and
    // on leaving.
    parent->addChild(std::make_shared<Watcher>("late", calls), 1);
    parent->addChild(std::make_shared<Watcher>("early", calls), -1);
    Scene& scene = runSceneWith(Node::create());
    scene.addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter P", "enter early", "enter late", "exit P",
                                               "exit early", "exit late"}));
}

TEST_F(NodeTree, DestroyingANodeUnregistersItEverywhere) {
    Scene& scene = runSceneWith(Node::create());
    auto node = Node::create();
    scene.addChild(node);
    node->schedule("tick", [](float) {});
    node->runAction(std::make_shared<CountingAction>());
    int began = 0;
    // The first callback returns true each time, as the count is raised before it is compared, so
    // the node claims the touch.
    touches().addTargetedHandler(node.get(), 0, true,
                                 {[&](Touch&) { return ++began > 0; }, {}, {}, {}});
    // A touch before the removal proves that the handler is reached at all; without it, the
    // unchanged count at the end would show nothing.
    touchDown({10, 10});
    touchUp({10, 10});
    ASSERT_EQ(began, 1);
    ASSERT_EQ(engine().scheduler().timerCount(), 1u);
    ASSERT_EQ(engine().actionManager().totalActions(), 1u);

    Node* raw = node.get();
    node.reset();
    scene.removeChild(raw); // the last reference: the node is destroyed here
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    EXPECT_EQ(engine().actionManager().totalActions(), 0u);
    // A handler left behind would be asked about its dead node (and called).
    touchDown({10, 10});
    touchUp({10, 10});
    frames(1);
    EXPECT_EQ(began, 1);
}

} // namespace
