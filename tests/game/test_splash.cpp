// The splash: its two pictures, and the one way out, a finger lifted on the play picture.

#include "GameTest.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace {

// These tests drive the splash with simulated touches and the back key, then read the scene tree
// and the event stream. The setup launches the app and stops on the splash, so each test begins
// there, and the touch table launches again once a case has moved on to the title. The helpers
// supply a point off the play picture and decide from the events after a mark whether the title
// has taken over.
class SplashTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        sim().frames(2);
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // splash.
        ASSERT_EQ(sim().sceneName(), "SplashActivity");
    }

    // A point on the splash picture well away from the play picture.
    engine::Vec2 awayFromPlay() const {
        engine::Vec2 p(384, 900);
        // Checks the fixed point against the real layout, so a moved picture fails here and not as
        // a puzzling touch result. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_FALSE(node("img_Play")->worldBoundingBox().containsPoint(p));
        EXPECT_TRUE(node("img_Splash")->worldBoundingBox().containsPoint(p));
        return p;
    }

    bool titleStarted(size_t since) const {
        // The first playMusic event after the mark decides: a wrong file, no loop or another scene
        // gives false without looking further.
        for (const auto& e : eventsOfType("audio", since))
            if (e.fields["op"].asString() == "playMusic")
                return e.fields["file"].asString() == "MAIN SCREEN.mp3" &&
                       e.fields["loop"].asBool() && sim_->sceneName() == "WelCome_Scene";
        return false;
    }
};

} // namespace

TEST_F(SplashTest, ShowsTheSplashWithThePlayPictureOnTop) {
    auto* splash = dynamic_cast<engine::Sprite*>(node("img_Splash"));
    auto* play = dynamic_cast<engine::Sprite*>(node("img_Play"));
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(splash->getFileName(), "splash_vendalux_portarit.png");
    EXPECT_EQ(play->getFileName(), "play_portrait.png");
    EXPECT_EQ(splash->getPosition(), engine::Vec2(384, 512));
    EXPECT_EQ(play->getPosition(), engine::Vec2(398, 236));
    for (engine::Sprite* s : {splash, play}) {
        EXPECT_EQ(s->getScaleX(), 1.0f);
        EXPECT_EQ(s->getScaleY(), 1.0f);
        EXPECT_TRUE(s->isVisible());
    }
    EXPECT_GT(play->getContentSize().width, 0) << "the content pack's play picture is missing";

    // The play picture draws over the splash picture, both on the splash layer.
    ASSERT_EQ(splash->getParent(), play->getParent());
    const auto order = splash->getParent()->childrenInDrawOrder();
    // Besides ruling out extra nodes, this keeps the two indexes below in range.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], splash);
    EXPECT_EQ(order[1], play);
    auto* layer = dynamic_cast<engine::Layer*>(splash->getParent());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getParent(), sim().engine().director().getRunningScene());
}

TEST_F(SplashTest, HidesThePromotionButtonAndLeavesTheLaunchMusicPlaying) {
    EXPECT_EQ(javaMethods().back(), "hideMore");
    sim().wait(5.0);
    EXPECT_EQ(sim().sceneName(), "SplashActivity") << "the splash has no timer";
    const std::vector<std::string> music = {"musicVolume 0.2", "playMusic LEVEL SCREEN.mp3",
                                            "musicVolume 0.2"};
    std::vector<std::string> lines = audioLines();
    // Volumes are cut to three characters before comparing, since a float 0.2 can print with a
    // long tail. The prefix with its space is 12 characters, so "musicVolume 0.20000000298"
    // becomes "musicVolume 0.2".
    for (std::string& l : lines)
        if (l.rfind("musicVolume", 0) == 0)
            l = "musicVolume " + l.substr(12, 3);
    EXPECT_EQ(lines, music);
}

// The three flags place the finger for down, move and up; the last is the expected outcome.
struct SplashTouchCase {
    const char* name;
    bool downOnPlay, moveOnPlay, upOnPlay;
    bool startsTitle;
};

// In the table startsTitle equals upOnPlay in each row: where the finger lands or moves makes no
// difference.
TEST_F(SplashTest, OnlyAFingerLiftedOnThePlayPictureStartsTheTitle) {
    const SplashTouchCase cases[] = {
        {"on play, lifted outside", true, false, false, false},
        {"outside, stays outside", false, false, false, false},
        {"on play, off and back on", true, false, true, true},
        {"outside, lifted on play", false, true, true, true},
        {"tap on play", true, true, true, true},
    };
    for (const SplashTouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that reached the title has left the splash behind, so the next one needs a new
        // launch.
        if (sim().sceneName() != "SplashActivity") {
            launch();
            sim().frames(2);
        }
        const engine::Vec2 play = centre("img_Play");
        const engine::Vec2 away = awayFromPlay();
        const size_t before = mark();

        sim().down(c.downOnPlay ? play : away);
        sim().move(c.moveOnPlay ? play : away);
        sim().up(c.upOnPlay ? play : away);
        // Gives a scene change time to take effect before the name is read.
        sim().frames(2);

        EXPECT_EQ(titleStarted(before), c.startsTitle);
        EXPECT_EQ(sim().sceneName(), c.startsTitle ? "WelCome_Scene" : "SplashActivity");
        if (!c.startsTitle) {
            EXPECT_TRUE(audioLines(before).empty());
        }
    }
}

TEST_F(SplashTest, BackKeyAsksTheActivityAndTheSplashStays) {
    engine::Scene* splash = sim().engine().director().getRunningScene();
    const size_t before = mark();
    sim().back();
    sim().frames(5);
    EXPECT_EQ(javaMethods(before), std::vector<std::string>{"getInstance"});
    // Comparing pointers shows that the same scene is still running, not a rebuilt splash with the
    // same name.
    EXPECT_EQ(sim().engine().director().getRunningScene(), splash);
    EXPECT_EQ(sim().sceneName(), "SplashActivity");
    EXPECT_TRUE(audioLines(before).empty());
}

TEST_F(SplashTest, TitleStartsAtOnceWithoutTransition) {
    const size_t before = mark();
    tapNode("img_Play");
    // The tap's own frames are enough: the title replaces the splash on the next frame.
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
    const auto scenes = eventsOfType("scene", before);
    // Exactly one scene event means that no other scene came in between.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].fields["scene"].asString(), "WelCome_Scene");
}
