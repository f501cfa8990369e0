// The game as an Android host drives it through HostSession: the folders and language handed
// over first, renderer initialisations, frames on the host's clock, touches in view pixels, the
// back key, background and foreground, and everything a host may get wrong.

#include "HostSession.h"
#include "SceneTree.h"
#include "ScopedEnvironment.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/app/NotificationCenter.h"
#include "engine/app/PlatformDefaults.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A test usually calls start, lets frames pass, taps nodes by name and then looks at scene or at
// the event stream. To see only what one action caused, it takes mark before the action and hands
// that to linesOf or logged. Most helpers go through the engine, so they can be used only once
// rendererInit has succeeded.
class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests of one process share this state, so it is put back before any session is made.
        SharedState::resetToProcessStart();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterised test contains a slash, as in IsIgnoredWithALogLine/Negative,
        // so the path can be one level deeper; create_directories makes the levels between. The
        // process id keeps parallel runs apart.
        dataDir = (fs::path(::testing::TempDir()) / "princess-host-tests" /
                   (std::string(info->name()) + "-" + std::to_string(::getpid())))
                      .string();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        // The game keeps its settings in dataDir, so it goes before the folder does.
        host.reset();
        fs::remove_all(dataDir);
    }

    // configure has to come before rendererInit: the first initialisation that succeeds starts the
    // game, and folders or a language handed over later are ignored.
    HostSession& start(const std::string& language = "en", int width = 768, int height = 1024) {
        host = std::make_unique<HostSession>();
        host->configure({language, PRINCESS_DEFAULT_CONTENT_DIR, dataDir});
        EXPECT_TRUE(host->rendererInit(width, height));
        return *host;
    }

    // Host frames 1/60 s apart, going on from the last one.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += kFrame;
            host->renderFrame(now);
        }
    }
    // Rounded, not cut, so that an inexact product does not lose a frame: 1.1 s is 66 frames, 0.1
    // s is 6.
    void seconds(double s) { frames(int(std::lround(s * 60))); }

    // A design point of the running scene's node, in the view's pixels.
    std::pair<float, float> viewPointOf(const std::string& name) {
        engine::Engine& e = *host->engine();
        engine::Node* node = SceneTree::findByName(SceneTree::shownScene(e.director()), name);
        EXPECT_NE(node, nullptr) << name;
        // The function returns a value, so it cannot use ASSERT_NE; the failure is recorded above
        // and the null node is kept from being used.
        if (!node)
            return {0, 0};
        engine::Rect box = node->worldBoundingBox();
        float x = box.origin.x + box.size.width / 2, y = box.origin.y + box.size.height / 2;
        engine::Size view = host->viewSize();
        // Scales from the 768 x 1024 design to the view and turns y over, as the design counts
        // from the bottom and the view from the top. In a 540 x 960 view the design point (384,
        // 256) becomes x = 384 * 540 / 768 = 270 and y = 960 - 240 = 720.
        return {x * view.width / 768, view.height - y * view.height / 1024};
    }
    // The frame between press and lift lets the game step with the finger down; the one after lets
    // it act on the lift.
    void tap(const std::string& name, int id = 1) {
        auto [x, y] = viewPointOf(name);
        host->touches(HostSession::TouchPhase::Began, {id}, {{x, y}});
        frames(1);
        host->touches(HostSession::TouchPhase::Ended, {id}, {{x, y}});
        frames(1);
    }

    std::string scene() {
        return SceneTree::layerClassName(SceneTree::shownScene(host->engine()->director()));
    }
    // Collects one field of the events of a type, from index since on. Strings come out bare,
    // other values as their JSON text, so a list of arguments reads ["54"].
    std::vector<std::string> linesOf(const std::string& type, const std::string& field,
                                     size_t since = 0) {
        std::vector<std::string> out;
        const auto& events = host->engine()->events().events();
        for (size_t i = since; i < events.size(); ++i)
            if (events[i].type == type)
                out.push_back(events[i].fields[field].kind() == engine::Json::Kind::String
                                  ? events[i].fields[field].asString()
                                  : events[i].fields[field].dump());
        return out;
    }
    // The whole line must match, not a part of it.
    bool logged(const std::string& text, size_t since = 0) {
        auto lines = linesOf("log", "text", since);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // The number of events so far is also the index of the next one, which is what since expects.
    size_t mark() { return host->engine()->events().events().size(); }

    std::string dataDir;
    std::unique_ptr<HostSession> host;
    double now = 1000.0;
};

} // namespace

