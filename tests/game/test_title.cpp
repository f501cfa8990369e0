// The title screen: what its build does, the logo in each language, the touch lock while the
// entry animations run, the spoken title and the back key.

#include "GameTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// These tests drive the title by taps, the back key and simulated time, and read node state,
// shared globals, logged events, the texture cache and dumps. Some begin with goToTitle; the
// timing and language tests use openTitleFresh, which returns when the entry animations have just
// begun, so waits count from the title's start. Globals that the build reads or resets are set
// after launch and before the splash's play picture is tapped. A mark before an action keeps
// earlier events out of the checks that follow it.
class TitleTest : public GameTest {
protected:
    // Launches (after writing the given settings, if any) and taps the splash's play picture;
    // returns as soon as the title is the running scene, with its entry animations just begun.
    void openTitleFresh(SimOptions options = {}, int savedLanguage = -1) {
        // Brings up the engine without launching the app, so the settings can be written before
        // the launch.
        start(options);
        // Language id 0 is a real choice, so -1 stands for none; then nothing is written and the
        // device language decides.
        if (savedLanguage >= 0) {
            auto& settings = sim().engine().settings();
            settings.setBoolForKey("IsLocalAppLanguage", true);
            settings.flush();
            settings.setIntegerForKey("MyMultiLanguageID", savedLanguage);
            settings.flush();
        }
        sim().launch();
        sim().frames(2);
        tapNode("img_Play");
        ASSERT_TRUE(waitForScene("WelCome_Scene"));
    }

    // A missing sprite yields a readable text instead of a null dereference, so the comparison
    // fails with the node's name in its message.
    std::string picture(const std::string& name) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(node(name));
        return sprite ? sprite->getFileName() : "<no sprite " + name + ">";
    }

    int count(const std::vector<std::string>& lines, const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }

    // An index into the event stream of the first event of a type whose field has a value.
    long indexOf(const std::string& type, const std::string& field, const std::string& value,
                 size_t since) const {
        // The index counts from the start of the whole stream, not from since, so two results can
        // be compared and one can serve as the next mark.
        const auto& all = sim_->events();
        for (size_t i = since; i < all.size(); ++i)
            if (all[i].type == type && all[i].fields.has(field) &&
                all[i].fields[field].asString() == value)
                return long(i);
        // Callers must rule this value out before casting to size_t, where -1 would turn into a
        // huge index.
        return -1;
    }

    // A spot on the title that is on no button and not on the logo.
    const engine::Vec2 kEmptySpot{720, 60};
};

TEST_F(TitleTest, BuildTellsTheJavaSideInOrderAndStartsANewGame) {
    launch();
    sim().frames(2);
    // Values other than zero, so that the zeros checked below can only come from a reset by the
    // title's build.
    Hair_var = 4;
    LipStick_var = 3;
    Nackless_var = 2;
    Dress_var = 5;
    Show_var = 1;
    size_t before = mark();
    tapNode("img_Play");
    ASSERT_TRUE(waitForScene("WelCome_Scene"));

    // Language first, then the analytics screen, then the promotion button and popup.
    long language = indexOf("log", "text", "LanguageID IsLocalAppLanguage false 10", before);
    long screen = indexOf("java", "method", "sendScreen", before);
    ASSERT_GE(language, 0);
    ASSERT_GE(screen, 0);
    EXPECT_LT(language, screen);
    // Starting at the sendScreen event drops the Java calls made before it.
    std::vector<std::string> calls = javaMethods(size_t(screen));
    // Makes begin() + 3 below valid. Only the first three calls are compared, so more may follow.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"sendScreen", "showMore", "mainScreenTrue"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 3));
    const auto& args = sim().events()[size_t(screen)].fields["args"];
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args.items()[0].asString(), "Moonpetal_WelCome_Scene");

    for (int v : {Hair_var, LipStick_var, blush_var, EyeLash_var, EyeLiner_var, EyeShadow_var,
                  EyeLense_var, EarRing_var, Nackless_var, EyeBrow_var, EyeGloss_var, Dress_var,
                  Bow_var, Purse_var, Show_var})
        EXPECT_EQ(v, 0);
    EXPECT_FLOAT_EQ(btnscalex, 1.0f);
    EXPECT_FLOAT_EQ(btnscaley, 0.85f);
    EXPECT_EQ(count(audioLines(before), "playEffect moonpetal.mp3"), 1);
}

