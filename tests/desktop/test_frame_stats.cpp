// Frame-time statistics of --stats.

#include "FrameStats.h"
#include "FramePacer.h"

#include <gtest/gtest.h>

namespace {

// With nothing recorded there is no sample to pick, so each figure must come out as 0 instead of
// being read from an empty list.
TEST(FrameStats, NoFramesGiveZeros) {
    FrameStats stats;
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
    // In sorted order these three take places 98, 99 and 100, after the 97 equal frames.
    stats.record(0.017);
    stats.record(0.020);
    stats.record(0.050);
    // The middle pair, places 50 and 51, are both 16 ms.
    EXPECT_DOUBLE_EQ(stats.median(), 0.016);
    EXPECT_DOUBLE_EQ(stats.percentile(99), 0.020) << "the 99th of 100 sorted frames";
    EXPECT_DOUBLE_EQ(stats.percentile(100), 0.050);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.050);
    // 17, 20 and 50 ms are over the limit of one sixtieth of a second; the 16 ms frames are under
    // it.
    EXPECT_EQ(stats.slowFrames(), 3u);
    EXPECT_EQ(stats.report(), "frames 100, median 16.0 ms, 99th percentile 20.0 ms, worst "
                              "50.0 ms, over 16.7 ms: 3");
}

TEST(FrameStats, MedianOfAnEvenCountIsTheMiddlePairsMean) {
    FrameStats stats;
    // Recorded out of order on purpose: the figures must come from sorted times, not from the
    // order of recording.
    for (double t : {0.040, 0.010, 0.030, 0.020})
        stats.record(t);
    // Sorted, the times are 10, 20, 30 and 40 ms, so the median is (20 + 30) / 2 = 25 ms. The 50th
    // percentile is not averaged: it is the 2nd of the 4 frames, 20 ms.
    EXPECT_DOUBLE_EQ(stats.median(), 0.025);
    EXPECT_DOUBLE_EQ(stats.percentile(50), 0.020);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.040);
}

TEST(FrameStats, AFrameOfExactlyTheLimitIsNotSlow) {
    FrameStats stats;
    // The comparison is strict: a time equal to the limit passes, and 16.8 ms just after it is the
    // one counted.
    stats.record(FrameStats::kSlowFrameSeconds);
    stats.record(0.0168);
    EXPECT_EQ(stats.slowFrames(), 1u);
}

} // namespace

namespace {

// Frames told their scenes, as the player tells them: the title, a level entered with a slow
// first frame, the title again.
class FrameStatsPerScene : public ::testing::Test {
protected:
    // Six frames in all: WelCome_Scene gets 10, 10, 10 and, after the other scene, 30 ms;
    // HelloWorld gets 45 and 12 ms.
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            stats.record(0.010, "WelCome_Scene");
        stats.record(0.045, "HelloWorld");
        stats.record(0.012, "HelloWorld");
        stats.record(0.030, "WelCome_Scene");
    }
    FrameStats stats;
};

TEST_F(FrameStatsPerScene, EachSceneKeepsItsOwnWorstInTheOrderFirstRun) {
    const auto& rows = stats.worstPerScene();
    ASSERT_EQ(rows.size(), 2u) << "a scene run again adds to its own row";
    EXPECT_EQ(rows[0].scene, "WelCome_Scene");
    // The 30 ms came in the scene's second run, so a row's worst must still be able to rise after
    // another scene has run.
    EXPECT_DOUBLE_EQ(rows[0].worst, 0.030);
    EXPECT_EQ(rows[0].frames, 4u);
    EXPECT_EQ(rows[1].scene, "HelloWorld");
    EXPECT_DOUBLE_EQ(rows[1].worst, 0.045);
    EXPECT_EQ(rows[1].frames, 2u);
}

TEST_F(FrameStatsPerScene, TheRunAsAWholeStillCountsEveryFrame) {
    EXPECT_EQ(stats.count(), 6u);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.045);
    // The 45 and 30 ms frames, one from each scene.
    EXPECT_EQ(stats.slowFrames(), 2u);
}

TEST_F(FrameStatsPerScene, TheReportNamesEverySceneWithItsWorst) {
    EXPECT_EQ(stats.sceneReport(), "worst frame per scene: WelCome_Scene 30.0 ms (4 frames), "
                                   "HelloWorld 45.0 ms (2 frames)");
}

// A frame recorded without a scene and one with an empty name are treated alike: they make no row,
// yet both count for the run as a whole.
TEST(FrameStats, FramesOfNoSceneGiveNoSceneReport) {
    FrameStats stats;
    stats.record(0.020);
    stats.record(0.020, "");
    EXPECT_TRUE(stats.worstPerScene().empty());
    EXPECT_EQ(stats.sceneReport(), "");
    EXPECT_EQ(stats.count(), 2u);
}

// The pacer keeps each frame's work under the scene it was told, on a clock the test moves.
TEST(FrameStatsOfThePacer, AFrameCountsForTheSceneRunningWhenItEnds) {
    // The clock's functions hold a reference to this variable, so it is declared before the pacer
    // and outlives it.
    uint64_t now = 1000000;
    FramePacer::Clock clock;
    clock.frequency = 1000000; // a tick a microsecond
    clock.now = [&now] { return now; };
    // Sleeping moves the time exactly as far as asked. The wait is still not part of the work: a
    // frame of 4000 ticks counts as 4 ms.
    clock.sleep = [&now](uint64_t ticks) { now += ticks; };
    FramePacer pacer(clock);
    const struct {
        const char* scene; // told during the frame, as a switch to a scene is
        uint64_t work;
    } frames[] = {
        {"LevelScreen", 4000}, {"LevelScreen", 5000}, {"Play_MakeUp", 41000}, {nullptr, 6000}};
    for (const auto& frame : frames) {
        pacer.beginFrame();
        now += frame.work;
        if (frame.scene)
            pacer.setScene(frame.scene);
        // The frame is recorded here, under the scene set by now. The third frame began in
        // LevelScreen, but its 41 ms go to Play_MakeUp.
        pacer.endFrame();
    }
    const auto& rows = pacer.work().worstPerScene();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].scene, "LevelScreen");
    EXPECT_DOUBLE_EQ(rows[0].worst, 0.005);
    EXPECT_EQ(rows[1].scene, "Play_MakeUp");
    EXPECT_DOUBLE_EQ(rows[1].worst, 0.041) << "the frame that switched is the level's first";
    EXPECT_EQ(rows[1].frames, 2u) << "a frame with no new scene stays with the running one";
    // The leading new line checks that the scenes stand on a line of their own in the pacer's
    // report.
    EXPECT_NE(pacer.report().find("\nprincess: worst frame per scene: LevelScreen 5.0 ms (2 "
                                  "frames), Play_MakeUp 41.0 ms (2 frames)"),
              std::string::npos)
        << pacer.report();
}

} // namespace
