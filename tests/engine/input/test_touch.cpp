// Touch dispatch: single-touch handlers by priority, claiming and swallowing, layers' multi-touch
// handlers after them, the view-to-design conversion and the back key.
#include "EngineFixture.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Joins the ids with commas in delivery order, so touches 1 and 2 of one event give "1,2". A log
// entry therefore shows whether touches came together or in separate calls.
std::string ids(const std::vector<Touch*>& touches) {
    std::string out;
    for (Touch* t : touches)
        out += (out.empty() ? "" : ",") + std::to_string(t->getId());
    return out;
}

// A layer that writes every touch event and back key it hears into a shared log.
class RecordingLayer : public Layer {
public:
    // The log is held by reference and shared between layers and handlers, which is what makes the
    // order between different receivers visible in one list.
    RecordingLayer(std::string name, Log& log) : log_(log) { setName(name); }
    void onTouchesBegan(const std::vector<Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<Touch*>& t) override { note("cancelled", t); }
    void keyBackClicked() override { log_.push_back(getName() + " back"); }

    // Optional hook that lets a test change the scene from inside the delivery of a began event.
    std::function<void(const std::vector<Touch*>&)> onBegan;
    // Positions of the first touch of the latest event, whatever its kind. With several touches in
    // one event the others are not kept.
    Vec2 lastLocation, lastView, lastStart, lastPrevious;

private:
    void note(const char* what, const std::vector<Touch*>& t) {
        // The entry and the positions are written before the hook runs, because the hook may take
        // this layer out of its scene and so release it. Nothing here touches a member after the
        // hook returns.
        log_.push_back(getName() + " " + what + " " + ids(t));
        lastLocation = t.front()->getLocation();
        lastView = t.front()->getLocationInView();
        lastStart = t.front()->getStartLocation();
        lastPrevious = t.front()->getPreviousLocation();
        // Wrapping the literal in a string compares the text; comparing two char pointers would
        // only compare addresses.
        if (onBegan && std::string(what) == "began")
            onBegan(t);
    }
    Log& log_;
};

class TouchDispatch : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The fixture only borrows the running scene. Handlers' nodes and layers are added to it
        // later, and being in it is what lets them hear touches.
        scene_ = &runSceneWith(Node::create());
    }

    // A node in the running scene owning a single-touch handler that logs what it hears and
    // claims the touches claimWhen accepts.
    Node* handler(
        const std::string& name, int priority, bool swallows,
        std::function<bool(Touch&)> claimWhen = [](Touch&) { return true; }) {
        // The local pointer ends with this function, so the scene's child list keeps the node
        // alive. The returned raw pointer is good only until the node leaves the scene.
        auto owner = Node::create();
        owner->setName(name);
        scene_->addChild(owner);
        TargetedTouchHandler h;
        // The name and the predicate are captured by value since the closure outlives this call.
        // The entry is written before the predicate is asked, so a refused touch still shows as
        // began, and whatever the predicate does comes after it.
        h.began = [this, name, claimWhen](Touch& t) {
            log.push_back(name + " began " + std::to_string(t.getId()));
            return claimWhen(t);
        };
        h.moved = [this, name](Touch& t) {
            log.push_back(name + " moved " + std::to_string(t.getId()));
        };
        h.ended = [this, name](Touch& t) {
            log.push_back(name + " ended " + std::to_string(t.getId()));
        };
        h.cancelled = [this, name](Touch& t) {
            log.push_back(name + " cancelled " + std::to_string(t.getId()));
        };
        // The node is also the key of the registration: tests pass the same pointer to
        // removeTargetedHandler.
        touches().addTargetedHandler(owner.get(), priority, swallows, std::move(h));
        return owner.get();
    }

    // Enabling touch here registers the layer, so layers stand in the order of the calls to this
    // helper. The returned reference is valid as long as the scene or loose_ still owns the layer.
    RecordingLayer& layer(const std::string& name, bool inScene = true) {
        auto l = std::make_shared<RecordingLayer>(name, log);
        l->setTouchEnabled(true);
        RecordingLayer& ref = *l;
        if (inScene)
            scene_->addChild(l);
        else
            loose_.push_back(l);
        return ref;
    }

    // The finger goes down at p, then moves and lifts at p + (5, 5): a gesture at (10, 10) ends at
    // (15, 15). It gives one began, one moved and one ended for the same id.
    void gesture(Vec2 p, int id = 0) {
        touchDown(p, id);
        touchMove(p + Vec2(5, 5), id);
        touchUp(p + Vec2(5, 5), id);
    }

    Scene* scene_ = nullptr;
    Log log;
    // Owns the layers that are kept out of the scene. Without it they would die when layer()
    // returns, and their silence would prove nothing about running.
    std::vector<std::shared_ptr<Layer>> loose_;
};