TEST_F(TitleTest, EntryAnimationsEndWhereTheyShould) {
    openTitleFresh();
    // Longer than the entry animations, so the nodes have come to rest and exact positions can be
    // compared.
    sim().wait(4.0);
    engine::Node* title = node("img_Title");
    engine::Node* girl = node("img_Girl");
    engine::Node* play = node("img_PlayButton");
    engine::Node* language = node("img_LanguageButton");
    ASSERT_TRUE(title && girl && play && language);
    EXPECT_EQ(title->getPosition(), engine::Vec2(297, 478));
    EXPECT_FLOAT_EQ(title->getScaleX(), 1);
    EXPECT_FLOAT_EQ(title->getScaleY(), 1);
    EXPECT_EQ(girl->getPosition(), engine::Vec2(574, 380));
    EXPECT_EQ(play->getPosition(), engine::Vec2(274, 320));
    EXPECT_EQ(language->getPosition(), engine::Vec2(75, 211));
    EXPECT_FLOAT_EQ(language->getScaleY(), 0.85f);
    EXPECT_EQ(picture("img_Background"), "bg.png");
    EXPECT_EQ(picture("img_Girl"), "girl.png");
    EXPECT_EQ(picture("img_EyeLash"), "Eye-Lash.png");
    EXPECT_EQ(picture("img_EyesClosed"), "eye.png");
    // The whole title is squeezed towards the top of the screen.
    engine::Node* layer = title->getParent();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getScaleY(), ScaleingRatio);
    EXPECT_LT(ScaleingRatio, 1.0f);
    // Scaling about an anchor at y = 1 holds the top edge in place, so the space freed by the
    // squeeze appears at the bottom.
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
}

// Pairs a stored language id with the logo file it must show.
struct LogoCase {
    int languageId;
    const char* logo;
};
// Prints the id and the logo in place of raw bytes when a case fails; it must stay in the
// namespace of LogoCase to be found.
void PrintTo(const LogoCase& c, std::ostream* os) {
    *os << c.languageId << " " << c.logo;
}

class TitleLogoTest : public TitleTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(TitleLogoTest, SavedLanguageShowsItsLogo) {
    openTitleFresh({}, GetParam().languageId);
    // The id is checked besides the logo because 1 and 10 both show engl.png, so the picture alone
    // could not tell them apart.
    EXPECT_EQ(LanguageID, GetParam().languageId);
    EXPECT_EQ(picture("img_Title"), GetParam().logo);
    EXPECT_TRUE(
        logged("LanguageID IsLocalAppLanguage true " + std::to_string(GetParam().languageId)));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TitleLogoTest,
                         ::testing::Values(LogoCase{0, "chi.png"}, LogoCase{1, "engl.png"},
                                           LogoCase{2, "Ger.png"}, LogoCase{3, "Spanish.png"},
                                           LogoCase{4, "Russian.png"}, LogoCase{5, "Korean.png"},
                                           LogoCase{6, "Japan.png"}, LogoCase{7, "Du.png"},
                                           LogoCase{8, "arab.png"}, LogoCase{9, "Hind.png"},
                                           LogoCase{10, "engl.png"}));

// Pairs a device language code with the id and logo it must lead to.
struct DeviceCase {
    const char* code;
    int languageId;
    const char* logo;
};
void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.code << " " << c.languageId;
}

class DeviceLanguageTest : public TitleTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceLanguageTest, DeviceLanguageChoosesTheLanguageWhenNonePicked) {
    SimOptions options;
    options.language = GetParam().code;
    // No saved language is passed, so the settings stay untouched and the log line below must say
    // false.
    openTitleFresh(options);
    EXPECT_EQ(LanguageID, GetParam().languageId);
    EXPECT_EQ(picture("img_Title"), GetParam().logo);
    EXPECT_TRUE(
        logged("LanguageID IsLocalAppLanguage false " + std::to_string(GetParam().languageId)));
}

