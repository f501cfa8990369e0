// The director's frame (actions, timers, scene switch, drawing), replacing scenes, the progress
// transition, stopping the animation, and the engine that owns it all.
#include "EngineFixture.h"

#include "engine/action/Action.h"
#include "engine/app/Application.h"
#include "engine/base/Files.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionProgressInOut.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

using Log = std::vector<std::string>;

// Layers of the game's own (global namespace), so scene events carry their names.
class DirectorTestLayer : public Layer {
public:
    // A null log makes the layer silent, for tests that only look at scene events.
    explicit DirectorTestLayer(Log* log = nullptr) : log_(log) {}
    // The note goes in before the base class enters the layer, so the log shows the order in which
    // layers are told, ahead of whatever entering sets off.
    void onEnter() override {
        note("enter");
        Layer::onEnter();
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }

private:
    // className() yields the most derived class, so a DirectorOtherLayer writes
    // "DirectorOtherLayer enter" through this same inherited code.
    void note(const std::string& what) {
        if (log_)
            log_->push_back(className() + " " + what);
    }
    // Not owned and may be null; a non-null log must live until the layer's last exit.
    Log* log_;
};
// Behaves exactly like its base. Only the class name differs, which lets the log and the scene
// events tell an incoming layer from an outgoing one.
class DirectorOtherLayer : public DirectorTestLayer {
public:
    using DirectorTestLayer::DirectorTestLayer;
};

namespace {

// The scene takes the reference passed in. A caller that moves its layer in keeps none, so the
// layer then dies with the scene.
std::shared_ptr<Scene> sceneWith(std::shared_ptr<Node> layer) {
    auto scene = Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

// Calls a function on every step, never ends.
class CallingAction : public Action {
public:
    explicit CallingAction(std::function<void()> f) : f_(std::move(f)) {}
    void step(float) override { f_(); }
    bool isDone() const override { return false; }
    // The clone gets its own copy of the function, but variables captured by reference are still
    // shared with the original.
    std::shared_ptr<Action> clone() const override { return std::make_shared<CallingAction>(f_); }

private:
    std::function<void()> f_;
};

class DrawNoter : public Node {
public:
    // Keeps a reference, so the log must outlive the node. One "draw" is written for each time the
    // node is drawn.
    explicit DrawNoter(Log& log) : log_(log) {}
    void draw(Renderer&, const Transform&) override { log_.push_back("draw"); }

private:
    Log& log_;
};

// Replacing scenes ---------------------------------------------------------------------------

class DirectorScenes : public EngineFixture {
protected:
    Log log; // outlives the engine, which may still call into the layers as it goes
};

TEST_F(DirectorScenes, ReplacingSwitchesOnTheNextFrameAndReleasesTheOldScene) {
    auto oldLayer = std::make_shared<DirectorTestLayer>(&log);
    auto grandchild = Node::create();
    oldLayer->addChild(grandchild);
    auto first = sceneWith(oldLayer);
    // A weak pointer watches the scene without keeping it alive; the only strong reference is
    // moved into runScene on the next line.
    std::weak_ptr<Node> oldScene = first;
    runScene(std::move(first));
    ASSERT_EQ(director().getRunningScene(), oldScene.lock().get());
    // The test's own strong references are swapped for weak ones. Otherwise they would keep the
    // layer and grandchild alive, and the release checks further down would fail.
    std::weak_ptr<Node> watchLayer = oldLayer, watchGrandchild = grandchild;
    oldLayer.reset();
    grandchild.reset();

    auto newScene = sceneWith(std::make_shared<DirectorOtherLayer>(&log));
    // Taken before the move empties newScene, and used only to compare identity.
    Scene* incoming = newScene.get();
    director().replaceScene(std::move(newScene));
    // Until a frame runs, the request is merely held: the old scene is still the running one and
    // the log shows neither an exit nor a second enter.
    EXPECT_EQ(director().getRunningScene(), oldScene.lock().get()) << "switched at once";
    EXPECT_EQ(director().getNextScene(), incoming);
    EXPECT_EQ(log, (Log{"DirectorTestLayer enter"}));

    frames(1);
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_TRUE(watchLayer.expired());
    EXPECT_TRUE(watchGrandchild.expired());
    // The old layer leaves before the new one enters, so the two never run together in a plain
    // replacement.
    EXPECT_EQ(log, (Log{"DirectorTestLayer enter", "DirectorTestLayer exit",
                        "DirectorOtherLayer enter"}));
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"DirectorTestLayer", "DirectorOtherLayer"}));
    // The event bears the number of the frame in which the switch took place, which is the frame
    // just run.
    EXPECT_EQ(events().eventsOfType("scene").back().frame, frameCount());
}

