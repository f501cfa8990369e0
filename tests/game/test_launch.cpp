// The launch as the Java side, the disk and the player see it: its fixed order of calls, the
// design space and device table, the first-install seeding and the language hand-over.

#include "GameTest.h"

#include "NativeEntry.h"
#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <string>
#include <vector>

namespace {

// One line per boundary event, in order, for the kinds of event the launch is made of. Only the
// screen-size log line belongs to the launch; other log lines (skipped Java calls, missing art)
// are the engine's business.
std::vector<std::string> launchTimeline(const std::vector<engine::Event>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        const engine::Json& f = e.fields;
        if (e.type == "java") {
            // A Java call becomes one line with its arguments joined by commas, so call_multilang
            // with the argument 10 reads "java call_multilang(10)".
            std::string line = "java " + f["method"].asString() + "(";
            for (size_t i = 0; i < f["args"].size(); ++i)
                line += (i ? "," : "") + f["args"][i].asString();
            out.push_back(line + ")");
        } else if (e.type == "settings") {
            // An operation other than flush is written as a set. The value goes through the JSON
            // dump, so a bool reads true or false and a scale of 1 reads 1, without decimals.
            if (f["op"].asString() == "flush")
                out.push_back("flush");
            else
                out.push_back("set " + f["key"].asString() + "=" + f["value"].dump());
        } else if (e.type == "audio") {
            std::string line = "audio " + f["op"].asString();
            if (f.has("file"))
                line += " " + f["file"].asString() + (f["loop"].asBool() ? " loop" : "");
            // std::to_string prints six decimals, so 0.2 becomes "0.200000" and the first three
            // characters leave "0.2".
            if (f.has("volume"))
                line += " " + std::to_string(f["volume"].asNumber()).substr(0, 3);
            out.push_back(line);
        } else if (e.type == "log" && f["text"].asString().rfind("SCREEN SIZE", 0) == 0) {
            // rfind with start position 0 can match only at the beginning of the text, so it works
            // as a prefix test.
            out.push_back("log " + f["text"].asString());
        } else if (e.type == "scene") {
            out.push_back("scene " + f["scene"].asString());
        }
    }
    return out;
}

// The id is taken from PRINCESS_ANALYTICS_ID instead of being written out, so the expected
// timeline follows the constant.
std::string trackerCall() {
    return std::string("java setTrackerWithTrackingId(") + PRINCESS_ANALYTICS_ID + ")";
}

SimOptions onFrame(int width, int height) {
    SimOptions options;
    options.frameWidth = width;
    options.frameHeight = height;
    return options;
}

SimOptions onDeviceLanguage(const std::string& code) {
    SimOptions options;
    options.language = code;
    return options;
}

// The banner squeeze as the bridge has always rounded it (see demoClass).
float squeezeFor(float pixels) {
    // The tests compare scales with EXPECT_EQ, so the steps must match the bridge bit for bit: 50
    // gives 0.5f, the sum 0.51 is formed in double and then narrowed to float.
    return static_cast<float>(double(pixels / 100.0f) + 0.01);
}

// Writes the three keys that differ from a fresh install once the spa is done. First_Install and
// Spa_Lock keep the 1 that the first launch seeded.
void finishSpaAsTheSpaWould(engine::SettingsStore& settings) {
    settings.setIntegerForKey(Makeup_Lock, 1);
    settings.flush();
    settings.setIntegerForKey(Dressup_Lock, 1);
    settings.flush();
    settings.setBoolForKey(Keys::ENTRY, true);
    settings.flush();
}

} // namespace

using LaunchTest = GameTest;

