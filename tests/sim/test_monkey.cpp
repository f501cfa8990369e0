// The monkey: seeded random play over every scene that exists, and the checks it makes after
// each event, each shown to catch the fault it is there for.

#include "Monkey.h"
#include "SanityCheck.h"
#include "SimTestSupport.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class MonkeyTest : public SimTest {
protected:
    SimOptions gameOptions(uint32_t seed) const {
        SimOptions o = options();
        o.contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
        o.seed = seed;
        o.recordEvents = false; // as princess-sim runs it: memory stays flat
        return o;
    }
    Monkey::Report play(uint32_t seed, long events, bool unlocked = true) {
        std::filesystem::remove_all(data_);
        start(gameOptions(seed));
        Monkey::Options monkey;
        monkey.events = events;
        monkey.seed = seed;
        monkey.unlocked = unlocked;
        monkey.screenshotEvery = 250;
        monkey.screenshotPath = (dir_ / "monkey.png").string();
        return Monkey(*sim_, monkey).run();
    }
    bool faultSays(const std::vector<std::string>& faults, const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    }
};

// A short bounded run under the sanitizers: every scene of the game is reached and nothing is
// found wrong. Any sanitizer report ends the run, and with it the test.
TEST_F(MonkeyTest, AShortRunReachesEverySceneWithoutAFault) {
    std::set<std::string> reached;
    long events = 0;
    for (uint32_t seed : {3u, 11u}) {
        Monkey::Report report = play(seed, 800);
        EXPECT_EQ(report.faultCount, 0) << ::testing::PrintToString(report.faults);
        EXPECT_EQ(report.events, 800);
        EXPECT_GT(report.frames, report.events);
        reached.insert(report.scenes.begin(), report.scenes.end());
        events += report.events;
        for (const char* kind : {"tapNamed", "tapAnywhere", "drag", "longTouch", "back",
                                 "background", "banner", "callback", "wait"})
            EXPECT_GT(report.eventsByKind[kind], 0) << kind;
    }
    EXPECT_EQ(reached, (std::set<std::string>{"SplashActivity", "WelCome_Scene", "LevelScreen",
                                              "HelloWorld", "Play_MakeUp", "Play_DressUp"}));
    EXPECT_EQ(events, 1600);
}

// Now and then a long touch wanders far off the screen, up to the farthest point a script may
// name, in every scene; the game takes every such move in its stride, the spa's brush included.
TEST_F(MonkeyTest, FarMovesOffTheScreenEndWithoutAFault) {
    long farMoves = 0;
    std::set<std::string> reached;
    for (uint32_t seed : {5u, 17u}) {
        Monkey::Report report = play(seed, 600);
        EXPECT_EQ(report.faultCount, 0) << ::testing::PrintToString(report.faults);
        EXPECT_EQ(report.events, 600);
        farMoves += report.eventsByKind["farMove"];
        reached.insert(report.scenes.begin(), report.scenes.end());
    }
    EXPECT_GT(farMoves, 10);
    EXPECT_TRUE(reached.count("HelloWorld"));
}

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameGame) {
    Monkey::Report first = play(7, 300);
    Monkey::Report again = play(7, 300);
    Monkey::Report other = play(8, 300);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_EQ(first.eventsByKind, again.eventsByKind);
    EXPECT_EQ(first.scenes, again.scenes);
    EXPECT_NE(first.eventsByKind, other.eventsByKind);
}

// From a fresh install the locked tiles keep the monkey out of makeup and dress-up.
TEST_F(MonkeyTest, AFreshInstallKeepsTheLockedLevelsShut) {
    Monkey::Report report = play(3, 400, false);
    EXPECT_EQ(report.faultCount, 0) << ::testing::PrintToString(report.faults);
    EXPECT_EQ(report.scenes.count("Play_MakeUp"), 0u);
    EXPECT_EQ(report.scenes.count("Play_DressUp"), 0u);
    EXPECT_EQ(report.scenes.count("LevelScreen"), 1u);
}

TEST_F(MonkeyTest, TheSummaryGivesTheFigures) {
    Monkey::Report report;
    report.events = 10;
    report.frames = 99;
    report.scenes = {"LevelScreen", "HelloWorld"};
    report.faultCount = 1;
    report.faults = {"one"};
    EXPECT_EQ(report.summary(),
              "events 10, frames 99, scenes 2 (HelloWorld, LevelScreen), faults 1");
}

// --- The checks, each on a fault planted for it ----------------------------------------------

class SanityCheckTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        start();
        auto scene = engine::Scene::create();
        layer_ = std::make_shared<engine::Layer>();
        scene->addChild(layer_);
        show(scene);
    }
    std::vector<std::string> faults() const { return SanityCheck(*sim_).check(); }
    std::shared_ptr<engine::Layer> layer_;
};

TEST_F(SanityCheckTest, ASaneGameHasNoFaults) {
    sim_->engine().settings().setIntegerForKey("Spa_Lock", 1);
    sim_->engine().settings().flush();
    EXPECT_TRUE(faults().empty()) << ::testing::PrintToString(faults());
}

TEST_F(SanityCheckTest, NodesBeyondTheScenesBoundAreAFault) {
    const size_t bound = SanityCheck::nodeBoundFor("Layer");
    for (size_t i = 0; i < bound; ++i)
        layer_->addChild(engine::Node::create());
    ASSERT_EQ(faults().size(), 1u);
    EXPECT_NE(faults()[0].find("nodes, more than " + std::to_string(bound)), std::string::npos);
}

TEST_F(SanityCheckTest, StackedOrLeftOverPopupsAreFaults) {
    auto popup = [this] {
        auto node = engine::Node::create();
        node->setName(SanityCheck::kPopupName);
        layer_->addChild(node);
    };
    popup();
    isOpenMultiLanguage = false;
    EXPECT_EQ(faults(), std::vector<std::string>{
                            "Layer still shows a language popup that the game believes closed"});
    isOpenMultiLanguage = true;
    EXPECT_TRUE(faults().empty());
    popup();
    EXPECT_EQ(faults(), std::vector<std::string>{"Layer shows 2 language popups at once"});
}

TEST_F(SanityCheckTest, AWriteTheFileDoesNotHoldIsAFault) {
    engine::SettingsStore& settings = sim_->engine().settings();
    settings.setIntegerForKey("Makeup_Lock", 1);
    settings.flush();
    settings.setIntegerForKey("Makeup_Lock", 0); // never flushed
    ASSERT_EQ(faults().size(), 1u);
    EXPECT_NE(faults()[0].find("\"Makeup_Lock\" reads 1.000000 in the file, 0.000000 in the game"),
              std::string::npos)
        << faults()[0];
    settings.flush();
    EXPECT_TRUE(faults().empty());
}

TEST_F(SanityCheckTest, ASettingsFileThatCannotBeReadIsAFault) {
    sim_->engine().settings().setIntegerForKey("Spa_Lock", 1);
    sim_->engine().settings().flush();
    std::filesystem::resize_file(data_ / engine::SettingsStore::kFileName, 100);
    std::vector<std::string> found = faults();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0].find("the settings file cannot be read"), std::string::npos) << found[0];
}

} // namespace