// Even with nothing running before, the first scene waits for a frame, so getRunningScene() stays
// null and no scene event is sent until then.
TEST_F(DirectorScenes, RunWithSceneAlsoSwitchesOnTheNextFrame) {
    director().runWithScene(sceneWith(std::make_shared<DirectorTestLayer>()));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_TRUE(sceneEvents().empty());
    frames(1);
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_TRUE(director().getRunningScene()->isRunning());
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"DirectorTestLayer"}));
}

TEST_F(DirectorScenes, TheSceneEventNamesTheFirstChildInDrawingOrder) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Scene>()> make;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"no children: the scene itself", [] { return Scene::create(); }, "Scene"},
        {"one layer", [] { return sceneWith(std::make_shared<DirectorTestLayer>()); },
         "DirectorTestLayer"},
        {"the lowest z comes first",
         [] {
             auto s = sceneWith(std::make_shared<DirectorTestLayer>());
             // Added second but with z -1, so it sorts ahead of the layer added without a z and
             // gives its name to the event.
             s->addChild(std::make_shared<DirectorOtherLayer>(), -1);
             return s;
         },
         "DirectorOtherLayer"},
    };
    for (const Case& c : cases) {
        // Events pile up across cases; clearing them leaves just the one sent by this case's
        // switch.
        events().clear();
        runScene(c.make());
        EXPECT_EQ(sceneEvents(), (std::vector<std::string>{c.expected})) << c.what;
    }
}

TEST_F(DirectorScenes, ReplacingAgainBeforeTheSwitchDropsTheEarlierScene) {
    runScene(sceneWith(std::make_shared<DirectorTestLayer>()));
    auto skipped = sceneWith(std::make_shared<DirectorTestLayer>(&log));
    std::weak_ptr<Node> watch = skipped;
    director().replaceScene(std::move(skipped));
    director().replaceScene(sceneWith(std::make_shared<DirectorOtherLayer>()));
    // The second request releases the pending scene right away, before a frame runs. It was never
    // entered, so its layer has no exit to report either.
    EXPECT_TRUE(watch.expired());
    frames(1);
    EXPECT_TRUE(log.empty()) << "the dropped scene ran";
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"DirectorTestLayer", "DirectorOtherLayer"}));
}

TEST_F(DirectorScenes, AFrameRunsActionsThenTimersThenSwitchesThenDraws) {
    auto oldLayer = Layer::create();
    runScene(sceneWith(oldLayer));
    // With a delay of 0 the timer is due on the very next frame, the same one that performs the
    // switch.
    oldLayer->scheduleOnce(
        "timer", [&](float) { log.push_back("timer"); }, 0);
    oldLayer->runAction(std::make_shared<CallingAction>([&] { log.push_back("action"); }));
    auto next = sceneWith(std::make_shared<DirectorTestLayer>(&log));
    // Only the new scene has a node that notes drawing, so "draw" in the log proves that the frame
    // drew after switching, not before.
    next->addChild(std::make_shared<DrawNoter>(log));
    director().replaceScene(next);
    // Calls the director directly with a renderer so that this frame draws; frames() does not draw
    // by default.
    director().mainLoop(kFrame, &engine().renderer());
    EXPECT_EQ(log, (Log{"action", "timer", "DirectorTestLayer enter", "draw"}));
}

