// A short soak: round trips between the level screen and each level leave nothing behind, so
// the nodes and the texture cache are the same after the second trip and the twelfth.

#include "SimTestSupport.h"
#include "Soak.h"

#include "engine/base/EventStream.h"

#include <map>
#include <string>

namespace {

class SoakTest : public SimTest {};

TEST_F(SoakTest, RoundTripsToEveryLevelLeaveNothingBehind) {
    SimOptions o = options();
    o.contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
    start(o);
    Soak::Options soak;
    soak.trips = 12;
    soak.sampleAfter = {2, 12};
    const std::vector<Soak::Sample> samples = Soak(*sim_, soak).run();
    ASSERT_EQ(samples.size(), 2u);

    std::map<std::string, int> entered;
    for (const engine::Event& e : sim_->events())
        if (e.type == "scene")
            ++entered[e.fields["scene"].asString()];
    for (const auto& [tile, level] : Soak::levels())
        EXPECT_EQ(entered[level], 12) << level << " " << ::testing::PrintToString(entered);
    EXPECT_EQ(entered["LevelScreen"], 1 + 3 * 12);

    const Soak::Sample& early = samples[0];
    const Soak::Sample& late = samples[1];
    EXPECT_EQ(early.trip, 2);
    EXPECT_EQ(late.trip, 12);
    EXPECT_GT(early.levelScreenNodes, 0u);
    EXPECT_EQ(late.levelScreenNodes, early.levelScreenNodes);
    EXPECT_EQ(late.largestLevelNodes, early.largestLevelNodes);
    EXPECT_EQ(late.cachedTextures, early.cachedTextures);
    EXPECT_GT(late.residentKilobytes, 0);
    // Resident memory is only reported here: the sanitizers' quarantine holds freed memory on
    // purpose. scripts/soak measures it on the optimised build.
    RecordProperty("resident_kilobytes_early", std::to_string(early.residentKilobytes));
    RecordProperty("resident_kilobytes_late", std::to_string(late.residentKilobytes));
}

TEST(SoakSample, ReadsAsOneLine) {
    Soak::Sample s;
    s.trip = 10;
    s.levelScreenNodes = 23;
    s.largestLevelNodes = 140;
    s.cachedTextures = 61;
    s.residentKilobytes = 81234;
    EXPECT_EQ(s.text(), "trip 10: level screen 23 nodes, levels up to 140 nodes, 61 textures, "
                        "81234 KB resident");
}

} // namespace