// The code pt ends with the same id and logo as en, while fr keeps its own id 1 although it shows
// engl.png too.
INSTANTIATE_TEST_SUITE_P(
    Codes, DeviceLanguageTest,
    ::testing::Values(DeviceCase{"zh", 0, "chi.png"}, DeviceCase{"fr", 1, "engl.png"},
                      DeviceCase{"de", 2, "Ger.png"}, DeviceCase{"es", 3, "Spanish.png"},
                      DeviceCase{"ru", 4, "Russian.png"}, DeviceCase{"ko", 5, "Korean.png"},
                      DeviceCase{"ja", 6, "Japan.png"}, DeviceCase{"nl", 7, "Du.png"},
                      DeviceCase{"ar", 8, "arab.png"}, DeviceCase{"hi", 9, "Hind.png"},
                      DeviceCase{"en", 10, "engl.png"}, DeviceCase{"pt", 10, "engl.png"}));

TEST_F(TitleTest, SavedLanguageWinsOverTheDevice) {
    SimOptions options;
    options.language = "de";
    // The device code de alone would give id 2 and Ger.png, so 5 and Korean.png can only come from
    // the saved choice.
    openTitleFresh(options, 5);
    EXPECT_EQ(LanguageID, 5);
    EXPECT_EQ(picture("img_Title"), "Korean.png");
}

// The two cases, 2.7 s and 2.9 s, lie on either side of the moment when the title starts to take
// touches.
struct LockCase {
    double tapAt; // seconds after the title started
    bool opensLevelScreen;
};
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << "tap at " << c.tapAt << " s";
}

class TitleTouchLockTest : public TitleTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(TitleTouchLockTest, PlayButtonWaitsForTheEntryAnimations) {
    // Returns at the start of the title, so tapAt counts from there; goToTitle would not give that
    // starting point.
    openTitleFresh();
    sim().wait(GetParam().tapAt);
    size_t before = mark();
    tapNode("img_PlayButton");
    bool pressed = GetParam().opensLevelScreen;

    std::vector<std::string> sounds = audioLines(before);
    EXPECT_EQ(count(sounds, "playEffect Play Button.mp3"), pressed ? 1 : 0);
    EXPECT_EQ(count(sounds, "playEffect Partical.mp3"), pressed ? 1 : 0);
    // The burst exists only after a press that was accepted, so its absence shows that the early
    // tap was ignored.
    EXPECT_EQ(node("ps_Burst") != nullptr, pressed);

    // The level screen follows a second after the press, not sooner.
    sim().wait(0.9);
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
    // The first check falls 0.9 s after the tap, the second 1.2 s after it, on either side of the
    // one-second delay.
    sim().wait(0.3);
    EXPECT_EQ(sim().sceneName(), pressed ? "LevelScreen" : "WelCome_Scene");
}

INSTANTIATE_TEST_SUITE_P(Times, TitleTouchLockTest,
                         ::testing::Values(LockCase{2.7, false}, LockCase{2.9, true}));

TEST_F(TitleTest, PlayBurstStartsAtThePlayButton) {
    goToTitle();
    engine::Vec2 button = node("img_PlayButton")->getPosition();
    tapNode("img_PlayButton");
    engine::Node* burst = node("ps_Burst");
    ASSERT_NE(burst, nullptr);
    // The two positions can be compared directly because the burst and the button have the same
    // parent.
    EXPECT_EQ(burst->getPosition(), button);
    EXPECT_EQ(burst->getLocalZOrder(), 10);
}

TEST_F(TitleTest, SpokenTitlePlaysOnlyOnceWithinThreeAndAHalfSeconds) {
    goToTitle();
    sim().wait(0.2); // the voice from the build has had its 3 s
    size_t before = mark();
    tapNode("img_Title");
    EXPECT_EQ(count(audioLines(before), "playEffect moonpetal.mp3"), 1);
    // The logo also moves when it speaks, so a running action is a second sign that the tap was
    // taken.
    EXPECT_GT(node("img_Title")->numberOfRunningActions(), 0u);

    sim().wait(1.0); // touches are back after 0.5 s
    size_t second = mark();
    tapNode("img_Title");
    // Touches are back by now, so the silence comes from the longer wait on the voice and not from
    // the touch lock.
    EXPECT_EQ(count(audioLines(second), "playEffect moonpetal.mp3"), 0);

    // 1.0 + 2.6 puts this tap 3.6 s after the first but only 2.6 s after the second. That it
    // speaks shows that a silent tap does not start the wait again.
    sim().wait(2.6); // 3.5 s after the first tap
    size_t third = mark();
    tapNode("img_Title");
    EXPECT_EQ(count(audioLines(third), "playEffect moonpetal.mp3"), 1);
}

