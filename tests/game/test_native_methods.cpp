// What the Java side's native methods do: the banner squeeze of the running scene, the share
// callback and the ad notifications.

#include "GameTest.h"

#include "NativeEntry.h"
#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The squeeze keeps the bridge's historical rounding: the share is divided in single precision,
// the margin added in double precision and the sum rounded back to single precision.
float squeezeFor(float pixels) {
    // 90 pixels give 0.91 and 1 pixel gives 0.02. The tests compare scales with EXPECT_EQ, so
    // doing the whole sum in one precision could change the last bit and fail them.
    return static_cast<float>(double(pixels / 100.0f) + 0.01);
}

class NativeMethodsTest : public GameTest {
protected:
    // Launches and lets the splash become the running scene.
    engine::Scene& launchToSplash() {
        launch();
        // Straight after the launch the director has no running scene yet, so frames must pass
        // before the scene is fetched.
        sim().frames(2);
        engine::Scene* scene = sim().engine().director().getRunningScene();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    // Keeps only the "set" events of the scale key, in order, so flushes and writes to other keys
    // do not count. An expected float widens to double without loss, which lets callers compare
    // exactly.
    std::vector<double> scaleRatioWrites(size_t since) const {
        std::vector<double> out;
        for (const auto& e : eventsOfType("settings", since))
            if (e.fields["op"].asString() == "set" &&
                e.fields["key"].asString() == Keys::Scale_Ratio)
                out.push_back(e.fields["value"].asNumber());
        return out;
    }

    // Counts whole-line matches only; a line that merely contains the text adds nothing.
    int countLogged(const std::string& line, size_t since) const {
        int n = 0;
        for (const auto& l : logLines(since))
            n += l == line;
        return n;
    }
};

} // namespace

struct PercentCase {
    const char* text;
    int value;
};

// Leading white space and one sign are skipped, then digits are read up to the first other
// character, so "4 2" gives 4. A sign must touch its digits: "- 5" gives 0. There is no limit to 0
// to 100 at this stage, since -5 stays -5.
TEST(ParsePercent, ReadsALeadingDecimalIntegerAndSaturatesOutOfRange) {
    // The pairs around 2147483647 and -2147483648 sit on both sides of the int limits, so the last
    // fitting value and the first saturated one are both covered.
    const PercentCase cases[] = {
        {"89", 89},
        {"", 0},
        {"abc", 0},
        {"-5", -5},
        {"12abc", 12},
        {" 42", 42},
        {"\t\n 7", 7},
        {"+7", 7},
        {"+", 0},
        {"-", 0},
        {"- 5", 0},
        {"4 2", 4},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const PercentCase& c : cases)
        EXPECT_EQ(NativeEntry::parsePercent(c.text), c.value) << "text '" << c.text << "'";
}

TEST_F(NativeMethodsTest, BannerReportSqueezesTheRunningSceneTowardsItsTopInHalfASecond) {
    engine::Scene& scene = launchToSplash();
    const size_t before = mark();

    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    // The stored height is the reported number plus one: 89 becomes 90, which squeezes to 0.90 +
    // 0.01 = 0.91.
    EXPECT_EQ(ScalePixels, 90.0f);
    const float s = squeezeFor(90.0f);
    EXPECT_NEAR(s, 0.91, 1e-6);
    // The anchor has already moved before a frame has passed; only the scale is animated.
    EXPECT_EQ(scene.getAnchorPoint(), engine::Vec2(0.5f, 1.0f));

    // Half way the scene is between its full height and the squeeze.
    sim().frames(15);
    EXPECT_LT(scene.getScaleY(), 1.0f);
    EXPECT_GT(scene.getScaleY(), s);
    // 15 + 16 = 31 frames, one more than the 30 of half a second, so the action has ended and the
    // scale can be compared exactly.
    sim().frames(16);
    EXPECT_EQ(scene.getScaleY(), s);
    EXPECT_EQ(scene.getScaleX(), 1.0f);
    EXPECT_EQ(scene.numberOfRunningActions(), 0u);

    // Anchored at the top centre: the top edge stays, the bottom edge rises.
    const engine::Vec2 top = scene.convertToWorldSpace({384, 1024});
    // With s = 0.91 the bottom edge ends about 92 units up, 1024 * 0.09.
    const engine::Vec2 bottom = scene.convertToWorldSpace({384, 0});
    EXPECT_NEAR(top.y, 1024, 1e-3);
    EXPECT_NEAR(bottom.y, 1024 * (1 - s), 1e-3);

    // One report makes one write of the ratio followed by one flush, although the scale changes
    // over many frames.
    EXPECT_EQ(scaleRatioWrites(before), std::vector<double>{s});
    EXPECT_EQ(settingsLines(before).size(), 2u);
    EXPECT_EQ(settingsLines(before).back(), "flush");
    EXPECT_EQ(sim().engine().settings().getFloatForKey(Keys::Scale_Ratio), s);
    const std::vector<std::string> logs = {"Scale : 0.910000", "Scale : 0.910000", "89 View Scale"};
    EXPECT_EQ(logLines(before), logs);
}

