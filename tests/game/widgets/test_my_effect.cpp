// The jelly wobbles, run on a sprite in the running scene on the simulator's clock.

#include "GameTest.h"

#include "widgets/MyEffect.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Effect = void (*)(engine::Node*, float, float);

constexpr float kD = 0.1f; // the step time the title uses
// Each effect gets this as its last argument. The totals tested below count it as a lead-in of 12
// frames for BouncingJelly, SmartJelly and EntryEffect, and leave it out for the three wobbles.
constexpr float kE = 0.2f;
// Steps end on frame boundaries (6 frames of 1/60 s make 0.1 s); only float rounding is left.
constexpr float kSlack = 1e-3f;

// Rounds instead of truncating, because the float step times are not exact: 0.2f + 5 * 0.1f comes
// out just under 0.7, the product just under 42, and a bare cast would give 41 frames.
int framesFor(double seconds) {
    return int(std::lround(seconds * 60));
}

// Puts one sprite into the scene the launched game is running, so the actions an effect starts on
// it advance with the simulator's frames. The tests start an effect, run a counted number of
// frames and read the sprite back.
class MyEffectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        sim().frames(2);
        engine::Scene* scene = sim().engine().director().getRunningScene();
        ASSERT_NE(scene, nullptr);
        auto jelly = engine::Sprite::create("play_portrait.png");
        jelly->setName("jelly");
        jelly->setPosition(300, 400);
        // A plain pointer is enough here: once SetUp returns, the sprite lives on as a child of
        // the scene.
        sprite = jelly.get();
        scene->addChild(jelly);
    }

    // A tolerance of 0 demands the exact values.
    void expectScale(float sx, float sy, float tolerance) const {
        EXPECT_NEAR(sprite->getScaleX(), sx, tolerance);
        EXPECT_NEAR(sprite->getScaleY(), sy, tolerance);
    }

    engine::Sprite* sprite = nullptr;
};

} // namespace

TEST_F(MyEffectTest, ShakingJellySwellsStretchesAndSettlesAtOneInHalfASecond) {
    MyEffect::ShakingJelly(sprite, kD, 99.0f); // e is not used
    const struct {
        int frames;
        float sx, sy;
    } checkpoints[] = {{6, 1.2f, 1.2f}, {6, 1.0f, 1.2f}, {6, 1.2f, 1.0f}, {6, 1.0f, 1.2f}};
    // Each count runs on from the previous checkpoint, so the checks fall on frames 6, 12, 18 and
    // 24.
    for (const auto& c : checkpoints) {
        sim().frames(c.frames);
        expectScale(c.sx, c.sy, kSlack);
    }
    // This reaches frame 29, one short of the 30 frames that make 0.5 s.
    sim().frames(5);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << "finished before 0.5 s";
    sim().frames(1);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u) << "still running after 0.5 s";
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getScaleY(), 1.0f);
}

TEST_F(MyEffectTest, ShakingJellyEndsAtOneFromAnyRestingScale) {
    // The {0, 0} start matters most: multiplying a zero scale would leave it at zero, so ending at
    // 1 needs an absolute target.
    const struct { float sx, sy; } starts[] = {{1, 1}, {1, 0.85f}, {0.5f, 2}, {0, 0}, {1.2f, 1.2f}};
    for (const auto& s : starts) {
        SCOPED_TRACE(std::to_string(s.sx) + "x" + std::to_string(s.sy));
        sprite->setScale(s.sx, s.sy);
        MyEffect::ShakingJelly(sprite, kD, 0);
        // The wait outlasts the 0.5 s wobble, so the next start never overlaps this one on the
        // shared sprite.
        sim().wait(0.6);
        EXPECT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_EQ(sprite->getScaleY(), 1.0f);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(300, 400));
    }
}

struct EffectCase {
    const char* name;
    Effect effect;
    // In seconds, from the call to the frame on which the action is gone.
    double total;
};

TEST_F(MyEffectTest, EveryEffectTakesItsTotalTimeAndEndsAtNaturalSize) {
    const EffectCase cases[] = {
        {"ShakingJelly", MyEffect::ShakingJelly, 5 * kD},
        {"ShakingJelly1", MyEffect::ShakingJelly1, 5 * kD},
        {"SimpleJelly", MyEffect::SimpleJelly, 5 * kD},
        {"BouncingJelly", MyEffect::BouncingJelly, kE + 5 * kD},
        {"SmartJelly", MyEffect::SmartJelly, kE + kD},
        {"EntryEffect", MyEffect::EntryEffect, kE + kD},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from 1 on both axes, so an effect that left the scale alone would fail the
        // final checks.
        sprite->setScale(0.7f, 0.85f);
        c.effect(sprite, kD, kE);
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << "not started at once";
        // Stops one frame short to pin the length from both sides: BouncingJelly must still run on
        // frame 41 and be gone on frame 42, SmartJelly on 17 and 18.
        sim().frames(framesFor(c.total) - 1);
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << "finished early";
        sim().frames(1);
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u) << "still running";
        EXPECT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_EQ(sprite->getScaleY(), 1.0f);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(300, 400));
    }
}