// A tap on empty space starts the same 3.5 s wait as a tap on the logo. The logo is silent 1.0 s
// later and speaks again 3.6 s later.
TEST_F(TitleTest, TapElsewhereUsesUpTheSpokenTitle) {
    goToTitle();
    sim().wait(0.2);
    sim().tap(kEmptySpot);
    sim().wait(1.0);
    size_t before = mark();
    tapNode("img_Title");
    EXPECT_TRUE(audioLines(before).empty());

    sim().wait(2.6);
    size_t later = mark();
    tapNode("img_Title");
    EXPECT_EQ(count(audioLines(later), "playEffect moonpetal.mp3"), 1);
}

TEST_F(TitleTest, WithSoundOffTheLogoNeverReacts) {
    launch();
    sim().frames(2);
    // Set after launch and before the title is built, so the whole life of the title runs with
    // sound off.
    sound_var = false;
    tapNode("img_Play");
    ASSERT_TRUE(waitForScene("WelCome_Scene"));
    sim().wait(4.0);
    size_t before = mark();
    for (int i = 0; i < 3; ++i) {
        tapNode("img_Title");
        EXPECT_EQ(node("img_Title")->numberOfRunningActions(), 0u);
        // Four seconds is longer than the 3.5 s wait, so the silence of the later taps cannot be
        // blamed on tapping too soon.
        sim().wait(4.0);
    }
    EXPECT_EQ(count(audioLines(before), "playEffect moonpetal.mp3"), 0);
}

// Samples the closed-eyes overlay every frame for a minute: each blink keeps the eyes shut half a
// second, and blinks start 4 or 5 s apart, counted from the start of one to the start of the
// next (the next blink is chosen when the last one begins, not when the eyes reopen).
TEST_F(TitleTest, PrincessBlinksEveryFourToFiveSeconds) {
    openTitleFresh();
    engine::Node* eyes = node("img_EyesClosed");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getOpacity(), 0);
    std::vector<int> starts, shutFrames;
    bool closed = false;
    // 3600 frames of simulated time are one minute at 60 frames per second.
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        sim().frames(1);
        int opacity = eyes->getOpacity();
        // The overlay switches between fully clear and fully opaque; a value in between would mean
        // a fade.
        ASSERT_TRUE(opacity == 0 || opacity == 255) << opacity << " at frame " << frame;
        bool now = opacity == 255;
        if (now && !closed)
            starts.push_back(frame);
        // A length is recorded when the eyes reopen, so a blink still shut at the last frame adds
        // a start but no length.
        if (!now && closed)
            shutFrames.push_back(frame - starts.back());
        closed = now;
    }
    // The first blink is chosen on the title's first frame.
    ASSERT_FALSE(starts.empty());
    // The first wait is 4 s (240 frames) or 5 s (300 frames). The two frames of slack allow for
    // title frames that ran before the counting began.
    EXPECT_TRUE(std::abs(starts[0] - 240) <= 2 || std::abs(starts[0] - 300) <= 2) << starts[0];
    // The bounds follow from the waits: with 5 s each time the starts fall at 300, 600 and so on
    // to 3600, which makes 12; with 4 s each time 3600 / 240 gives 15.
    ASSERT_GE(starts.size(), 12u) << "a minute holds at least 12 blinks";
    ASSERT_LE(starts.size(), 15u);
    int fourSeconds = 0, fiveSeconds = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        // Measured from start to start, so the half second with the eyes shut is part of the gap
        // and is not added to it.
        int gap = starts[i] - starts[i - 1];
        if (std::abs(gap - 240) <= 1)
            ++fourSeconds;
        else if (std::abs(gap - 300) <= 1)
            ++fiveSeconds;
        else
            ADD_FAILURE() << "blink " << i << " started " << gap << " frames after the one before";
    }
    EXPECT_GT(fourSeconds, 0) << "the 4 s wait never came up";
    EXPECT_GT(fiveSeconds, 0) << "the 5 s wait never came up";
    for (int frames : shutFrames)
        EXPECT_NEAR(frames, 30, 1); // half a second with the eyes shut
}