// All four refuse the touch, so it travels the whole list: -10 first, then the two at 0, then 5. D
// comes before C because it was added later at the same priority.
TEST_F(TouchDispatch, SingleTouchHandlersGoByPriorityThenNewestFirst) {
    auto never = [](Touch&) { return false; };
    handler("A", 5, false, never);
    handler("B", -10, false, never);
    handler("C", 0, false, never);
    handler("D", 0, false, never);
    touchDown({10, 10});
    EXPECT_EQ(log, (Log{"B began 0", "D began 0", "C began 0", "A began 0"}));
}

// How the first handler answers, whether it is registered as swallowing, and the complete log that
// one gesture must then leave.
struct ClaimCase {
    const char* what;
    bool claims;
    bool swallows;
    Log expected;
};

// GoogleTest finds this overload by the argument's type and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.what;
}

class TouchClaims : public TouchDispatch, public ::testing::WithParamInterface<ClaimCase> {};

// The second handler comes later by priority and refuses everything, so at most its began appears.
// That entry tells whether the touch was passed on after the first handler's answer.
TEST_P(TouchClaims, DecideWhoHearsTheRestOfTheGesture) {
    const ClaimCase& c = GetParam();
    bool claims = c.claims;
    handler("first", 0, c.swallows, [claims](Touch&) { return claims; });
    handler("second", 1, false, [](Touch&) { return false; });
    layer("L");
    gesture({10, 10});
    EXPECT_EQ(log, c.expected) << c.what;
}

// The first case registers a swallowing handler that refuses: swallowing takes effect only with a
// claim. In the shared case the claiming handler comes before the layer in each phase, and the
// handler that refused hears no moved or ended.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaims,
    ::testing::Values(ClaimCase{"nobody claims: layers get all of it",
                                false,
                                true,
                                {"first began 0", "second began 0", "L began 0", "L moved 0",
                                 "L ended 0"}},
                      ClaimCase{"a claim without swallowing shares the touch",
                                true,
                                false,
                                {"first began 0", "second began 0", "L began 0", "first moved 0",
                                 "L moved 0", "first ended 0", "L ended 0"}},
                      ClaimCase{"a swallowing claim takes it from everyone after",
                                true,
                                true,
                                {"first began 0", "first moved 0", "first ended 0"}}));

// The design is 768 wide, so x = 100 is claimed and x = 600 is refused. Handlers are asked about
// one touch at a time, while the layer gets a list holding only touch 2.
TEST_F(TouchDispatch, LayersGetOnlyTheTouchesNobodySwallowed) {
    // The handler takes touches on the left half of the screen.
    handler("left", 0, true, [](Touch& t) { return t.getLocation().x < 384; });
    layer("L");
    touches().touchesBegan({{1, toView({100, 100})}, {2, toView({600, 100})}});
    touches().touchesMoved({{1, toView({110, 100})}, {2, toView({610, 100})}});
    touches().touchesEnded({{1, toView({110, 100})}, {2, toView({610, 100})}});
    EXPECT_EQ(log, (Log{"left began 1", "left began 2", "L began 2", "left moved 1", "L moved 2",
                        "left ended 1", "L ended 2"}));
}

// Being swallowed belongs to the touch and outlasts the registration. If it did not, the layer
// would get a moved and an ended for a touch whose began it never heard.
TEST_F(TouchDispatch, ASwallowedTouchStaysAwayFromLayersAfterItsHandlerWent) {
    Node* owner = handler("menu", 0, true);
    layer("L");
    touchDown({10, 10});
    touches().removeTargetedHandler(owner);
    touchMove({20, 20});
    touchUp({20, 20});
    EXPECT_EQ(log, (Log{"menu began 0"}));
}