TEST_F(DirectorScenes, ATimerScheduledByAnActionWaitsForTheNextFrame) {
    auto layer = Layer::create();
    runScene(sceneWith(layer));
    std::vector<long> runs;
    long scheduledOn = 0;
    // A raw pointer, because a shared one captured here would make the layer own itself through
    // its own action.
    Layer* raw = layer.get();
    layer->runAction(std::make_shared<CallingAction>([&, raw] {
        // The action runs on every frame but must schedule once. Zero can mean "not yet" because
        // runScene has already stepped a frame, so frameCount() is above zero here.
        if (scheduledOn == 0) {
            scheduledOn = frameCount();
            raw->schedule("tick", [&](float) { runs.push_back(frameCount()); });
        }
    }));
    frames(3);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), scheduledOn + 1);
    // Of the three frames, the first runs the action and schedules the timer, although timers run
    // later in that same frame. The timer then fires on the second and third, which makes two
    // runs.
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(DirectorScenes, WhileTheAnimationIsStoppedNothingRunsButTimeCounts) {
    auto layer = Layer::create();
    runScene(sceneWith(layer));
    int timers = 0, actions = 0;
    layer->schedule("tick", [&](float) { ++timers; });
    layer->runAction(std::make_shared<CallingAction>([&] { ++actions; }));
    auto next = sceneWith(std::make_shared<DirectorTestLayer>());
    Scene* incoming = next.get();
    // Requested before the stop, so the test also shows that a pending switch is held back while
    // stopped.
    director().replaceScene(std::move(next));
    director().stopAnimation();
    long framesBefore = frameCount();
    double timeBefore = director().getTotalTime();
    frames(10);
    // The frame counter and the clock go on while stopped: ten frames add ten to the count and
    // about 0.167 s to the total time.
    EXPECT_EQ(frameCount() - framesBefore, 10);
    EXPECT_NEAR(director().getTotalTime() - timeBefore, 10 * kFrame, 1e-6);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(actions, 0);
    EXPECT_NE(director().getRunningScene(), incoming);

    // The missed frames are not made up for: after ten stopped frames, one live frame runs the
    // timer and the action once each and carries out the waiting switch.
    director().startAnimation();
    frames(1);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(director().getRunningScene(), incoming);
}

TEST_F(DirectorScenes, TheWindowIsTheFrameUntilADesignResolutionIsSet) {
    director().setFrameSize({540, 960});
    EXPECT_EQ(director().getWinSize(), Size(540, 960));
    director().setDesignResolution({768, 1024}, Director::ResolutionPolicy::ExactFit);
    EXPECT_EQ(director().getWinSize(), Size(768, 1024));
    // With ExactFit the whole design area is visible, even though 540x960 and 768x1024 have
    // different proportions. The frame size itself is left as it was.
    EXPECT_EQ(director().getVisibleSize(), Size(768, 1024));
    EXPECT_EQ(director().getFrameSize(), Size(540, 960));
}

TEST_F(DirectorScenes, EventsCarryTheDirectorsClock) {
    frames(30);
    runScene(Scene::create());
    const Event e = events().eventsOfType("scene").back();
    // Thirty empty frames plus the one that runScene steps to make the switch give frame 31, at
    // 31/60 or about 0.517 s.
    EXPECT_EQ(e.frame, 31);
    EXPECT_NEAR(e.t, 31 * kFrame, 1e-6);
}

// The progress transition --------------------------------------------------------------------