TEST_F(LaunchTest, FreshInstallRunsEveryStepInOrderThenShowsTheSplash) {
    launch();
    sim().frames(1);

    // The whole list is compared, so an extra, missing or swapped event fails the test. The second
    // call_multilang carries 13, the number the language table further down expects for "en".
    // Every set has its own flush directly after it, and First_Install is stored before the lock
    // keys.
    const std::vector<std::string> expected = {
        "audio musicVolume 0.2",
        "java call_multilang(10)",
        "java call_multilang(13)",
        trackerCall(),
        "set Scale_Ratio=1",
        "flush",
        "set Ad_Gravity_Bottom=true",
        "flush",
        "log SCREEN SIZE :: 768.000000 1024.000000",
        "audio playMusic LEVEL SCREEN.mp3 loop",
        "audio musicVolume 0.2",
        "set First_Install=1",
        "flush",
        "set Spa_Lock=1",
        "flush",
        "set Dressup_Lock=0",
        "flush",
        "set Makeup_Lock=0",
        "flush",
        "set ENTRY=false",
        "flush",
        "java hideMore()",
        "scene SplashActivity",
    };
    EXPECT_EQ(launchTimeline(sim().events()), expected);
}

TEST_F(LaunchTest, LeavesTheDesignSpaceAndTheDirectorSettled) {
    // The frame differs from the 768 by 1024 design space here, so the checks can tell the two
    // sizes apart. The log line must carry the frame size, not the design size.
    launch(onFrame(1080, 1920));
    sim().frames(1);

    engine::Director& director = sim().engine().director();
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.getWinSize(), engine::Size(768, 1024));
    EXPECT_EQ(director.getFrameSize(), engine::Size(1080, 1920));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FALSE(director.isDepthTest());
    EXPECT_TRUE(logged("SCREEN SIZE :: 1080.000000 1920.000000"));
    EXPECT_EQ(sim().sceneName(), "SplashActivity");
}

// A frame size in pixels and the value ScaleingRatio must have after a launch on it.
struct DeviceCase {
    int width, height;
    float ratio;
};

TEST_F(LaunchTest, DeviceTableChoosesTheSqueezeByExactFrameSize) {
    // The near misses matter most: 1080x1776 gives 0.82, but one pixel more gives 0.85. The match
    // also depends on orientation, since 600x1024 gives 0.82 and 1024x600 gives 0.85.
    const DeviceCase cases[] = {
        {600, 1024, 0.82f}, {540, 960, 0.8f},    {1080, 1776, 0.82f}, {1080, 1920, 0.8f},
        {720, 1280, 0.8f},  {800, 1280, 0.85f},  {768, 1024, 0.85f},  {1024, 600, 0.85f},
        {960, 540, 0.85f},  {1080, 1777, 0.85f}, {1536, 2048, 0.85f},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Each row launches again in the same process, so a ratio left by the row before has to be
        // overwritten: 720x1280 leaves 0.8 and 800x1280 must then read 0.85.
        launch(onFrame(c.width, c.height));
        EXPECT_EQ(ScaleingRatio, c.ratio);
        // The dumped value has passed through a JSON number, so it is narrowed to float and
        // compared with a tolerance, while the global itself must match exactly.
        EXPECT_FLOAT_EQ(float(sim().dump()["globals"]["ScaleingRatio"].asNumber()), c.ratio);
        // Whatever the screen, the game lays itself out in the same design space.
        EXPECT_EQ(sim().engine().director().getWinSize(), engine::Size(768, 1024));
    }
}

TEST_F(LaunchTest, FreshInstallSeedsTheLevelKeys) {
    launch();
    engine::SettingsStore& settings = sim().engine().settings();
    EXPECT_EQ(settings.getIntegerForKey(First_Install), 1);
    EXPECT_EQ(settings.getIntegerForKey(Spa_Lock), 1);
    EXPECT_EQ(settings.getIntegerForKey(Makeup_Lock), 0);
    EXPECT_EQ(settings.getIntegerForKey(Dressup_Lock), 0);
    EXPECT_FALSE(settings.getBoolForKey(Keys::ENTRY));
}