TEST_F(NativeMethodsTest, SameReportAfterTheSqueezeDoesNothing) {
    engine::Scene& scene = launchToSplash();
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    // Lets the first squeeze finish, so that an action counted below could only come from the
    // second report.
    sim().wait(1.0);

    const size_t before = mark();
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    sim().frames(2);
    EXPECT_EQ(scene.numberOfRunningActions(), 0u);
    EXPECT_TRUE(settingsLines(before).empty());
    // The repeated report logs one "Scale" line instead of two, and its closing line still
    // appears.
    const std::vector<std::string> logs = {"Scale : 0.910000", "89 View Scale"};
    EXPECT_EQ(logLines(before), logs);
}

// The number read from the text is n, and pixels is the height stored for it, n + 1.
struct BadTextCase {
    const char* text;
    int n;
    float pixels;
};

TEST_F(NativeMethodsTest, TextThatIsNoPlainNumberSqueezesByItsLeadingNumberOrNothing) {
    const BadTextCase cases[] = {
        {"", 0, 1.0f}, {"abc", 0, 1.0f}, {"12abc", 12, 13.0f}, {" 42", 42, 43.0f}, {"+7", 7, 8.0f},
    };
    for (const BadTextCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        // Each case launches again and takes the new scene. The first two texts both read as 0,
        // and a repeat of the same report on a squeezed scene would write nothing, while every
        // case here expects one write.
        engine::Scene& scene = launchToSplash();
        const size_t before = mark();

        ASSERT_TRUE(sim().java("ScaleMyView", c.text));
        EXPECT_EQ(ScalePixels, c.pixels);
        sim().wait(1.0);
        EXPECT_EQ(scene.getScaleY(), squeezeFor(c.pixels));
        EXPECT_EQ(scene.getScaleX(), 1.0f);
        EXPECT_EQ(scaleRatioWrites(before), std::vector<double>{squeezeFor(c.pixels)});
        // The log shows the number that was read and not the text, so "12abc" is logged as "12
        // View Scale".
        EXPECT_EQ(countLogged(std::to_string(c.n) + " View Scale", before), 1);
    }
}

// The value left after clamping is n; the warning names the value before it.
struct OutOfRangeCase {
    const char* text;
    const char* warning;
    int n;
};

// A percentage outside 0 to 100 once squeezed the scene to a mirror image or blew it up to
// thousands of screens, whose next draw or share took gigabytes.
TEST_F(NativeMethodsTest, ReportOutsideZeroToHundredIsClampedWithALogLine) {
    // The last text passes through two limits: parsing saturates it to 2147483647, which is the
    // number the warning shows, and clamping then makes it 100.
    const OutOfRangeCase cases[] = {
        {"-5", "ScaleMyView: -5 is not a percentage, using 0", 0},
        {"101", "ScaleMyView: 101 is not a percentage, using 100", 100},
        {"100000", "ScaleMyView: 100000 is not a percentage, using 100", 100},
        {"958240", "ScaleMyView: 958240 is not a percentage, using 100", 100},
        {"-2147483648", "ScaleMyView: -2147483648 is not a percentage, using 0", 0},
        {"99999999999999999999", "ScaleMyView: 2147483647 is not a percentage, using 100", 100},
    };
    for (const OutOfRangeCase& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Scene& scene = launchToSplash();
        const size_t before = mark();
        ASSERT_TRUE(sim().java("ScaleMyView", c.text));
        // Clamping comes before the one is added, so the stored height runs from 1 to 101. The
        // largest scale is therefore 1.01 + 0.01 = 1.02, slightly over full height.
        EXPECT_EQ(ScalePixels, float(c.n + 1));
        sim().wait(1.0);
        EXPECT_EQ(scene.getScaleY(), squeezeFor(float(c.n + 1)));
        EXPECT_EQ(countLogged(c.warning, before), 1);
        EXPECT_EQ(countLogged(std::to_string(c.n) + " View Scale", before), 1);
        // The squeezed scene still draws and shares at the cost of one screen.
        const std::string shot = dataDir_ + "/clamped.png";
        EXPECT_TRUE(sim().screenshot(shot));
    }
    // Inside the range nothing is said.
    launchToSplash();
    // Both ends of the range, 0 and 100, count as valid and must pass without a warning.
    const size_t before = mark();
    for (const char* text : {"0", "100", "89"})
        ASSERT_TRUE(sim().java("ScaleMyView", text));
    for (const auto& line : logLines(before))
        EXPECT_EQ(line.find("not a percentage"), std::string::npos) << line;
}

// Checks the result against a plain number and not through squeezeFor: the text reads as 0, the
// stored height is 1, and 0.01 + 0.01 = 0.02.
TEST_F(NativeMethodsTest, NonNumericReportSqueezesToTwoHundredths) {
    engine::Scene& scene = launchToSplash();
    ASSERT_TRUE(sim().java("ScaleMyView", "abc"));
    sim().wait(1.0);
    EXPECT_NEAR(scene.getScaleY(), 0.02, 1e-6);
}

