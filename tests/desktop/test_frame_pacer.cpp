// The desktop player's pacer on a clock the test moves: the work of a frame apart from its pace,
// presenting kept on its own, and waiting by sleeping, never by polling the clock.

#include "FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A clock of one tick a microsecond that moves only when the pacer sleeps or the test says so;
// it counts how often the pacer reads it.
struct FakeClock {
    uint64_t now = 1000000;
    int reads = 0;
    std::vector<uint64_t> sleeps;

    FramePacer::Clock clock() {
        FramePacer::Clock c;
        c.frequency = 1000000;
        c.now = [this] {
            ++reads;
            return now;
        };
        c.sleep = [this](uint64_t ticks) {
            sleeps.push_back(ticks);
            now += ticks + 80; // a sleep wakes a little late
        };
        return c;
    }
};

constexpr uint64_t kFrameTicks = 16666; // 1/60 s in microseconds, rounded down

struct PaceCase {
    const char* name;
    std::vector<uint64_t> workTicks;    // each frame's update and draw
    std::vector<uint64_t> presentTicks; // of that, presenting
    double medianWorkMs, worstWorkMs, medianPresentMs, medianPaceMs;
};

class PacerFrames : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PacerFrames, WorkAndPaceAreMeasuredApart) {
    const PaceCase& c = GetParam();
    FakeClock fake;
    FramePacer pacer(fake.clock());
    for (size_t i = 0; i < c.workTicks.size(); ++i) {
        pacer.beginFrame();
        fake.now += c.workTicks[i];
        pacer.endFrame(double(c.presentTicks[i]) / 1e6);
    }
    pacer.beginFrame(); // closes the last frame's pace
    EXPECT_EQ(pacer.work().count(), c.workTicks.size()) << c.name;
    EXPECT_EQ(pacer.pace().count(), c.workTicks.size()) << c.name;
    EXPECT_NEAR(pacer.work().median() * 1000, c.medianWorkMs, 0.01) << c.name;
    EXPECT_NEAR(pacer.work().worst() * 1000, c.worstWorkMs, 0.01) << c.name;
    EXPECT_NEAR(pacer.present().median() * 1000, c.medianPresentMs, 0.01) << c.name;
    EXPECT_NEAR(pacer.pace().median() * 1000, c.medianPaceMs, 0.1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PacerFrames,
    ::testing::Values(
        // Light frames: the work is small, the pace stays at 1/60 s.
        PaceCase{"light", {2000, 3000, 2500, 2000, 9000}, {0, 0, 0, 0, 0}, 2.5, 9.0, 0, 16.7},
        // Presenting took 10 ms (the display's refresh): shown on its own.
        PaceCase{
            "long present", {12000, 12500, 12000}, {10000, 10000, 10000}, 12.0, 12.5, 10.0, 16.7},
        // Frames heavier than 1/60 s: the work shows it, and the pace follows the work.
        PaceCase{"heavy", {20000, 21000, 20000}, {1000, 1000, 1000}, 20.0, 21.0, 1.0, 20.0}));

TEST(FramePacer, WaitsOutTheFrameInOneSleepWithoutPolling) {
    FakeClock fake;
    FramePacer pacer(fake.clock());
    pacer.beginFrame();
    fake.now += 4000;
    int readsBefore = fake.reads;
    pacer.endFrame();
    ASSERT_EQ(fake.sleeps.size(), 1u);
    EXPECT_EQ(fake.sleeps[0], kFrameTicks - 4000) << "sleeps exactly what is left of the frame";
    EXPECT_EQ(fake.reads - readsBefore, 1) << "reads the clock once, no busy wait";
}

TEST(FramePacer, AFrameOverItsTimeDoesNotSleep) {
    FakeClock fake;
    FramePacer pacer(fake.clock());
    pacer.beginFrame();
    fake.now += 25000;
    pacer.endFrame();
    EXPECT_TRUE(fake.sleeps.empty());
}

// Late wake-ups are not carried over: the next frame's deadline is one frame after the last one,
// not one frame after the late wake-up.
TEST(FramePacer, KeepsToItsScheduleThroughLateWakeUps) {
    FakeClock fake;
    FramePacer pacer(fake.clock());
    uint64_t start = fake.now;
    for (int i = 0; i < 60; ++i) {
        pacer.beginFrame();
        fake.now += 1000;
        pacer.endFrame();
    }
    // 60 frames end within one late wake-up of 60 frame times.
    EXPECT_NEAR(double(fake.now - start), 60.0 * kFrameTicks, 100.0);
}

TEST(FramePacer, ReportNamesWorkAndPace) {
    FakeClock fake;
    FramePacer pacer(fake.clock());
    pacer.beginFrame();
    fake.now += 3000;
    pacer.endFrame();
    pacer.beginFrame();
    std::string report = pacer.report();
    EXPECT_NE(report.find("princess: work per frame (update, draw and present; no pacing wait): "
                          "frames 1, median 3.0 ms"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("princess: of that, presenting"), std::string::npos) << report;
    EXPECT_NE(report.find("princess: time from frame start to frame start (the 60 Hz pace): "
                          "frames 1, median 16.7 ms"),
              std::string::npos)
        << report;
}

} // namespace