TEST_F(LaunchTest, LaterLaunchKeepsAFinishedSpaAndOnlyRewritesTheScreenKeys) {
    launch();
    // The finished state is written between the two launches. If the seeding ran again,
    // Makeup_Lock and Dressup_Lock would go back to 0 and ENTRY to false.
    finishSpaAsTheSpaWould(sim().engine().settings());

    launch();
    const std::vector<std::string> writes = {"set Scale_Ratio=1", "flush",
                                             "set Ad_Gravity_Bottom=true", "flush"};
    // No mark is passed, yet neither the first launch's writes nor the spa's are expected, so the
    // event list has to start afresh with the second launch.
    EXPECT_EQ(settingsLines(), writes);
    engine::SettingsStore& settings = sim().engine().settings();
    EXPECT_EQ(settings.getIntegerForKey(First_Install), 1);
    EXPECT_EQ(settings.getIntegerForKey(Spa_Lock), 1);
    EXPECT_EQ(settings.getIntegerForKey(Makeup_Lock), 1);
    EXPECT_EQ(settings.getIntegerForKey(Dressup_Lock), 1);
    EXPECT_TRUE(settings.getBoolForKey(Keys::ENTRY));
}

TEST_F(LaunchTest, ScaleRatioReadsOneAfterEveryLaunch) {
    launch();
    EXPECT_EQ(sim().engine().settings().getFloatForKey(Keys::Scale_Ratio), 1.0f);

    // A banner squeezes the scene and remembers the scale; the next launch forgets it.
    sim().frames(1);
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    sim().wait(1.0);
    // A report of 89 stores a scale near 0.91. This check makes sure there is an old value to
    // forget, otherwise the reading of 1 after the next launch would prove nothing.
    EXPECT_NE(sim().engine().settings().getFloatForKey(Keys::Scale_Ratio), 1.0f);

    launch();
    EXPECT_EQ(sim().engine().settings().getFloatForKey(Keys::Scale_Ratio), 1.0f);
    EXPECT_TRUE(sim().engine().settings().getBoolForKey(Keys::Ad_Gravity_Bottom));
}

TEST_F(LaunchTest, EveryLaunchStartsFromTheProcessStartValues) {
    launch();
    sim().frames(1);
    ASSERT_TRUE(sim().java("ScaleMyView", "50"));
    // The bridge adds one to the reported number, so 50 is kept as 51. That moves the global away
    // from its start value of 100 before the second launch.
    EXPECT_EQ(ScalePixels, 51.0f);

    launch();
    // The globals outlive a launch within the process, so the second launch has to reset them
    // itself. Without that, ScalePixels would still read 51 here.
    const engine::Json globals = sim().dump()["globals"];
    EXPECT_EQ(globals["ScalePixels"].asNumber(), 100.0);
    EXPECT_TRUE(globals["sound_var"].asBool());
    EXPECT_EQ(globals["music"].asInt(), 1);
    EXPECT_EQ(globals["Which_Page"].asInt(), 1);
    EXPECT_EQ(globals["Which_PageDuplicate"].asInt(), 1);
    EXPECT_TRUE(globals["isFromMainScreen"].asBool());
}

// The device code is what the platform reports. savedChoice and savedIndex are stored under
// IsLocalAppLanguage and MyMultiLanguageID before the launch.
struct LanguageCase {
    const char* device;
    bool savedChoice;
    int savedIndex;
    int sent; // the number handed over in the second call, and LanguageID until the title
};