TEST_F(TouchDispatch, HandlersOfNodesOutsideTheRunningSceneHearNothing) {
    Node* owner = handler("gone", 0, true);
    layer("L");
    owner->removeFromParent(); // released: its registration goes with it
    // This node stays alive but is never added to the scene, so its registration still exists. It
    // would claim and swallow, so the layer hearing the touch shows that it was not asked.
    auto loose = Node::create();
    touches().addTargetedHandler(loose.get(), 0, true,
                                 {[&](Touch&) {
                                      log.push_back("loose");
                                      return true;
                                  },
                                  {},
                                  {},
                                  {}});
    touchDown({10, 10});
    EXPECT_EQ(log, (Log{"L began 0"}));
}

TEST_F(TouchDispatch, LayersGoInOrderOfRegistrationAndOnlyWhileRunning) {
    layer("L1");
    // Registered between the other two and kept alive by the fixture, so only its absence from the
    // scene can explain the missing entry.
    layer("outside", false);
    layer("L2");
    touchDown({10, 10});
    EXPECT_EQ(log, (Log{"L1 began 0", "L2 began 0"}));
}

// Enabling again does not restore the old place: L1 was registered first but now follows L2. Each
// phase uses its own touch id so that its entries cannot be mistaken for the other's.
TEST_F(TouchDispatch, DisablingRemovesTheLayerAndEnablingAddsItBackAtTheEnd) {
    RecordingLayer& first = layer("L1");
    layer("L2");
    first.setTouchEnabled(false);
    EXPECT_FALSE(first.isTouchEnabled());
    gesture({10, 10}, 1);
    EXPECT_EQ(log, (Log{"L2 began 1", "L2 moved 1", "L2 ended 1"}));
    log.clear();
    first.setTouchEnabled(true);
    touchDown({10, 10}, 2);
    EXPECT_EQ(log, (Log{"L2 began 2", "L1 began 2"}));
}

// A point in view pixels, with y growing downwards, and the same point in design units, with y
// growing upwards.
struct ConversionCase {
    Vec2 view;
    Vec2 design;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "view (" << c.view.x << ", " << c.view.y << ")";
}

class TouchConversion : public TouchDispatch,
                        public ::testing::WithParamInterface<ConversionCase> {};