class ProgressTransition : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Red and blue share no colour channel, so checking r and b of one pixel is enough to tell
        // which scene it shows.
        writePicture("red.png", 16, 16, {255, 0, 0, 255});
        writePicture("blue.png", 16, 16, {0, 0, 255, 255});
    }
    // A scene whose layer covers the window with one colour.
    std::shared_ptr<Scene> colourScene(const std::string& picture,
                                       std::shared_ptr<DirectorTestLayer> layer) {
        auto sprite = Sprite::create(picture);
        // Anchored at its corner and left at the origin, the 16x16 picture is scaled by 48 and 64
        // to cover 768x1024.
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(768 / 16.0f, 1024 / 16.0f);
        layer->addChild(sprite);
        return sceneWith(std::move(layer));
    }
    SDL_Color pixel(int x, int y) {
        const engine::Image pixels = engine().renderer().readPixels();
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(pixels.empty());
        const engine::Color4B p = pixels.pixel(x, y);
        return SDL_Color{p.r, p.g, p.b, p.a};
    }
    Log log;
};

TEST_F(ProgressTransition, RevealsTheNewSceneFromTheCentreThenHandsOver) {
    runScene(colourScene("red.png", std::make_shared<DirectorTestLayer>(&log)));
    std::weak_ptr<Node> outgoing = director().getRunningScene()->shared_from_this();
    auto in = colourScene("blue.png", std::make_shared<DirectorOtherLayer>(&log));
    Scene* incoming = in.get();
    // At 1/60 s a frame, 0.2 s is twelve steps. The frame that switches the transition in comes
    // before them, so the hand-over falls on the thirteenth frame.
    director().replaceScene(TransitionProgressInOut::create(0.2f, std::move(in)));
    // Drops the event of the red scene, so the checks below count only what the transition sends.
    events().clear();

    frames(1); // the transition starts: the new layer is announced and runs
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"DirectorOtherLayer"}));
    // While it lasts, the transition is the director's running scene; the incoming scene runs
    // inside it and is already entered.
    EXPECT_NE(director().getRunningScene(), incoming);
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_EQ(log, (Log{"DirectorTestLayer enter", "DirectorTestLayer exit",
                        "DirectorOtherLayer enter"}));

    frames(6); // half way
    // Draws explicitly, since frames() leaves no fresh picture to read back.
    director().drawScene(engine().renderer());
    SDL_Color centre = pixel(384, 512), corner = pixel(4, 4);
    EXPECT_EQ(centre.b, 255) << "the centre does not show the new scene";
    EXPECT_EQ(centre.r, 0);
    // The reveal grows outwards from the centre, so halfway through the corner still shows the old
    // scene. That scene has exited but must stay alive to be drawn.
    EXPECT_EQ(corner.r, 255) << "the corner does not show the old scene";
    EXPECT_EQ(corner.b, 0);
    EXPECT_FALSE(outgoing.expired()) << "the old scene went while still shown";

    frames(5);
    // 1 + 6 + 5 = 12 frames so far, but the first only started the transition, so eleven steps or
    // about 0.183 s have passed.
    EXPECT_NE(director().getRunningScene(), incoming) << "handed over early";
    frames(1);
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_TRUE(outgoing.expired());
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"DirectorOtherLayer"}))
        << "the hand-over was announced again";
    // The incoming layer entered when the transition began, so the hand-over must neither exit it
    // nor enter it a second time.
    EXPECT_EQ(log.back(), "DirectorOtherLayer enter") << "the new scene left or entered again";
    director().drawScene(engine().renderer());
    EXPECT_EQ(pixel(4, 4).b, 255);
}

TEST_F(ProgressTransition, CutShortByAnotherSceneTheIncomingOneLeavesToo) {
    runScene(Scene::create());
    auto in = sceneWith(std::make_shared<DirectorTestLayer>(&log));
    std::weak_ptr<Node> watch = in;
    director().replaceScene(TransitionProgressInOut::create(0.2f, std::move(in)));
    frames(3);
    // Three frames in, well short of the thirteen needed, the transition itself is replaced. The
    // scene it was bringing in has already entered, so it has to exit and be released along with
    // it.
    runScene(sceneWith(std::make_shared<DirectorOtherLayer>()));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log, (Log{"DirectorTestLayer enter", "DirectorTestLayer exit"}));
    EXPECT_EQ(sceneEvents().back(), "DirectorOtherLayer");
}

