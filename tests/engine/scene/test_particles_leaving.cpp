// Particle systems that remove themselves from their parent once finished: a burst left to run
// goes when its last particle has died and not a frame before, an endless one never goes, one
// that came in empty or was told late still goes, and many bursts leave the tree as they found it.

#include "picture_test_support.h"
#include "test_render_support.h"

#include "engine/app/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace engine;
using namespace render_test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%.9g</real>", v);
    return buf;
}

// A burst without variance: emits for duration seconds, each particle lives lifespan seconds.
std::string burstFile(double duration, double lifespan) {
    const std::map<std::string, std::string> keys = {
        {"maxParticles", real(20)},
        {"duration", real(duration)},
        {"emitterType", real(0)},
        {"particleLifespan", real(lifespan)},
        {"startParticleSize", real(4)},
        {"finishParticleSize", real(-1)},
        {"startColorAlpha", real(1)},
        {"finishColorAlpha", real(1)},
        {"textureFileName", "<string>dot.png</string>"},
    };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        out += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

class LeavingParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addContent("dot.png", solidPng(4, 4, kWhite));
        addContent("burst.plist", burstFile(0.25, 0.25));
        addContent("endless.plist", burstFile(-1, 0.25));
        scene_ = Scene::create();
        engine().director().runWithScene(scene_);
        frames(1);
    }
    void TearDown() override {
        scene_.reset();
        EngineTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().stepFrame(kFrame);
    }
    std::shared_ptr<ParticleSystem> add(const std::string& file, bool leaves = true) {
        auto system = ParticleSystem::create(file);
        system->setAutoRemoveOnFinish(leaves);
        scene_->addChild(system);
        return system;
    }
    size_t children() const { return scene_->getChildren().size(); }

    std::shared_ptr<Scene> scene_;
};

TEST_F(LeavingParticlesTest, ABurstLeavesOnTheFrameItsLastParticleDies) {
    auto system = add("burst.plist");
    std::weak_ptr<ParticleSystem> watch = system;
    system.reset();
    int framesInTree = 0;
    bool sawParticles = false;
    while (!watch.expired() && framesInTree < 600) {
        auto alive = watch.lock();
        ASSERT_EQ(alive->getParent(), scene_.get());
        EXPECT_FALSE(alive->isFinished()) << "still in the tree a frame after it finished";
        sawParticles = sawParticles || alive->particleCount() > 0;
        alive.reset();
        frames(1);
        ++framesInTree;
    }
    EXPECT_TRUE(watch.expired()) << "the burst never left";
    EXPECT_TRUE(sawParticles) << "it left before showing anything";
    // A quarter second of emitting and a quarter second of life: about 30 frames, not fewer.
    EXPECT_GE(framesInTree, 29);
    EXPECT_LE(framesInTree, 34);
    EXPECT_EQ(children(), 0u);
}

TEST_F(LeavingParticlesTest, ASystemThatNeverEndsNeverLeaves) {
    auto system = add("endless.plist");
    frames(600);
    EXPECT_EQ(system->getParent(), scene_.get());
    EXPECT_GT(system->particleCount(), 0u);
}

TEST_F(LeavingParticlesTest, ASystemLeftToItselfStays) {
    auto system = add("burst.plist", false);
    frames(120);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene_.get());
}

// A missing file gives a system that is finished from the start: it goes on its first frame
// instead of staying for good.
TEST_F(LeavingParticlesTest, AnEmptySystemLeavesOnItsFirstFrame) {
    auto system = add("missing.plist");
    ASSERT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene_.get());
    frames(1);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(children(), 0u);
}

// Told only after it has finished (a member that lets its burst go), it still leaves.
TEST_F(LeavingParticlesTest, ASystemToldAfterItFinishedLeavesOnItsNextFrame) {
    auto system = add("burst.plist", false);
    frames(120);
    ASSERT_TRUE(system->isFinished());
    ASSERT_EQ(system->getParent(), scene_.get());
    system->setAutoRemoveOnFinish(true);
    frames(1);
    EXPECT_EQ(system->getParent(), nullptr);
}

// Told while it still runs, it leaves when it finishes, like one told from the start.
TEST_F(LeavingParticlesTest, ASystemToldWhileRunningLeavesWhenItFinishes) {
    auto system = add("burst.plist", false);
    frames(5);
    system->setAutoRemoveOnFinish(true);
    EXPECT_EQ(system->getParent(), scene_.get());
    frames(60);
    EXPECT_EQ(system->getParent(), nullptr);
}

// A burst every few frames, as a child changing items makes them: the tree holds only those
// still running, so it is as large after two hundred as after ten.
TEST_F(LeavingParticlesTest, ManyBurstsLeaveTheTreeAsSmallAsAFew) {
    auto burstFor = [this](int n) {
        size_t most = 0;
        for (int i = 0; i < n; ++i) {
            add("burst.plist");
            frames(6);
            most = std::max(most, children());
        }
        frames(120);
        return most;
    };
    size_t fewMost = burstFor(10);
    EXPECT_EQ(children(), 0u);
    size_t manyMost = burstFor(200);
    EXPECT_EQ(children(), 0u);
    EXPECT_EQ(manyMost, fewMost);
}

} // namespace