TEST_F(HostSessionTest, RefusesSurfacesWithoutPixelsAndCallsBeforeTheGameStarts) {
    // Deliberately neither configured nor started, so every call below meets a session without an
    // engine.
    host = std::make_unique<HostSession>();
    for (auto [w, h] : {std::pair{0, 1024}, std::pair{768, -1}, std::pair{-5, -5}})
        EXPECT_FALSE(host->rendererInit(w, h));
    EXPECT_FALSE(host->started());
    // Nothing to tell yet: these are dropped, not a crash.
    EXPECT_EQ(host->renderFrame(1.0), 0);
    host->touches(HostSession::TouchPhase::Began, {1}, {{10, 10}});
    host->backKey();
    host->pause();
    host->resume();
    EXPECT_FALSE(host->started());
}

TEST_F(HostSessionTest, TheHandedOverLanguageAndFoldersAreTheGames) {
    start("zh");
    auto calls = linesOf("java", "args");
    // An assertion that stops the test, since the next line reads the second call.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1], R"(["54"])"); // zh's number, sent before the title exists
    frames(2);
    EXPECT_EQ(scene(), "SplashActivity");
    // Whatever store the platform keeps, it keeps it in the handed-over folder.
    engine::EventStream otherReader;
    // A second store opened on the same folder while the game runs: the value must already have
    // been written there, not just be held in the game's own store.
    EXPECT_EQ(engine::SettingsStore(dataDir, otherReader).getIntegerForKey("First_Install"), 1)
        << "the settings are not kept in the handed-over folder";

    size_t before = mark();
    host->configure({"fr", "/elsewhere", "/nowhere"});
    EXPECT_TRUE(
        logged("host: folders and language handed over after the game started; ignored", before));
}

TEST_F(HostSessionTest, FramesFollowTheHostsClock) {
    start();
    // Uses up the first step, which is one interval whatever the host's time is, so the
    // measurements below start on a running clock.
    frames(2);
    engine::Director& director = host->engine()->director();
    double t0 = director.getTotalTime();
    for (int i = 0; i < 30; ++i) { // 30 Hz for one second
        now += 1.0 / 30;
        host->renderFrame(now);
    }
    EXPECT_NEAR(director.getTotalTime() - t0, 1.0, 1e-6);
    // Total frames count the game's steps, not the calls to renderFrame: 120 calls 1/120 s apart
    // give 60 steps of 2/120 s.
    long f0 = director.getTotalFrames();
    for (int i = 0; i < 120; ++i) { // 120 Hz for one second: every other frame steps
        now += 1.0 / 120;
        host->renderFrame(now);
    }
    EXPECT_EQ(director.getTotalFrames() - f0, 60);
    t0 = director.getTotalTime();
    now += 30; // a stall
    host->renderFrame(now);
    // The 30 s gap counts as one step of the longest length allowed, so the game does not leap
    // ahead.
    EXPECT_NEAR(director.getTotalTime() - t0, FrameClock::kLongestStep, 1e-6);
}