TEST_F(ProgressTransition, TheEngineGoingAwayMidTransitionLetsBothScenesLeave) {
    runScene(sceneWith(std::make_shared<DirectorOtherLayer>(&log)));
    auto in = sceneWith(std::make_shared<DirectorTestLayer>(&log));
    std::weak_ptr<Node> watch = in;
    director().replaceScene(TransitionProgressInOut::create(0.2f, std::move(in)));
    frames(3);
    // Destroys the engine while the transition still holds the incoming scene. The outgoing layer
    // left when the transition began, so the last line of the log is the incoming layer's exit.
    engine_.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log.back(), "DirectorTestLayer exit");
}

// The engine ---------------------------------------------------------------------------------

class EngineLife : public EngineFixture {
protected:
    Log log;
};

TEST_F(EngineLife, IsTheCurrentEngineWhileItLives) {
    EXPECT_TRUE(Engine::exists());
    EXPECT_EQ(&Engine::current(), &engine());
    engine_.reset();
    EXPECT_FALSE(Engine::exists());
}

TEST_F(EngineLife, MakesItsWritableDirectory) {
    EXPECT_TRUE(std::filesystem::is_directory(writableDir_));
    EXPECT_EQ(engine().files().contentDir(), contentDir_);
}

TEST_F(EngineLife, ASecondEngineIsRefused) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs in a child process, so the fixture's engine survives in this one. The text is
    // a pattern that the child's error output must match.
    EXPECT_DEATH(
        {
            Engine::Config config;
            config.writableDir = writableDir_;
            Engine second(std::move(config));
        },
        "a second Engine");
}

TEST_F(EngineLife, GoingAwayReleasesScenesAndNodesKeptByTheirOwnCallbacks) {
    auto layer = Layer::create();
    std::weak_ptr<Node> watchLayer = layer;
    // Never added to a scene, so what keeps this node alive is the callbacks registered below, not
    // a parent.
    auto loop = Node::create();
    std::weak_ptr<Node> watchLoop = loop;
    // A timer and an action that hold their own node: only the engine going away frees it.
    loop->schedule("self", [loop](float) {});
    loop->runAction(std::make_shared<CallingAction>([loop] {}));
    layer->addChild(Node::create());
    runScene(sceneWith(layer));
    layer.reset();
    loop.reset();
    frames(2);
    // Confirms that the cycle is real: the test has let go and two frames have passed, yet the
    // node lives on through its own callbacks.
    ASSERT_FALSE(watchLoop.expired());
    engine_.reset();
    EXPECT_TRUE(watchLayer.expired());
    EXPECT_TRUE(watchLoop.expired());
}

TEST_F(EngineLife, StepFrameDrawsOnlyWhenDrawingEveryFrame) {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<DrawNoter>(log));
    runScene(scene);
    frames(3);
    // The scene was running for these frames, so the empty log shows that stepping alone does not
    // draw.
    EXPECT_TRUE(log.empty());
    engine().setDrawEveryFrame(true);
    frames(2);
    EXPECT_EQ(log, (Log{"draw", "draw"}));
}

TEST_F(EngineLife, RunApplicationLaunchesTheGame) {
    struct Game : Application {
        // The counter lives outside the game because the engine takes ownership of the object, and
        // the test still has to read the count afterwards.
        explicit Game(int& launches) : launches(launches) {}
        bool applicationDidFinishLaunching() override { return ++launches > 0; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        int& launches;
    };
    // With no application set, the call reports failure instead of launching.
    EXPECT_FALSE(engine().runApplication()) << "launched with no game";
    int launches = 0;
    engine().setApplication(std::make_unique<Game>(launches));
    EXPECT_TRUE(engine().runApplication());
    EXPECT_EQ(launches, 1);
    EXPECT_NE(engine().application(), nullptr);
}

} // namespace
