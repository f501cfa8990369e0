// Frame-time statistics of --stats.

#include "FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, NoFramesGiveZeros) {
    FrameStats stats;
    // With nothing recorded there is no sorted time to pick and no middle pair to average, so each
    // query has to answer zero instead.
    EXPECT_EQ(stats.median(), 0);
    EXPECT_EQ(stats.percentile(99), 0);
    EXPECT_EQ(stats.worst(), 0);
    EXPECT_EQ(stats.slowFrames(), 0u);
}

TEST(FrameStats, MedianPercentileWorstAndSlowFrames) {
    FrameStats stats;
    // 100 frames: 97 of 16 ms, then 17, 20 and 50 ms.
    for (int i = 0; i < 97; ++i)
        stats.record(0.016);
    stats.record(0.017);
    stats.record(0.020);
    stats.record(0.050);
    EXPECT_DOUBLE_EQ(stats.median(), 0.016);
    EXPECT_DOUBLE_EQ(stats.percentile(99), 0.020) << "the 99th of 100 sorted frames";
    EXPECT_DOUBLE_EQ(stats.percentile(100), 0.050);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.050);
    EXPECT_EQ(stats.slowFrames(), 3u);
    EXPECT_EQ(stats.report(), "frames 100, median 16.0 ms, 99th percentile 20.0 ms, worst "
                              "50.0 ms, over 16.7 ms: 3");
}

TEST(FrameStats, MedianOfAnEvenCountIsTheMiddlePairsMean) {
    FrameStats stats;
    for (double t : {0.040, 0.010, 0.030, 0.020})
        stats.record(t);
    EXPECT_DOUBLE_EQ(stats.median(), 0.025);
    // A percentile picks one recorded time by rank and does not average: 50% of 4 is rank 2, which
    // is 0.020, while the median above is the mean of 0.020 and 0.030.
    EXPECT_DOUBLE_EQ(stats.percentile(50), 0.020);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.040);
}

TEST(FrameStats, AFrameOfExactlyTheLimitIsNotSlow) {
    FrameStats stats;
    stats.record(FrameStats::kSlowFrameSeconds);
    // 16.8 ms is just past the limit, so the count of 1 comes from this frame alone: the
    // comparison is strictly greater.
    stats.record(0.0168);
    EXPECT_EQ(stats.slowFrames(), 1u);
}

} // namespace