TEST_F(HostSessionTest, TouchesPlayTheGameAndTheBackKeyLeaves) {
    // A surface smaller than the design, and of another shape, so the taps only hit if the session
    // scales each axis.
    start("en", 540, 960);
    frames(2);
    tap("img_Play");
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
    seconds(3.0);
    tap("img_PlayButton");
    seconds(1.1); // the title leaves a second after the press
    EXPECT_EQ(scene(), "LevelScreen");
    // The key is given between frames; the frames after it carry the change of scene.
    host->backKey();
    frames(2);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

// One bad call to touches. The ids and points are separate lists so that a case can give them
// different lengths, and log is the complete line expected.
struct BadTouch {
    const char* name;
    HostSession::TouchPhase phase;
    std::vector<int> ids;
    std::vector<engine::Vec2> points;
    const char* log;
};

// GoogleTest finds this overload through the type's namespace and shows the case's name in its
// messages instead of raw bytes.
void PrintTo(const BadTouch& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added to the plain fixture, so these cases get the same helpers and
// the same setup and teardown.
class HostBadTouchTest : public HostSessionTest, public ::testing::WithParamInterface<BadTouch> {};

TEST_P(HostBadTouchTest, IsIgnoredWithALogLine) {
    start();
    frames(2);
    const BadTouch& c = GetParam();
    // Taken after the start, so the lines logged while launching cannot satisfy the check.
    size_t before = mark();
    host->touches(c.phase, c.ids, c.points);
    frames(2);
    EXPECT_TRUE(logged(c.log, before)) << "expected the log line: " << c.log;
    EXPECT_EQ(scene(), "SplashActivity");
    // The game still takes good touches afterwards.
    tap("img_Play", 7);
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

// Every ordered comparison with NaN is false, so asking only whether x is below 0 or above the
// width would let it through; the NotANumber case covers that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Host, HostBadTouchTest,
    ::testing::Values(BadTouch{"MoveThatNeverBegan",
                               HostSession::TouchPhase::Moved,
                               {4},
                               {{10, 10}},
                               "host: touch 4 moved but never began; ignored"},
                      BadTouch{"EndWithoutStart",
                               HostSession::TouchPhase::Ended,
                               {4},
                               {{10, 10}},
                               "host: touch 4 ended but never began; ignored"},
                      BadTouch{"OutsideTheView",
                               HostSession::TouchPhase::Began,
                               {2},
                               {{769, 10}},
                               "host: touch 2 began outside the 768 x 1024 view; ignored"},
                      BadTouch{"Negative",
                               HostSession::TouchPhase::Began,
                               {2},
                               {{10, -1}},
                               "host: touch 2 began outside the 768 x 1024 view; ignored"},
                      BadTouch{"NotANumber",
                               HostSession::TouchPhase::Began,
                               {2},
                               {{kNaN, 10}},
                               "host: touch 2 began outside the 768 x 1024 view; ignored"},
                      BadTouch{"MismatchedArrays",
                               HostSession::TouchPhase::Began,
                               {1, 2},
                               {{10, 10}},
                               "host: touches began with 2 ids and 1 points; ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fingers are tracked by id: a second begin for a finger already down is refused without
// disturbing the first, and each finger then moves and finishes by itself.
TEST_F(HostSessionTest, SeveralFingersAtOnceAndABeginTwice) {
    start();
    frames(2);
    size_t before = mark();
    host->touches(HostSession::TouchPhase::Began, {1, 2}, {{100, 100}, {200, 200}});
    host->touches(HostSession::TouchPhase::Began, {2}, {{200, 200}});
    EXPECT_TRUE(logged("host: touch 2 began again before it ended; ignored", before));
    host->touches(HostSession::TouchPhase::Moved, {1, 2}, {{110, 100}, {210, 200}});
    host->touches(HostSession::TouchPhase::Ended, {1}, {{110, 100}});
    host->touches(HostSession::TouchPhase::Cancelled, {2}, {{210, 200}});
    size_t after = mark();
    // The cancel above already finished finger 2, so this end has nothing to match and is reported
    // like one that never began.
    host->touches(HostSession::TouchPhase::Ended, {2}, {{210, 200}});
    EXPECT_TRUE(logged("host: touch 2 ended but never began; ignored", after));
}

TEST_F(HostSessionTest, BackgroundPausesTheMusicAndIgnoresInputUntilItComesBack) {
    start();
    frames(2);
    size_t before = mark();
    host->pause();
    host->pause(); // twice: still one pause
    auto ops = linesOf("audio", "op", before);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "pauseMusic"), 1);
    EXPECT_FALSE(host->engine()->director().isAnimating());

    // The node can still be found while paused, so the touch below is a good one in all but its
    // timing.
    auto [x, y] = viewPointOf("img_Play");
    host->touches(HostSession::TouchPhase::Began, {1}, {{x, y}});
    host->touches(HostSession::TouchPhase::Ended, {1}, {{x, y}});
    host->backKey();
    frames(10);
    EXPECT_TRUE(logged("host: touches began in the background; ignored", before));
    EXPECT_TRUE(logged("host: the back key in the background; ignored", before));
    EXPECT_EQ(scene(), "SplashActivity");

    engine::Director& director = host->engine()->director();
    host->resume();
    ops = linesOf("audio", "op", before);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "resumeMusic"), 1);
    EXPECT_TRUE(director.isAnimating());
    // The time in the background is not played: the first frame back steps one interval.
    double t0 = director.getTotalTime();
    // Ten minutes away. Without a fresh start of the clock this step would be clamped to the
    // longest step rather than be one interval.
    now += 600;
    host->renderFrame(now);
    EXPECT_NEAR(director.getTotalTime() - t0, kFrame, 1e-6);
    tap("img_Play");
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

TEST_F(HostSessionTest, ALaterRendererInitialisationKeepsTheGame) {
    start();
    frames(2);
    tap("img_Play");
    seconds(0.5);
    ASSERT_EQ(scene(), "WelCome_Scene");
    int comeBack = 0;
    host->engine()->notifications().addObserver(this, "event_come_to_foreground",
                                                [&] { ++comeBack; });
    size_t before = mark();
    // The same size again is taken as a lost context, so the game is told once that it came back
    // to the foreground and otherwise goes on where it was.
    EXPECT_TRUE(host->rendererInit(768, 1024));
    EXPECT_EQ(comeBack, 1);
    frames(2);
    EXPECT_EQ(scene(), "WelCome_Scene");
    EXPECT_TRUE(linesOf("java", "method", before).empty()); // nothing launched again
}

namespace {

// The log lines written while no engine exists yet (so none reaches an event stream).
class StderrLines {
public:
    // The variable is set to 0 before the capture begins, because members are initialised before
    // the constructor's body runs.
    StderrLines() : loud_("PRINCESS_QUIET", "0") { ::testing::internal::CaptureStderr(); }
    // Ends the capture if take was not called. GoogleTest allows one capture of stderr at a time,
    // so one left open would break the next.
    ~StderrLines() {
        if (!taken_)
            ::testing::internal::GetCapturedStderr();
    }
    // Ends the capture and returns its text, so it may be called once for each object.
    std::string take() {
        taken_ = true;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    ScopedEnvironment loud_;
    bool taken_ = false;
};

struct HugeSurface {
    const char* name;
    int width, height;
};

void PrintTo(const HugeSurface& c, std::ostream* os) {
    *os << c.name;
}

class HostHugeSurfaceTest : public HostSessionTest,
                            public ::testing::WithParamInterface<HugeSurface> {};

} // namespace

// The refusal is checked twice: before the game exists, when the line can only be read from
// stderr, and while it plays, when the line reaches the event stream.
TEST_P(HostHugeSurfaceTest, IsRefusedAndTheGameWaitsForAGoodOne) {
    const HugeSurface& c = GetParam();
    host = std::make_unique<HostSession>();
    host->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dataDir});
    {
        // The braces end the capture before the good initialisation below, whose output is not
        // examined.
        StderrLines lines;
        EXPECT_FALSE(host->rendererInit(c.width, c.height));
        const std::string said = lines.take();
        EXPECT_NE(said.find("host: renderer initialisation with a " + std::to_string(c.width) +
                            " x " + std::to_string(c.height) +
                            " surface refused: more than 16384 pixels a side"),
                  std::string::npos)
            << said;
    }
    EXPECT_FALSE(host->started());
    EXPECT_EQ(host->engine(), nullptr);
    // The same session, still configured, is used again: a refusal must leave it able to start.
    EXPECT_TRUE(host->rendererInit(768, 1024));
    EXPECT_TRUE(host->started());
    // Once playing, a surface that large is refused the same way and the view stays.
    size_t before = mark();
    EXPECT_FALSE(host->rendererInit(c.width, c.height));
    EXPECT_EQ(host->viewSize(), engine::Size(768, 1024));
    EXPECT_EQ(linesOf("log", "text", before).size(), 1u);
}

// The limit is 16384 a side, so 16385 is tried on each side alone. The larger cases also strain
// arithmetic on the area: 40000 x 40000 is 1.6 billion pixels, which fits a 32-bit int, but at
// four bytes a pixel it does not.
INSTANTIATE_TEST_SUITE_P(Host, HostHugeSurfaceTest,
                         ::testing::Values(HugeSurface{"IntMax", 2147483647, 2147483647},
                                           HugeSurface{"FortyThousand", 40000, 40000},
                                           HugeSurface{"OneTooWide", 16385, 1024},
                                           HugeSurface{"OneTooTall", 768, 16385}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSessionTest, NoRendererMeansAnInertGameUntilAGoodInitialisation) {
    host = std::make_unique<HostSession>();
    host->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, dataDir});
    bool canDraw = false;
    // The flag is captured by reference, so the one maker fails at first and works once canDraw is
    // set, without being handed over again.
    host->useRendererMaker([&canDraw](int width, int height) -> std::unique_ptr<engine::Renderer> {
        return canDraw ? engine::PlatformDefaults::makeRenderer(width, height) : nullptr;
    });
    {
        StderrLines lines;
        EXPECT_FALSE(host->rendererInit(768, 1024));
        const std::string said = lines.take();
        EXPECT_NE(said.find("host: nothing can draw on a 768 x 1024 surface"), std::string::npos)
            << said;
    }
    EXPECT_FALSE(host->started());
    // Everything else waits for the game, quietly dropped.
    EXPECT_EQ(host->renderFrame(1.0), 0);
    host->touches(HostSession::TouchPhase::Began, {1}, {{10, 10}});
    host->backKey();
    host->pause();
    host->resume();
    // Returns true even though there is no game to act on the call.
    EXPECT_TRUE(host->nativeMethod("ScaleMyView", "89"));
    EXPECT_FALSE(host->started());

    canDraw = true;
    EXPECT_TRUE(host->rendererInit(768, 1024));
    EXPECT_TRUE(host->started());
    frames(2);
    tap("img_Play");
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

TEST_F(HostSessionTest, AStormOfPointersIsCutToTheFirst64) {
    start();
    frames(2);
    const size_t n = 100000;
    std::vector<int> ids(n);
    std::vector<engine::Vec2> points(n);
    for (size_t i = 0; i < n; ++i) {
        // Ids run from 1000 to 100999, all different, so none is refused as a second begin.
        ids[i] = int(1000 + i);
        // x stays within 5 to 704 and y within 5 to 904, inside the 768 x 1024 view, so the count
        // alone decides which pointers are dropped: 100000 - 64 = 99936.
        points[i] = engine::Vec2(float(5 + i % 700), float(5 + i % 900));
    }
    size_t before = mark();
    host->touches(HostSession::TouchPhase::Began, ids, points);
    EXPECT_EQ(host->fingersDown(), HostSession::kMostPointers);
    EXPECT_TRUE(logged("host: touches began with 100000 pointers; the 99936 after the first 64 "
                       "dropped",
                       before));
    EXPECT_EQ(linesOf("log", "text", before).size(), 1u) << "one line for the whole storm";
    frames(1);
    host->touches(HostSession::TouchPhase::Moved, ids, points);
    // The same lists in the same order, so the first 64 are exactly the fingers that are down, and
    // all of them lift.
    host->touches(HostSession::TouchPhase::Ended, ids, points);
    EXPECT_EQ(host->fingersDown(), 0u);
    frames(1);
    tap("img_Play");
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

TEST_F(HostSessionTest, AFingerLiftedOffTheViewStillLifts) {
    start();
    frames(2);
    auto [x, y] = viewPointOf("img_Play");
    host->touches(HostSession::TouchPhase::Began, {1}, {{x, y}});
    frames(1);
    size_t before = mark();
    // x is 40 pixels left of the view. The end cannot be ignored like a begin out there, or the
    // finger would stay down and its next begin would be refused.
    host->touches(HostSession::TouchPhase::Ended, {1}, {{-40, y}});
    EXPECT_TRUE(
        logged("host: touch 1 ended outside the 768 x 1024 view; cancelled where it was", before));
    EXPECT_EQ(host->fingersDown(), 0u);
    // Five times as long as a good tap on this button is given to change the scene, so a late
    // press would show.
    seconds(0.5);
    EXPECT_EQ(scene(), "SplashActivity") << "a cancelled touch presses nothing";
    // The same finger touches again.
    tap("img_Play", 1);
    seconds(0.1);
    EXPECT_EQ(scene(), "WelCome_Scene");
}

TEST_F(HostSessionTest, ANewSizeMidSceneResizesTheViewAndTheNextTouchLandsInIt) {
    start();
    frames(2);
    tap("img_Play");
    seconds(3.0);
    ASSERT_EQ(scene(), "WelCome_Scene");
    int comeBack = 0;
    host->engine()->notifications().addObserver(this, "event_come_to_foreground",
                                                [&] { ++comeBack; });
    size_t before = mark();
    EXPECT_TRUE(host->rendererInit(540, 960));
    EXPECT_EQ(comeBack, 0) << "a rotation is not a lost context";
    EXPECT_TRUE(logged("host: the surface is now 540 x 960 (was 768 x 1024)", before));
    // The frame size follows the surface while the window size stays the design's, so the scene
    // keeps its own coordinates and only the mapping to pixels changes.
    EXPECT_EQ(host->engine()->director().getFrameSize(), engine::Size(540, 960));
    EXPECT_EQ(host->engine()->director().getWinSize(), engine::Size(768, 1024));
    // The play button in the new surface's pixels, worked out here rather than by the session.
    engine::Node* button =
        SceneTree::findByName(SceneTree::shownScene(host->engine()->director()), "img_PlayButton");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 c = button->worldBoundingBox().center();
    // A centre at (384, 512) would be touched at (270, 480). With the old 768 x 1024 mapping the
    // session would place this touch somewhere else in the design.
    const engine::Vec2 p(c.x * 540 / 768, 960 - c.y * 960 / 1024);
    host->touches(HostSession::TouchPhase::Began, {1}, {p});
    frames(1);
    host->touches(HostSession::TouchPhase::Ended, {1}, {p});
    seconds(1.1);
    EXPECT_EQ(scene(), "LevelScreen");
    // The observer holds a reference to the local comeBack, so it is removed before that variable
    // goes out of scope.
    host->engine()->notifications().removeAllObservers(this);
}