TEST_F(LaunchTest, HandsOverThePlatformLanguageNumberOrTheSavedChoice) {
    // An unknown or empty code falls back to 13, the same as "en", while "ad" really maps to 0. A
    // saved choice wins over the device: "zh" with index 4 sends 4 and not 54, and a saved index
    // of 0 is sent as 0, not taken as unset.
    const LanguageCase cases[] = {
        {"zh", false, 0, 54}, {"en", false, 0, 13}, {"xx", false, 0, 13}, {"ad", false, 0, 0},
        {"fr", false, 0, 19}, {"", false, 0, 13},   {"zh", true, 4, 4},   {"en", true, 0, 0},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string("device '") + c.device + "'" + (c.savedChoice ? " saved" : ""));
        // start() brings up the engine without launching, which leaves room to store the saved
        // choice before the launch reads it.
        Simulator& s = start(onDeviceLanguage(c.device));
        engine::SettingsStore& settings = s.engine().settings();
        settings.setBoolForKey(Keys::IsLocalAppLanguage, c.savedChoice);
        settings.flush();
        settings.setIntegerForKey(Keys::MyMultiLanguageID, c.savedIndex);
        settings.flush();
        const size_t before = mark();
        s.launch();

        std::vector<std::string> languages;
        for (const auto& e : eventsOfType("java", before))
            if (e.fields["method"].asString() == "call_multilang")
                languages.push_back(e.fields["args"][0].asString());
        // The first call carries 10 in every row. Only the second one depends on the language.
        const std::vector<std::string> expected = {"10", std::to_string(c.sent)};
        EXPECT_EQ(languages, expected);
        EXPECT_EQ(LanguageID, c.sent);
    }
}

TEST_F(LaunchTest, RecreatedSurfaceReloadsWithoutRestartingTheGame) {
    launch();
    sim().frames(2);
    // The pointer is kept to compare identity at the end: the same scene object must still be
    // running, not a new splash.
    engine::Scene* splash = sim().engine().director().getRunningScene();
    ASSERT_NE(splash, nullptr);
    const size_t before = mark();

    // The launch has already set up a view, so this second call takes the path for a recreated
    // surface. The absence of Java, settings and audio events below shows that the launch steps
    // were not repeated.
    NativeEntry::rendererInit(768, 1024);
    sim().frames(2);

    EXPECT_TRUE(logged("GL context recreated: event_come_to_foreground", before));
    EXPECT_TRUE(javaMethods(before).empty());
    EXPECT_TRUE(settingsLines(before).empty());
    EXPECT_TRUE(audioLines(before).empty());
    EXPECT_FALSE(logged("SCREEN SIZE", before));
    EXPECT_EQ(sim().engine().director().getRunningScene(), splash);
}

TEST_F(LaunchTest, BackgroundStopsAnimationAndPausesMusicForegroundRestartsBoth) {
    launch();
    sim().frames(2);
    engine::Scene* scene = sim().engine().director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(sim().java("ScaleMyView", "49")); // a 0.5 s squeeze is under way
    // Three frames are about 0.05 s of the 0.5 s squeeze, so the scene is caught partly squeezed.
    sim().frames(3);
    const float squeezedSoFar = scene->getScaleY();
    ASSERT_LT(squeezedSoFar, 1.0f);

    size_t before = mark();
    sim().background();
    // Two seconds are far longer than the rest of the squeeze. An action that kept ticking would
    // have finished and changed the scale.
    sim().wait(2.0);
    EXPECT_EQ(audioLines(before), std::vector<std::string>{"pauseMusic"});
    EXPECT_FALSE(sim().engine().director().isAnimating());
    EXPECT_EQ(scene->getScaleY(), squeezedSoFar) << "actions ran in the background";
    // The action must be held and not dropped, because the foreground has to finish it.
    EXPECT_EQ(scene->numberOfRunningActions(), 1u);
    EXPECT_TRUE(settingsLines(before).empty()) << "nothing is saved on the way out";

    before = mark();
    sim().foreground();
    sim().wait(1.0);
    EXPECT_EQ(audioLines(before), std::vector<std::string>{"resumeMusic"});
    EXPECT_TRUE(sim().engine().director().isAnimating());
    // The report of 49 is kept as 50, so the resumed squeeze ends near 0.51.
    EXPECT_EQ(scene->getScaleY(), squeezeFor(50.0f));
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
}
