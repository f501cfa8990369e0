// The host's frames in real time: each step is the time since the last one, too-early frames do
// not step, and a stall is clamped.

#include "FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 60.0;

struct FrameCase {
    const char* name;
    std::vector<double> times; // host frame times in seconds
    std::vector<double> steps; // what the game steps at each
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameClockTest : public ::testing::TestWithParam<FrameCase> {};

} // namespace

TEST_P(FrameClockTest, StepsByTheTimeSinceTheLastStep) {
    FrameClock clock;
    const FrameCase& c = GetParam();
    ASSERT_EQ(c.times.size(), c.steps.size());
    for (size_t i = 0; i < c.times.size(); ++i)
        EXPECT_NEAR(clock.advance(c.times[i], kInterval), c.steps[i], 1e-9) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, FrameClockTest,
    ::testing::Values(
        FrameCase{"SixtyHertz",
                  {10.0, 10.0 + kInterval, 10.0 + 2 * kInterval},
                  {kInterval, kInterval, kInterval}},
        FrameCase{
            "ThirtyHertz", {0.5, 0.5 + 1.0 / 30, 0.5 + 2.0 / 30}, {kInterval, 1.0 / 30, 1.0 / 30}},
        // A 120 Hz display: every other frame is too soon and only draws.
        FrameCase{"OneTwentyHertz",
                  {1.0, 1.0 + 1.0 / 120, 1.0 + 2.0 / 120, 1.0 + 3.0 / 120, 1.0 + 4.0 / 120},
                  {kInterval, 0, 2.0 / 120, 0, 2.0 / 120}},
        // Display timestamps jitter: a frame a millisecond early still steps.
        FrameCase{"Jitter", {2.0, 2.0 + kInterval - 0.001}, {kInterval, kInterval - 0.001}},
        FrameCase{"LongStall", {3.0, 3.0 + kInterval, 8.0}, {kInterval, kInterval, 0.1}},
        FrameCase{"ClockWentBack", {5.0, 4.0, 4.0 + kInterval}, {kInterval, 0, kInterval}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClock, RestartStepsOneIntervalAndBadTimesStepNothing) {
    FrameClock clock;
    clock.advance(1.0, kInterval);
    clock.restart();
    EXPECT_NEAR(clock.advance(100.0, kInterval), kInterval, 1e-12); // the time away is not played
    EXPECT_EQ(clock.advance(std::numeric_limits<double>::quiet_NaN(), kInterval), 0);
    EXPECT_EQ(clock.advance(std::numeric_limits<double>::infinity(), kInterval), 0);
    // A nonsense interval falls back to 1/60 s.
    FrameClock other;
    EXPECT_NEAR(other.advance(0, -1), kInterval, 1e-12);
}