// Exact fit scales each axis on its own and y is flipped. View (135, 720) gives x = 135 * 768 /
// 540 = 192 and y = 1024 - 720 * 1024 / 960 = 256.
TEST_P(TouchConversion, ViewPixelsBecomeDesignPointsOnA540x960Screen) {
    director().setFrameSize({540, 960});
    director().setDesignResolution({768, 1024}, Director::ResolutionPolicy::ExactFit);
    RecordingLayer& l = layer("L");
    const ConversionCase& c = GetParam();
    // The view point is passed as it stands, without the toView helper, so the input does not
    // depend on a conversion.
    touches().touchesBegan({{0, c.view}});
    EXPECT_NEAR(l.lastLocation.x, c.design.x, 1e-3f);
    EXPECT_NEAR(l.lastLocation.y, c.design.y, 1e-3f);
    // The view position must come back untouched, hence the exact comparison; the converted values
    // have gone through float scaling and get a tolerance.
    EXPECT_EQ(l.lastView, c.view);
    // The inverse conversion must lead from the design point back to the pixel it came from.
    Vec2 back = director().convertToUI(c.design);
    EXPECT_NEAR(back.x, c.view.x, 1e-3f);
    EXPECT_NEAR(back.y, c.view.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, TouchConversion,
                         ::testing::Values(ConversionCase{{0, 0}, {0, 1024}},
                                           ConversionCase{{540, 960}, {768, 0}},
                                           ConversionCase{{270, 480}, {384, 512}},
                                           ConversionCase{{135, 720}, {192, 256}},
                                           ConversionCase{{54, 96}, {76.8f, 921.6f}}));

// With no design resolution the scale is 1 and only y is flipped: 960 - 60 = 900, while x stays
// 100.
TEST_F(TouchDispatch, BeforeADesignResolutionTheFrameIsTheWindow) {
    director().setFrameSize({540, 960});
    RecordingLayer& l = layer("L");
    touches().touchesBegan({{0, {100, 60}}});
    EXPECT_EQ(l.lastLocation, Vec2(100, 900));
}

TEST_F(TouchDispatch, TouchesAreKnownFromBeganToEnded) {
    RecordingLayer& l = layer("L");
    touchMove({10, 10}, 7); // never began
    touchUp({10, 10}, 7);
    EXPECT_TRUE(log.empty());
    touches().touchesBegan({{1, toView({10, 10})}, {2, toView({20, 20})}});
    touchUp({12, 12}, 1);
    // Touch 1 has already ended, so it is dropped from this event although it is listed. Touch 2
    // goes on alone, with its start still at (20, 20).
    touches().touchesMoved({{1, toView({14, 14})}, {2, toView({30, 30})}});
    EXPECT_EQ(log, (Log{"L began 1,2", "L ended 1", "L moved 2"}));
    EXPECT_EQ(l.lastStart, Vec2(20, 20));
    EXPECT_EQ(l.lastLocation, Vec2(30, 30));
}

// The handler and the layer both get a cancelled before the second began, so each began they hear
// is closed by exactly one ended or cancelled.
TEST_F(TouchDispatch, ABeganForATouchThatNeverEndedCancelsTheEarlierOne) {
    handler("H", 0, false);
    layer("L");
    touchDown({10, 10}, 3);
    touchDown({50, 50}, 3); // the end of the first touch was lost
    touchUp({50, 50}, 3);
    EXPECT_EQ(log, (Log{"H began 3", "L began 3", "H cancelled 3", "L cancelled 3", "H began 3",
                        "L began 3", "H ended 3", "L ended 3"}));
}

// The repeated id within one began event is ignored. It is not taken for a new touch whose earlier
// end was lost, which would have logged a cancelled.
TEST_F(TouchDispatch, ATouchRepeatedInOneEventCountsOnce) {
    layer("L");
    touches().touchesBegan({{4, toView({10, 10})}, {4, toView({20, 20})}});
    touches().touchesEnded({{4, toView({10, 10})}, {4, toView({20, 20})}});
    EXPECT_EQ(log, (Log{"L began 4", "L ended 4"}));
}

// During touch 1, A adds a handler that would come last and removes B, which was due next. Neither
// may hear that touch; from touch 2 on the new one takes part.
TEST_F(TouchDispatch, HandlersAddedDuringAnEventWaitAndRemovedOnesAreSkipped) {
    Node* victim = nullptr;
    bool added = false;
    handler("A", 0, false, [&](Touch&) {
        if (!added) {
            // Keeps touch 2 from registering a second "late" handler.
            added = true;
            handler("late", 10, false, [](Touch&) { return false; });
            touches().removeTargetedHandler(victim);
        }
        return false;
    });
    // A's closure captured this variable by reference, as B did not exist yet. It must be set
    // before the first touch is sent.
    victim = handler("B", 5, false, [](Touch&) { return false; });
    touchDown({10, 10}, 1);
    EXPECT_EQ(log, (Log{"A began 1"}));
    log.clear();
    touchDown({10, 10}, 2);
    EXPECT_EQ(log, (Log{"A began 2", "late began 2"}));
}

TEST_F(TouchDispatch, AHandlerMayReleaseItsOwnNode) {
    auto owner = Node::create();
    std::weak_ptr<Node> watch = owner;
    Node* raw = owner.get();
    scene_->addChild(owner);
    // From here the scene is the only owner, so removing the node from its parent destroys it
    // while its own ended callback is running.
    owner.reset();
    TargetedTouchHandler h;
    h.began = [](Touch&) { return true; };
    // Captures the raw pointer: a shared one would keep the node alive inside its own handler, and
    // it would never expire.
    h.ended = [raw](Touch&) { raw->removeFromParent(); };
    touches().addTargetedHandler(raw, 0, true, h);
    layer("L");
    touchDown({10, 10});
    touchUp({10, 10});
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(log.empty());
    // A new gesture reaches the layer in full, so the swallowing registration went away with the
    // node.
    gesture({10, 10}, 1);
    EXPECT_EQ(log, (Log{"L began 1", "L moved 1", "L ended 1"}));
}

TEST_F(TouchDispatch, ALayerMayLeaveItsSceneWhileHandlingATouch) {
    RecordingLayer& first = layer("L1");
    // The helper returns only a reference, so the weak pointer has to come from the layer itself.
    // It must expire once the event is over, and L2 must still hear that same event.
    std::weak_ptr<Node> watch = first.shared_from_this();
    first.onBegan = [&first](const std::vector<Touch*>&) { first.removeFromParent(); };
    layer("L2");
    touchDown({10, 10});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log, (Log{"L1 began 0", "L2 began 0"}));
}

