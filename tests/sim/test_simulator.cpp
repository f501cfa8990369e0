// The simulator's clock, its commands around the game, name look-up and the frame stepper.

#include "FrameStepper.h"
#include "Script.h"
#include "SimTestSupport.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <string>

#include <ostream>

namespace {

// Drives a Simulator inside the test process, either by direct calls or through run(), which
// parses a script and plays it to the end. Results are read back from three places: the recorded
// events, the director's frame count, and the game's own globals. SimulatorFrames checks what each
// command costs in frames, and CountingStepper takes over the frame stepping to show how a run is
// cut short. The helpers go through sim_, so a test calls start() before using them.
class SimulatorTest : public SimTest {
protected:
    // Looks through everything recorded since the simulator was made, not just the latest line. It
    // depends on recordEvents: with recording off the list is empty and the answer is false.
    bool logged(const std::string& text) const {
        for (const engine::Event& e : sim_->events())
            if (e.type == "log" && e.fields["text"].asString().find(text) != std::string::npos)
                return true;
        return false;
    }
    long frame() const { return sim_->engine().director().getTotalFrames(); }
    void run(const std::string& source) {
        Script script;
        Script::Error error;
        // A failed ASSERT leaves only this helper, not the test that called it, so the script is
        // not run but the caller's later checks still are.
        ASSERT_TRUE(Script::parse(source, script, error)) << error.text();
        EXPECT_TRUE(script.run(*sim_));
    }
};

struct FrameCount {
    const char* script;
    long frames;
};

void PrintTo(const FrameCount& c, std::ostream* os) {
    *os << "\"" << c.script << "\"";
}

class SimulatorFrames : public SimulatorTest, public ::testing::WithParamInterface<FrameCount> {};

TEST_P(SimulatorFrames, EachCommandRunsItsFrames) {
    start();
    run(GetParam().script);
    // Compares the absolute count, which works because a newly started simulator stands at frame
    // 0, as the rows expecting 0 confirm.
    EXPECT_EQ(frame(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Commands, SimulatorFrames,
                         ::testing::Values(FrameCount{"frames 5", 5}, FrameCount{"wait 1", 60},
                                           FrameCount{"wait 0.1", 6}, FrameCount{"wait 2.5", 150},
                                           FrameCount{"down 1 1", 1},
                                           FrameCount{"down 1 1\nmove 2 2\nup 3 3", 3},
                                           FrameCount{"tap 5 5", 2}, FrameCount{"drag 1 1 9 9", 12},
                                           FrameCount{"drag 1 1 9 9 3", 5}, FrameCount{"back", 0},
                                           FrameCount{"dump", 0},
                                           FrameCount{"java saveShareCallback", 0}));

TEST_F(SimulatorTest, SimulatedTimeIsWholeFramesOfOneSixtieth) {
    start();
    sim_->frames(90);
    engine::log("marker");
    // The marker was logged after the 90 frames, so the last event carries the final clock: 90 /
    // 60 = 1.5 seconds.
    const engine::Event& last = sim_->events().back();
    EXPECT_EQ(last.frame, 90);
    EXPECT_DOUBLE_EQ(last.t, 1.5);
}

TEST_F(SimulatorTest, MakingASimulatorStartsANewProcess) {
    start();
    // Both globals get values other than their starting ones, so that the second start() has
    // something visible to reset.
    LanguageID = 3;
    Hair_var = 5;
    start();
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(Hair_var, 0);
}

TEST_F(SimulatorTest, BackgroundAndForegroundBeforeLaunchAreLoggedAndSkipped) {
    start();
    sim_->background();
    sim_->foreground();
    EXPECT_TRUE(logged("background: the game has not been launched yet; skipped"));
    EXPECT_TRUE(logged("foreground: the game has not been launched yet; skipped"));
    // Coming to the foreground must not create the application as a side effect; only a launch
    // may.
    EXPECT_EQ(sim_->engine().application(), nullptr);
}

TEST_F(SimulatorTest, UnknownNativeMethodIsLoggedAndRefused) {
    start();
    // False means the method name is unknown. A known method called too early still returns true,
    // as the next test shows, and only the log tells that it was dropped.
    EXPECT_FALSE(sim_->java("NoSuchMethod", "1"));
    EXPECT_TRUE(logged("no native method 'NoSuchMethod'"));
}

TEST_F(SimulatorTest, NativeMethodsBeforeTheLaunchAreDroppedAsTheLibraryDropsThem) {
    start();
    show(engine::Scene::create());
    const float startPixels = ScalePixels;
    EXPECT_TRUE(sim_->java("ScaleMyView", "89"));
    EXPECT_TRUE(sim_->java("saveShareCallback"));
    EXPECT_EQ(ScalePixels, startPixels);
    EXPECT_TRUE(logged("ScaleMyView ignored: the game has not started"));
    EXPECT_TRUE(logged("saveShareCallback ignored: the game has not started"));
    EXPECT_FALSE(logged("Sharing Done"));
}

TEST_F(SimulatorTest, ScaleMyViewReachesTheNativeMethodWithItsText) {
    start();
    sim_->launch();
    show(engine::Scene::create());
    EXPECT_TRUE(sim_->java("ScaleMyView", "89"));
    // The global ends one above the 89 that was sent, while the log line repeats the number as it
    // came.
    EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
    EXPECT_TRUE(logged("89 View Scale"));
}

TEST_F(SimulatorTest, FindsTheFirstNodeOfANameInDrawingOrder) {
    start();
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    auto late = engine::Sprite::create();
    late->setName("twin");
    late->setPosition(100, 100);
    auto early = engine::Sprite::create();
    early->setName("twin");
    early->setPosition(300, 400);
    layer->addChild(late, 5);
    layer->addChild(early, -2); // added later, but draws first
    scene->addChild(layer);
    show(scene);

    // The order of adding and the order of drawing disagree on purpose: early was added second but
    // has z-order -2 against 5. The two positions differ, so centreOf below shows that it picks
    // the same node as find.
    EXPECT_EQ(sim_->find("twin"), early.get());
    engine::Vec2 centre;
    ASSERT_TRUE(sim_->centreOf("twin", centre));
    EXPECT_FLOAT_EQ(centre.x, 300);
    EXPECT_FLOAT_EQ(centre.y, 400);
    EXPECT_EQ(sim_->find("nobody"), nullptr);
    EXPECT_FALSE(sim_->centreOf("nobody", centre));
    // The running scene is a plain Scene, and the name reported comes from the layer inside it.
    EXPECT_EQ(sim_->sceneName(), "Layer");
}

TEST_F(SimulatorTest, SceneNameIsEmptyBeforeTheFirstScene) {
    start();
    EXPECT_EQ(sim_->sceneName(), "");
    EXPECT_EQ(sim_->find(""), nullptr);
}

TEST_F(SimulatorTest, UnknownNameAtRunTimeSkipsTheCommandWithALogLine) {
    start();
    show(engine::Scene::create());
    long before = frame();
    run("tap @ghost\ndrag @ghost 1 1\ndown @ghost\nframes 2");
    // Names are resolved at run time, so the script parses and each command with an unknown name
    // is skipped without using a frame. Had they run, the tap, drag and down would have added 2,
    // 12 and 1, making 17 and not 2.
    EXPECT_EQ(frame() - before, 2) << "only the frames command ran";
    EXPECT_TRUE(logged("script:1: no node named 'ghost' in the running scene; tap skipped"));
    EXPECT_TRUE(logged("script:2: no node named 'ghost' in the running scene; drag skipped"));
    EXPECT_TRUE(logged("script:3: no node named 'ghost' in the running scene; down skipped"));
}

TEST_F(SimulatorTest, RecordingOffKeepsNoEvents) {
    SimOptions o = options();
    o.recordEvents = false;
    start(o);
    int streamed = 0;
    // Added after start(), so it counts only the log line and the dump. Turning recording off
    // stops the keeping of events, not their delivery to listeners.
    sim_->engine().events().addListener([&](const engine::Event&) { ++streamed; });
    engine::log("one");
    sim_->dump();
    EXPECT_EQ(streamed, 2);
    EXPECT_TRUE(sim_->events().empty());
}

// Stops after a number of frames, as a closed window does.
class CountingStepper : public FrameStepper {
public:
    explicit CountingStepper(int allowed) : allowed_(allowed) {}
    // A stepper has to advance the engine itself. The refusal comes before anything is counted or
    // stepped, so steps always equals the frames really run.
    bool stepFrame(engine::Engine& engine, float dt) override {
        if (steps == allowed_)
            return false;
        ++steps;
        lastDt = dt;
        engine.stepFrame(dt);
        return true;
    }
    int steps = 0;
    float lastDt = 0;

private:
    int allowed_;
};

TEST_F(SimulatorTest, AFrameStepperRunsEveryFrameAndCanStopTheScript) {
    start();
    CountingStepper stepper(10);
    // The simulator is given a plain pointer, so the stepper must stay alive for as long as frames
    // are run through it.
    sim_->setFrameStepper(&stepper);
    Script script;
    Script::Error error;
    ASSERT_TRUE(Script::parse("frames 4\ntap 1 1\nwait 1\ndump\n", script, error));

    EXPECT_FALSE(script.run(*sim_)) << "the stepper stopped before the end";
    EXPECT_TRUE(sim_->stopped());
    // The frames command uses 4 and the tap 2, so the wait gets 4 of its 60 frames before the
    // stepper refuses and the dump is never reached.
    EXPECT_EQ(stepper.steps, 10);
    EXPECT_FLOAT_EQ(stepper.lastDt, 1.0f / 60.0f);
    EXPECT_EQ(frame(), 10);
    EXPECT_TRUE(sim_->engine().events().eventsOfType("dump").empty())
        << "nothing runs after the stop";
}

} // namespace
