// The timer rules: once after a delay, at an interval with a repeat count, every frame; when a
// timer scheduled in a handler first runs; re-scheduling; pausing with the scene.
#include "EngineFixture.h"

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives timers in fixed steps of a sixtieth of a second and records the frame number of each run,
// so a rule about seconds becomes a list of frames: 0.5 s is 30 frames. The first tests use a
// Scheduler alone, where the loop sets the frame number before each update and the callbacks read
// it by reference. The NodeTimers tests go through the engine's own frames, where a node's timers
// are also held back while the node is not in the running scene.
constexpr float kFrame = 1.0f / 60.0f;
constexpr unsigned kForever = Scheduler::kRepeatForever;

// Rules on the scheduler alone: frames counted from 1, the timer scheduled before frame 1.
struct TimerCase {
    const char* what;
    // Seconds between runs; 0 means a run on every frame.
    float interval;
    // Runs after the first one, so 2 gives three runs in all.
    unsigned repeat;
    // Seconds before the first run. With no delay the first run waits one interval instead: 0.1 s
    // gives frame 6. With a delay the interval only counts from the first run: 0.5 s and then 0.25
    // s give frames 30 and 45.
    float delay;
    int framesToRun;
    std::vector<int> runFrames;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's description in
// its messages instead of raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.what;
}

class TimerRules : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerRules, RunOnTheFramesTheirTimesSay) {
    const TimerCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> runs;
    scheduler.schedule(
        target.get(), "t", [&](float) { runs.push_back(frame); }, c.interval, c.repeat, c.delay,
        false);
    for (frame = 1; frame <= c.framesToRun; ++frame)
        scheduler.update(kFrame);
    // The finite cases run on past their last expected frame, so a surplus run would make the
    // lists differ.
    EXPECT_EQ(runs, c.runFrames);
    // A timer that repeats forever is still scheduled at the end, so only the finite ones are
    // checked for having removed themselves.
    if (c.repeat != kForever) {
        EXPECT_FALSE(scheduler.isScheduled(target.get(), "t")) << "a finished timer stayed";
    }
}

// Each list is the time multiplied by 60. For 2.8 s that is exactly 168, so rounding in the summed
// float steps must not push the run to frame 169.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerRules,
    ::testing::Values(TimerCase{"once after half a second", 0, 0, 0.5f, 60, {30}},
                      TimerCase{"once after 2.8 s lands on frame 168", 0, 0, 2.8f, 200, {168}},
                      TimerCase{"once with no delay runs on the next frame", 0, 0, 0, 10, {1}},
                      TimerCase{"repeat 2 runs three times", 0.1f, 2, 0, 60, {6, 12, 18}},
                      TimerCase{"repeat 0 at an interval runs once", 0.25f, 0, 0, 60, {15}},
                      TimerCase{"every frame", 0, kForever, 0, 5, {1, 2, 3, 4, 5}},
                      TimerCase{"forever at an interval", 0.5f, kForever, 0, 95, {30, 60, 90}},
                      TimerCase{"delay, then interval", 0.25f, 1, 0.5f, 90, {30, 45}},
                      TimerCase{"delay, then every frame", 0, 2, 0.05f, 10, {3, 4, 5}}));

TEST(TimerCallback, GetsTheTimeSinceItsLastRun) {
    Scheduler scheduler;
    auto target = Node::create();
    std::vector<float> times;
    scheduler.schedule(
        target.get(), "t", [&](float dt) { times.push_back(dt); }, 0.5f, 1, 0, false);
    for (int i = 0; i < 60; ++i)
        scheduler.update(kFrame);
    // Repeat 1 gives two runs, the second due on the very last of the 60 frames. Each receives the
    // half second since the run before it, not the frame's own 1/60.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.5f, 1e-3f);
    EXPECT_NEAR(times[1], 0.5f, 1e-3f);
}

// Scheduling during a frame ------------------------------------------------------------------

TEST(TimerScheduledInAFrame, WaitsForTheNextFrame) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> inner;
    scheduler.schedule(
        target.get(), "outer",
        [&](float) {
            // Runs inside update() on frame 1, so the new timer is added while the scheduler is
            // working through its timers. It must not get a turn in that same pass.
            scheduler.schedule(
                target.get(), "inner", [&](float) { inner.push_back(frame); }, 0, kForever, 0,
                false);
        },
        0, 0, 0, false);
    for (frame = 1; frame <= 3; ++frame)
        scheduler.update(kFrame);
    EXPECT_EQ(inner, (std::vector<int>{2, 3}));
}

TEST(TimerScheduledInAFrame, CountsTimeFromTheNextFrame) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> runs;
    scheduler.schedule(
        target.get(), "outer",
        [&](float) {
            scheduler.schedule(
                target.get(), "later", [&](float) { runs.push_back(frame); }, 0, 0, 0.5f, false);
        },
        0, 0, 0, false);
    for (frame = 1; frame <= 60; ++frame)
        scheduler.update(kFrame);
    // The half second is frames 2 to 31. Had frame 1 been counted too, the run would fall on frame
    // 30.
    EXPECT_EQ(runs, (std::vector<int>{31}));
}