TEST_F(TouchDispatch, BackKeyGoesToRunningLayersWithTheKeypadOnInOrder) {
    auto keypad = [this](const std::string& name, bool inScene, bool on) -> RecordingLayer& {
        RecordingLayer& l = layer(name, inScene);
        // Touch is switched off to show that the back key depends on the keypad setting alone.
        l.setTouchEnabled(false);
        l.setKeypadEnabled(on);
        return l;
    };
    RecordingLayer& first = keypad("K1", true, true);
    keypad("outside", false, true);
    keypad("off", true, false);
    keypad("K2", true, true);
    touches().backKey();
    EXPECT_EQ(log, (Log{"K1 back", "K2 back"}));
    log.clear();
    first.setKeypadEnabled(false);
    touches().backKey();
    // K1 is added back at the end, so the two presses after the clear log K2 alone, then K2
    // followed by K1.
    first.setKeypadEnabled(true);
    touches().backKey();
    EXPECT_EQ(log, (Log{"K2 back", "K2 back", "K1 back"}));
}

// A tap that reached the game while it was away once opened a popup nobody could see, and the
// next tap stacked a second one on it.
TEST_F(TouchDispatch, NothingIsHeardWhileTheApplicationIsInTheBackground) {
    RecordingLayer& l = layer("L");
    l.setKeypadEnabled(true);
    handler("H", 0, false);
    // Only events recorded from this index on are searched for the ignored message.
    const size_t before = events().events().size();

    engine().enterBackground();
    gesture({10, 10});
    touches().touchesCancelled({{0, toView({10, 10})}});
    touches().backKey();
    EXPECT_TRUE(log.empty());
    int ignored = 0;
    for (size_t i = before; i < events().events().size(); ++i) {
        const auto& e = events().events()[i];
        if (e.type == "log")
            ignored += e.fields["text"].asString().find("ignored: the application is in the "
                                                        "background") != std::string::npos;
    }
    // One line for each dropped call: three from the gesture, one for the cancel and one for the
    // back key.
    EXPECT_EQ(ignored, 5);

    engine().enterForeground();
    // The same id begins without a cancelled entry, so the touch dropped in the background left no
    // trace.
    gesture({10, 10});
    touches().backKey();
    EXPECT_EQ(log, (Log{"H began 0", "L began 0", "H moved 0", "L moved 0", "H ended 0",
                        "L ended 0", "L back"}));
}

} // namespace

// The y values are written as 1024 minus the design y, which undoes the flip. The previous
// location trails by one move: after the second it is (130, 140), no longer the start.
TEST_F(TouchDispatch, AMovingTouchKnowsWhereItWasBeforeEachMove) {
    RecordingLayer& l = layer("L");
    touches().touchesBegan({{0, {100, 1024 - 100}}});
    EXPECT_EQ(l.lastPrevious, Vec2(100, 100)); // before any move, the start itself
    touches().touchesMoved({{0, {130, 1024 - 140}}});
    EXPECT_EQ(l.lastPrevious, Vec2(100, 100));
    EXPECT_EQ(l.lastLocation, Vec2(130, 140));
    touches().touchesMoved({{0, {170, 1024 - 200}}});
    EXPECT_EQ(l.lastPrevious, Vec2(130, 140));
}