// The share frees the pictures of earlier scenes but keeps the title's own in the cache, so the
// next scene does not decode them again.
TEST_F(TitleTest, ShareKeepsThePicturesInUseCached) {
    goToTitle();
    auto& cache = sim().engine().textureCache();
    ASSERT_TRUE(cache.contains("bg.png"));
    ASSERT_TRUE(cache.contains("girl.png"));
    // The weak pointer does not keep the texture alive, so it expires once the last real owner
    // lets go.
    std::weak_ptr<engine::Texture> unused = cache.addImage("LevelBG.png");
    // Proves that the cache itself holds the texture; otherwise the expiry checked at the end
    // would say nothing about the share.
    ASSERT_FALSE(unused.expired());

    tapNode("btn_Setting");
    // The share button takes taps only from one second after the panel opens.
    sim().wait(1.5);
    tapNode("btn_Share");
    sim().frames(2);
    ASSERT_TRUE(logged("Image Captured Successfully"));
    for (const char* picture : {"bg.png", "girl.png", "eye.png", "play-button.png", "multi.png"})
        EXPECT_TRUE(cache.contains(picture)) << picture;
    // Expiry shows that the texture itself was released; the check after it shows that the cache
    // entry is gone as well.
    EXPECT_TRUE(unused.expired()) << "no scene shows the level screen's background";
    EXPECT_FALSE(cache.contains("LevelBG.png"));
}

// The title lists its members once: every member node carries its member's name, and a dump
// shows the value members as the scene holds them now.
TEST_F(TitleTest, MembersCarryTheirNamesAndShowInTheDump) {
    goToTitle();
    for (const char* name : {"img_Background", "img_Title", "img_Girl", "img_EyesClosed",
                             "img_EyeLash", "img_PlayButton", "img_LanguageButton", "menu_Setting",
                             "btn_Setting", "btn_Music", "btn_Share"})
        EXPECT_NE(node(name), nullptr) << name;
    // The lashes hang under the girl, so they follow her when she moves.
    EXPECT_EQ(node("img_EyeLash")->getParent(), node("img_Girl"));
    EXPECT_EQ(node("ps_Burst"), nullptr) << "no burst before the play button is pressed";

    // A dump holds the values of its moment, so a new one has to be taken after the tap to see the
    // flag change.
    engine::Json members = sim().dump()["members"];
    EXPECT_FALSE(members["flag_PanelOpen"].asBool());
    EXPECT_EQ(members["winSize"].items()[0].asNumber(), 768);
    tapNode("btn_Setting");
    sim().frames(2);
    EXPECT_TRUE(sim().dump()["members"]["flag_PanelOpen"].asBool());

    tapNode("img_PlayButton");
    sim().frames(2);
    // The cast also checks the type: a plain node under this name would come back null.
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("ps_Burst"));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), node("img_PlayButton")->getParent());
}

// With no popup open the key is handed to Java and the title stays the running scene.
TEST_F(TitleTest, BackKeyGoesToTheJavaSide) {
    goToTitle();
    size_t before = mark();
    sim().back();
    sim().frames(2);
    EXPECT_EQ(javaMethods(before), std::vector<std::string>{"getInstance"});
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
}

TEST_F(TitleTest, BackKeyClosesTheLanguagePopupFirst) {
    goToTitle();
    tapNode("img_LanguageButton");
    sim().frames(2);
    ASSERT_NE(node("layer_LanguagePopup"), nullptr);
    // This global has to follow the popup: set while it is open and cleared once the key closes
    // it.
    EXPECT_TRUE(isOpenMultiLanguage);

    size_t before = mark();
    sim().back();
    sim().frames(2);
    EXPECT_EQ(node("layer_LanguagePopup"), nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
    // The exact list also rules out getInstance, so this press is used up by the popup and does
    // not reach the activity.
    EXPECT_EQ(javaMethods(before), (std::vector<std::string>{"mainScreenTrue", "showMore"}));
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");

    // With the popup gone, the next press takes the ordinary way to the Java side.
    size_t second = mark();
    sim().back();
    sim().frames(2);
    EXPECT_EQ(javaMethods(second), std::vector<std::string>{"getInstance"});
}

} // namespace