TEST(TimerScheduledInAFrame, ByAnActionBeforeTheTimersStillWaits) {
    // The frame's actions run between beginFrame() and update(): what they schedule waits too.
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> runs;
    auto scheduleFromAnAction = [&] {
        scheduler.schedule(
            target.get(), "t", [&](float) { runs.push_back(frame); }, 0, kForever, 0, false);
    };
    for (frame = 1; frame <= 3; ++frame) {
        // Marks the start of the frame before anything is scheduled. The timer added below
        // therefore belongs to frame 1 and first runs on frame 2, although update() for frame 1 is
        // still to come.
        scheduler.beginFrame();
        if (frame == 1)
            scheduleFromAnAction();
        scheduler.update(kFrame);
    }
    EXPECT_EQ(runs, (std::vector<int>{2, 3}));
}

TEST(TimerReschedule, ARepeatingTimerOnlyTakesTheNewInterval) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> first, second;
    scheduler.schedule(
        target.get(), "tick", [&](float) { first.push_back(frame); }, 1.0f, kForever, 0, false);
    for (frame = 1; frame <= 30; ++frame)
        scheduler.update(kFrame);
    // The same target and name find the existing timer, which takes the new interval but keeps its
    // callback and the time already passed. The second callback is therefore never called.
    scheduler.schedule(
        target.get(), "tick", [&](float) { second.push_back(frame); }, 0.25f, kForever, 0, false);
    EXPECT_EQ(scheduler.timerCount(), 1u);
    // The loop carries on from frame 31, where the previous one stopped.
    for (; frame <= 61; ++frame)
        scheduler.update(kFrame);
    // Half a second had passed already: the shorter interval is due at once, then every 15.
    EXPECT_EQ(first, (std::vector<int>{31, 46, 61}));
    EXPECT_TRUE(second.empty()) << "re-scheduling replaced the callback";
}

TEST(TimerReschedule, APendingOneShotIsNotRestarted) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> first, second;
    scheduler.schedule(
        target.get(), "once", [&](float) { first.push_back(frame); }, 0, 0, 1.0f, false);
    for (frame = 1; frame <= 30; ++frame)
        scheduler.update(kFrame);
    // Half of the delay has passed and this second request changes nothing: the run still comes on
    // frame 60. A restarted delay would end on frame 90, which the loop to 120 would show.
    scheduler.schedule(
        target.get(), "once", [&](float) { second.push_back(frame); }, 0, 0, 1.0f, false);
    for (; frame <= 120; ++frame)
        scheduler.update(kFrame);
    EXPECT_EQ(first, (std::vector<int>{60}));
    EXPECT_TRUE(second.empty());
}

TEST(TimerReschedule, AOneShotMayScheduleItselfAgainFromItsCall) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> runs;
    // A named std::function captured by reference lets the callback pass itself on, so it has to
    // outlive the timer that calls it.
    std::function<void(float)> again = [&](float) {
        runs.push_back(frame);
        // By the time of the call the finished timer no longer counts as pending, so the same name
        // is accepted again. Scheduled on frame 6, the next 0.1 s covers frames 7 to 12.
        if (runs.size() < 3)
            scheduler.schedule(target.get(), "again", again, 0, 0, 0.1f, false);
    };
    scheduler.schedule(target.get(), "again", again, 0, 0, 0.1f, false);
    for (frame = 1; frame <= 60; ++frame)
        scheduler.update(kFrame);
    EXPECT_EQ(runs, (std::vector<int>{6, 12, 18}));
}

TEST(TimerUnschedule, DuringAFrameIsSafeAndTakesEffectAtOnce) {
    Scheduler scheduler;
    auto target = Node::create();
    std::vector<std::string> runs;
    // The timers run in the order they were scheduled, so "a" removes "b" before its turn in the
    // first frame, and then removes itself during its own call. The first update gives "a" and
    // "c", the second only "c".
    scheduler.schedule(
        target.get(), "a",
        [&](float) {
            runs.push_back("a");
            scheduler.unschedule(target.get(), "b");
            scheduler.unschedule(target.get(), "a");
        },
        0, kForever, 0, false);
    scheduler.schedule(
        target.get(), "b", [&](float) { runs.push_back("b"); }, 0, kForever, 0, false);
    scheduler.schedule(
        target.get(), "c", [&](float) { runs.push_back("c"); }, 0, kForever, 0, false);
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "c", "c"}));
    EXPECT_EQ(scheduler.timerCount(), 1u);
    EXPECT_FALSE(scheduler.isScheduled(target.get(), "a"));
    EXPECT_TRUE(scheduler.isScheduled(target.get(), "c"));
}