TEST_F(NativeMethodsTest, BannerAtTheTopSqueezesTowardsTheBottom) {
    engine::Scene& scene = launchToSplash();
    engine::SettingsStore& settings = sim().engine().settings();
    // Changed after the splash is already running, yet it steers the next report, so the side is
    // not fixed at launch.
    settings.setBoolForKey(Keys::Ad_Gravity_Bottom, false);
    settings.flush();
    const size_t before = mark();

    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    sim().wait(1.0);

    // This side works with a negative ratio and drops the sign at the end: -0.90 - 0.01 = -0.91,
    // then 0.91. The steps are repeated here because the scale is compared exactly.
    const float s = static_cast<float>(std::fabs(double(-(90.0f / 100.0f)) - 0.01));
    EXPECT_NEAR(s, 0.91, 1e-6);
    EXPECT_EQ(scene.getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(scene.getScaleY(), s);
    // Anchored at the bottom centre, the lower edge stays at 0 and the top edge sinks to about
    // 932, 1024 * 0.91.
    EXPECT_NEAR(scene.convertToWorldSpace({384, 0}).y, 0, 1e-3);
    EXPECT_NEAR(scene.convertToWorldSpace({384, 1024}).y, 1024 * s, 1e-3);
    // The first line belongs to this side only and shows the stored height, 90, where the others
    // show the ratio.
    const std::vector<std::string> logs = {"Scale :e 90.000000", "Scale : 0.910000",
                                           "Scale : 0.910000", "89 View Scale"};
    EXPECT_EQ(logLines(before), logs);
}

TEST_F(NativeMethodsTest, ReportBeforeAnySceneRunsOnlyRemembersTheHeight) {
    start();
    // Before the launch there is no game to tell, as on a device.
    const float startPixels = ScalePixels;
    // The call itself succeeds even though its report is ignored; the log line and the unchanged
    // height show that it had no effect.
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    EXPECT_TRUE(logged("ScaleMyView ignored: the game has not started"));
    EXPECT_EQ(ScalePixels, startPixels);
    // Launched, the splash runs from the next frame on.
    sim().launch();
    ASSERT_EQ(sim().engine().director().getRunningScene(), nullptr);
    const size_t before = mark();
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    // With the game launched but no scene to squeeze, the height is kept while no ratio is written
    // to the settings.
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_TRUE(settingsLines(before).empty());
    EXPECT_TRUE(logged("89 View Scale", before));
}

TEST_F(NativeMethodsTest, SqueezeBelongsToTheSceneThatWasRunning) {
    launchToSplash();
    ASSERT_TRUE(sim().java("ScaleMyView", "89"));
    sim().wait(1.0);
    tapNode("img_Play");
    ASSERT_TRUE(waitForScene("WelCome_Scene"));
    // The scale sits on the scene node, so the scene that replaces the splash starts at its full
    // height.
    EXPECT_EQ(sim().engine().director().getRunningScene()->getScaleY(), 1.0f);
}

// A null messageBox makes the test demand that no box appears, and -1 that no setting is written.
// A null log leaves the log lines unchecked.
struct NativeCallCase {
    const char* method;
    const char* messageBox; // null: none
    int adAvailable;        // -1: the key is not written
    const char* log;        // null: none
};

TEST_F(NativeMethodsTest, ShareAndAdCallbacksShowTellAndRemember) {
    const NativeCallCase cases[] = {
        {"saveShareCallback", nullptr, -1, "Sharing Done"},
        {"isAdColonyAdAvailable", "AdColony ad Available", 1, nullptr},
        {"AdColonyVideoShown", "AdColony Video Compelte", 0, nullptr},
    };
    launchToSplash();
    // All cases share one launch, so the order counts: the second case sets the ad flag to true
    // and the third must turn it back to false.
    for (const NativeCallCase& c : cases) {
        SCOPED_TRACE(c.method);
        const size_t before = mark();
        ASSERT_TRUE(sim().java(c.method));

        std::vector<std::string> boxes;
        for (const auto& e : eventsOfType("messageBox", before))
            boxes.push_back(e.fields["text"].asString());
        EXPECT_EQ(boxes, c.messageBox ? std::vector<std::string>{c.messageBox}
                                      : std::vector<std::string>{});

        std::vector<std::string> writes;
        if (c.adAvailable >= 0)
            writes = {std::string("set isAdColonyAdAvailable=") +
                          (c.adAvailable ? "true" : "false"),
                      "flush"};
        // For -1 the expected list stays empty; otherwise it holds the write and its flush, in
        // that order.
        EXPECT_EQ(settingsLines(before), writes);
        if (c.adAvailable >= 0) {
            EXPECT_EQ(sim().engine().settings().getBoolForKey(Keys::isAdColonyAdAvailable),
                      c.adAvailable == 1);
        }
        if (c.log) {
            EXPECT_EQ(logLines(before), std::vector<std::string>{c.log});
        }
        // The callbacks end here: they make no call back to Java and do not change the scene.
        EXPECT_TRUE(javaMethods(before).empty());
        EXPECT_EQ(sim().sceneName(), "SplashActivity");
    }
}