TEST_F(MyEffectTest, TheThreeWobblesAreTheSameWobble) {
    const Effect wobbles[] = {MyEffect::ShakingJelly, MyEffect::ShakingJelly1,
                              MyEffect::SimpleJelly};
    std::vector<std::vector<float>> traces;
    for (Effect wobble : wobbles) {
        sprite->setScale(1);
        wobble(sprite, kD, kE);
        std::vector<float> trace;
        // The wobble lasts 30 frames; the 31st also compares the scale after the end, and leaves
        // the sprite free of actions for the next wobble.
        for (int i = 0; i < 31; ++i) {
            sim().frames(1);
            trace.push_back(sprite->getScaleX());
            trace.push_back(sprite->getScaleY());
        }
        traces.push_back(trace);
    }
    // Compared float for float with no slack, so the three must compute the same scales on each
    // frame, not just similar ones.
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(traces[0], traces[2]);
}

TEST_F(MyEffectTest, BouncingJellyWaitsSquashesHopsInPlaceAndLandsWhereItStarted) {
    sprite->setScale(1);
    MyEffect::BouncingJelly(sprite, kD, kE);

    sim().frames(framesFor(kE) - 1);
    expectScale(1, 1, 0); // still waiting
    // One frame ends the wait and six more complete the squash, which puts this check on frame 18.
    sim().frames(1 + framesFor(kD));
    expectScale(1.2f, 0.9f, kSlack);
    sim().frames(framesFor(kD));
    expectScale(0.85f, 1.0f, kSlack);

    // The hop: one parabola of height 25 over 2d, at its top half way.
    float highest = 0;
    // Covers frames 25 to 36. The top falls on the sixth of these 12 frames, so sampling once a
    // frame meets the peak itself and 25 can be checked closely.
    for (int i = 0; i < framesFor(2 * kD); ++i) {
        sim().frames(1);
        EXPECT_NEAR(sprite->getPositionX(), 300, 1e-3);
        highest = std::max(highest, sprite->getPositionY() - 400);
    }
    EXPECT_NEAR(highest, 25, kSlack);
    EXPECT_NEAR(sprite->getPositionY(), 400, 1e-3);
    expectScale(0.85f, 1.0f, kSlack);

    // The last six frames bring the count to 42, the same total as in the table of effects above.
    sim().frames(framesFor(kD));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(300, 400));
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getScaleY(), 1.0f);
}

struct SpringCase {
    const char* name;
    Effect effect;
    // The scale expected when the first kE seconds are over, before the spring back begins.
    float squashX, squashY;
};

TEST_F(MyEffectTest, SpringEffectsSquashThenOvershootBackToOne) {
    const SpringCase cases[] = {
        {"SmartJelly", MyEffect::SmartJelly, 1.0f, 0.4f},
        {"EntryEffect", MyEffect::EntryEffect, 0.4f, 0.4f},
    };
    for (const SpringCase& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setScale(1);
        c.effect(sprite, kD, kE);
        sim().frames(framesFor(kE));
        expectScale(c.squashX, c.squashY, kSlack);

        float highest = 0;
        for (int i = 0; i < framesFor(kD); ++i) {
            sim().frames(1);
            // Only y is tracked, because both effects squash it to 0.4, while SmartJelly leaves x
            // at 1 at the squash.
            highest = std::max(highest, sprite->getScaleY());
        }
        EXPECT_GT(highest, 1.05f) << "no back-out overshoot";
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        EXPECT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_EQ(sprite->getScaleY(), 1.0f);
    }
}

TEST_F(MyEffectTest, ANewEffectDoesNotStopTheOneRunning) {
    MyEffect::ShakingJelly(sprite, kD, 0);
    sim().frames(3);
    // The wobble has 27 frames left and SmartJelly takes 18, so both drive the scale at once and
    // the wobble finishes last.
    MyEffect::SmartJelly(sprite, kD, kE);
    EXPECT_EQ(sprite->numberOfRunningActions(), 2u);
    sim().wait(1.0);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getScaleY(), 1.0f);
}