TEST(TimerPause, APausedTargetKeepsItsPlace) {
    Scheduler scheduler;
    auto target = Node::create();
    int frame = 0;
    std::vector<int> runs;
    scheduler.schedule(
        target.get(), "t", [&](float) { runs.push_back(frame); }, 0, 0, 0.5f, false);
    for (frame = 1; frame <= 20; ++frame)
        scheduler.update(kFrame);
    scheduler.pauseTarget(target.get());
    for (; frame <= 100; ++frame)
        scheduler.update(kFrame);
    scheduler.resumeTarget(target.get());
    for (; frame <= 200; ++frame)
        scheduler.update(kFrame);
    // Twenty of the 30 frames had passed before the pause, and frames 21 to 100 do not count. The
    // remaining ten are frames 101 to 110.
    EXPECT_EQ(runs, (std::vector<int>{110}));
}

// Timers of nodes in the running scene ------------------------------------------------------

class NodeTimers : public EngineFixture {
protected:
    // Frame numbers since the fixture's engine started.
    std::function<void(float)> recordInto(std::vector<long>& runs) {
        // The returned function holds a reference to the vector, so the vector must outlive every
        // frame in which the timer may run.
        return [this, &runs](float) { runs.push_back(frameCount()); };
    }
};

TEST_F(NodeTimers, ScheduledBetweenFramesCountsFromTheNextFrame) {
    Scene& scene = runSceneWith(Node::create());
    long start = frameCount();
    std::vector<long> runs;
    // As a touch handler would: between two frames.
    scene.scheduleOnce("later", recordInto(runs), 0.5f);
    frames(60);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0] - start, 30);
}

TEST_F(NodeTimers, DoNotRunWhileTheNodeIsOutsideTheRunningScene) {
    runSceneWith(Node::create());
    auto loose = Node::create();
    std::vector<long> runs;
    // The node has no parent, so its timer is registered but held, and ten frames pass without a
    // run.
    loose->schedule("tick", recordInto(runs));
    frames(10);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(loose->isScheduled("tick"));
}

TEST_F(NodeTimers, StartWhenTheSceneStartsRunning) {
    runSceneWith(Node::create());
    // The game's build: the layer schedules while its scene is made, before it runs.
    auto scene = Scene::create();
    auto layer = Layer::create();
    std::vector<long> everyFrame, once;
    layer->schedule("tick", recordInto(everyFrame));
    layer->scheduleOnce("once", recordInto(once), 0.5f);
    scene->addChild(layer);
    // The new scene is not running yet, so these five frames must not use up any of the
    // half-second delay.
    frames(5);
    long built = frameCount();
    director().replaceScene(scene);
    frames(1); // the switch: timers are still paused during this frame's update
    EXPECT_TRUE(everyFrame.empty());
    frames(40);
    ASSERT_FALSE(everyFrame.empty());
    // Frame 1 after the request makes the switch and frame 2 is the first to run the timers. The
    // one-shot needs 30 frames from there, 2 to 31.
    EXPECT_EQ(everyFrame.front() - built, 2);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0] - built, 31);
}

TEST_F(NodeTimers, PauseWhenTheNodeLeavesAndResumeWhenItComesBack) {
    Scene& scene = runSceneWith(Node::create());
    auto node = Node::create();
    scene.addChild(node);
    int runs = 0;
    // An interval of 0.1 s is six frames: three pass before onExit() and three after onEnter(),
    // which makes one run. The 30 frames in between would have given five more had they counted.
    node->schedule(
        "tick", [&](float) { ++runs; }, 0.1f);
    frames(3);
    // While its scene is not running, the timer keeps its place.
    scene.onExit();
    frames(30);
    EXPECT_EQ(runs, 0);
    scene.onEnter();
    frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(NodeTimers, ScheduleUpdateCallsUpdateEveryFrame) {
    struct Ticker : Node {
        void update(float dt) override { total += dt, ++calls; }
        float total = 0;
        int calls = 0;
    };
    auto ticker = std::make_shared<Ticker>();
    // Asked for before the node is in a running scene, so the updates begin only once
    // runSceneWith() has put it there.
    ticker->scheduleUpdate();
    runSceneWith(ticker);
    frames(10);
    EXPECT_EQ(ticker->calls, 10);
    EXPECT_NEAR(ticker->total, 10 * kFrame, 1e-5f);
    ticker->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(ticker->calls, 10);
}

TEST_F(NodeTimers, UnscheduleAllStopsEveryTimerOfTheNode) {
    Scene& scene = runSceneWith(Node::create());
    int runs = 0;
    scene.schedule("a", [&](float) { ++runs; });
    scene.schedule(
        "b", [&](float) { ++runs; }, 0.1f);
    auto other = Node::create();
    scene.addChild(other);
    other->schedule("c", [](float) {});
    // Only the scene's own timers go; the child's timer "c" stays, though the child belongs to
    // that scene. Without this call, 20 frames would give 20 runs of "a" and three of "b".
    scene.unscheduleAllCallbacks();
    frames(20);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(other->isScheduled("c"));
}

} // namespace
