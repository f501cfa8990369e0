// The language popup over the title and over the level screen: its layout, its background that
// keeps taps away from the screen below, the close button and picking a language.

#include "GameTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Opens the language popup from either the title or the level screen, then checks its layout and
// what a tap on its background, close button or languages does. Tests take a mark just before the
// tap under study, so the sounds, Java calls, settings writes and scene changes they read back
// belong to that tap and what follows it. Closing must leave the screen below as it was, while
// picking a language must save it and bring in a fresh title. The parameterised cases repeat these
// checks for both screens.
enum class Screen { Title, LevelScreen };

// The result is compared with the simulator's scene name and also printed as the case's
// description, so it must match the real scene name exactly.
const char* sceneOf(Screen s) {
    return s == Screen::Title ? "WelCome_Scene" : "LevelScreen";
}

// Builds the names that array nodes go by: indexed("btn_Language", 3) gives "btn_Language[3]".
std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

class LanguagePopupTest : public GameTest {
protected:
    // Goes to the screen, opens the popup and waits until the screen below takes taps again.
    void openPopupOn(Screen screen) {
        // The two screens name their language button differently, so the way in depends on the
        // screen.
        if (screen == Screen::Title) {
            goToTitle();
            tapNode("img_LanguageButton");
        } else {
            goToLevelScreen();
            tapNode("img_Language");
        }
        sim().wait(0.6);
        ASSERT_NE(node("layer_LanguagePopup"), nullptr);
    }

    // Whether a point lies on one of the popup's own buttons.
    bool onPopupButton(engine::Vec2 p) const {
        // The background and the box are left out on purpose, since the background test taps there
        // and expects nothing to happen.
        std::vector<std::string> names{"btn_Close"};
        for (int i = 0; i < 11; ++i)
            names.push_back(indexed("btn_Language", i));
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            engine::Node* n = node(name);
            // A name with no node counts as not hit and is not dereferenced.
            return n && n->worldBoundingBox().containsPoint(p);
        });
    }

    // Tries the node as a menu item first and then as a sprite. A missing node, or one of another
    // kind, yields a text naming it, so a comparison fails with a readable message instead of a
    // null access.
    std::string picture(const std::string& name) const {
        if (auto* item = dynamic_cast<engine::MenuItemImage*>(node(name)))
            return item->currentImageFile();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node(name)))
            return sprite->getFileName();
        return "<nothing named " + name + ">";
    }
};

TEST_F(LanguagePopupTest, OpensOverTheTitleWithElevenLanguages) {
    goToTitle();
    size_t before = mark();
    tapNode("img_LanguageButton");
    // The whole list is compared, so the order counts and an extra call would fail too.
    EXPECT_EQ(javaMethods(before), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    EXPECT_EQ(audioLines(before), std::vector<std::string>{"playEffect Play Button.mp3"});
    EXPECT_TRUE(isFromMainScreen);
    EXPECT_TRUE(isOpenMultiLanguage);

    engine::Node* popup = node("layer_LanguagePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(0, -90));
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(popup->getTag(), 2373);
    ASSERT_NE(popup->getParent(), nullptr);
    EXPECT_EQ(popup->getParent()->className(), "WelCome_Scene");

    EXPECT_EQ(picture("btn_PopupBackground"), "PopUp_Bg.png");
    EXPECT_EQ(picture("img_PopupBox"), "PopUp_Box.png");
    EXPECT_EQ(picture("btn_Close"), "PopUp_Close.png");
    EXPECT_EQ(node("menu_PopupBackground")->getPosition(), engine::Vec2(384, 512));
    EXPECT_EQ(node("menu_Close")->getPosition(), engine::Vec2(675, 850));
    EXPECT_EQ(node("btn_Close")->getTag(), 1001);
    EXPECT_EQ(node("btn_PopupBackground")->getTag(), 1000);

    // Rows of three at x 180, 380 and 580, filled from the top left, with two in the last row.
    // Language 4, for instance, is the middle of the second row, (380, 570).
    const engine::Vec2 slots[] = {{180, 740}, {380, 740}, {580, 740}, {180, 570},
                                  {380, 570}, {580, 570}, {180, 400}, {380, 400},
                                  {580, 400}, {180, 240}, {380, 240}};
    for (int i = 0; i < 11; ++i) {
        engine::Node* item = node(indexed("btn_Language", i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(picture(indexed("btn_Language", i)), "Language_" + std::to_string(i) + ".png");
        EXPECT_EQ(item->getTag(), i);
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.6f);
        // The place is read from the menu that wraps each item, while the tag and the 0.6 scale
        // belong to the item itself.
        EXPECT_EQ(node(indexed("menu_Language", i))->getPosition(), slots[i]) << i;
    }
}

class PopupBackgroundTest : public LanguagePopupTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(PopupBackgroundTest, TapsOnTheBackgroundDoNothing) {
    openPopupOn(Screen::Title);
    // A spot of the title under the popup (its buttons, its logo) or of the popup's box.
    engine::Vec2 spot = centre(GetParam());
    // A tap on a popup button would rightly do something, so a layout change that moved a button
    // over this spot has to stop the test here and not look like a leaking tap.
    ASSERT_FALSE(onPopupButton(spot)) << GetParam() << " lies under a popup button";

    size_t before = mark();
    sim().tap(spot);
    // As long as the close test allows the play button to reach the level screen, so a tap that
    // leaked through would have time to show as a scene change.
    sim().wait(1.5);
    EXPECT_TRUE(audioLines(before).empty());
    EXPECT_TRUE(javaMethods(before).empty());
    EXPECT_TRUE(settingsLines(before).empty());
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
    EXPECT_NE(node("layer_LanguagePopup"), nullptr);
    EXPECT_EQ(node("ps_Burst"), nullptr);
    EXPECT_TRUE(isOpenMultiLanguage);
}

INSTANTIATE_TEST_SUITE_P(Spots, PopupBackgroundTest,
                         ::testing::Values("img_PlayButton", "img_Title", "img_Girl",
                                           "img_PopupBox"));

// The Java calls are listed in the order they are expected, and the whole list must match.
struct CloseCase {
    Screen screen;
    std::vector<std::string> javaCalls;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << sceneOf(c.screen);
}

class PopupCloseTest : public LanguagePopupTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PopupCloseTest, CloseReturnsToTheScreenBelowUnchanged) {
    openPopupOn(GetParam().screen);
    int languageBefore = LanguageID;
    // Taken after the popup is open, so the sound and the Java calls of opening it are not
    // counted.
    size_t before = mark();
    tapNode("btn_Close");
    EXPECT_EQ(node("layer_LanguagePopup"), nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(javaMethods(before), GetParam().javaCalls);
    EXPECT_EQ(audioLines(before), std::vector<std::string>{"playEffect Play Button.mp3"});
    EXPECT_TRUE(settingsLines(before).empty());
    EXPECT_EQ(LanguageID, languageBefore);
    // Unlike picking a language, closing must not replace the scene, not even with a new one of
    // the same name.
    EXPECT_TRUE(eventsOfType("scene", before).empty());
    EXPECT_EQ(sim().sceneName(), sceneOf(GetParam().screen));

    // The screen below takes taps again.
    if (GetParam().screen == Screen::Title) {
        // Using a button of the screen below proves that it takes taps again. Play is given 1.5 s
        // to change the scene, Back only 0.1 s.
        tapNode("img_PlayButton");
        EXPECT_TRUE(waitForScene("LevelScreen", 1.5));
    } else {
        tapNode("img_Back");
        EXPECT_TRUE(waitForScene("WelCome_Scene", 0.1));
    }
}

// Opening over the title calls mainScreenFalse and hideMore, and closing there answers both in
// reverse order. Over the level screen only showMore is expected.
INSTANTIATE_TEST_SUITE_P(Screens, PopupCloseTest,
                         ::testing::Values(CloseCase{Screen::Title, {"showMore", "mainScreenTrue"}},
                                           CloseCase{Screen::LevelScreen, {"showMore"}}));

// Different languages can share a logo: 1 and 10 both show engl.png. The logo alone therefore
// cannot prove the pick, and the test compares LanguageID as well.
struct PickCase {
    Screen screen;
    int language;
    const char* logo;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << sceneOf(c.screen) << " language " << c.language;
}

class PopupPickTest : public LanguagePopupTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PopupPickTest, PickingALanguageKeepsItAndRebuildsTheTitle) {
    openPopupOn(GetParam().screen);
    int language = GetParam().language;
    size_t before = mark();
    tapNode(indexed("btn_Language", language));

    std::vector<std::string> sounds = audioLines(before);
    // Guards the two indexed reads below; further sounds may follow, as the new title plays its
    // own.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "playEffect Play Button.mp3");
    EXPECT_EQ(sounds[1], "playEffect setting button.mp3");
    // The new title speaks its name again.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playEffect moonpetal.mp3"), 1);

    std::vector<std::string> writes = settingsLines(before);
    ASSERT_GE(writes.size(), 4u);
    // Only the first four writes are compared, so later ones are allowed. Each value is flushed
    // before the next is set.
    EXPECT_EQ(
        std::vector<std::string>(writes.begin(), writes.begin() + 4),
        (std::vector<std::string>{"set IsLocalAppLanguage=true", "flush",
                                  "set MyMultiLanguageID=" + std::to_string(language), "flush"}));
    auto& settings = sim().engine().settings();
    EXPECT_TRUE(settings.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(settings.getIntegerForKey("MyMultiLanguageID"), language);

    auto calls = eventsOfType("java", before);
    ASSERT_FALSE(calls.empty());
    // Only the first call is pinned down; the new title may add others after it. The language
    // travels as text, so 3 arrives as "3".
    EXPECT_EQ(calls[0].fields["method"].asString(), "call_multilang");
    ASSERT_EQ(calls[0].fields["args"].size(), 1u);
    EXPECT_EQ(calls[0].fields["args"].items()[0].asString(), std::to_string(language));

    // Whichever screen opened the popup, a fresh title takes over.
    auto scenes = eventsOfType("scene", before);
    // Exactly one scene change: from the level screen too, the title comes directly with nothing
    // in between.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].fields["scene"].asString(), "WelCome_Scene");
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
    EXPECT_EQ(node("layer_LanguagePopup"), nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(LanguageID, language);
    auto* logo = dynamic_cast<engine::Sprite*>(node("img_Title"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFileName(), GetParam().logo);
}

// Picking 10, already in use, must go through the same saving and rebuilding as a real change.
INSTANTIATE_TEST_SUITE_P(Choices, PopupPickTest,
                         ::testing::Values(PickCase{Screen::Title, 3, "Spanish.png"},
                                           PickCase{Screen::Title, 10,
                                                    "engl.png"}, // the language already in use
                                           PickCase{Screen::LevelScreen, 6, "Japan.png"},
                                           PickCase{Screen::LevelScreen, 1, "engl.png"}));

TEST_F(LanguagePopupTest, PickedLanguageOutlivesAChangeOfDeviceLanguage) {
    openPopupOn(Screen::Title);
    tapNode("btn_Language[2]");
    ASSERT_EQ(LanguageID, 2);

    SimOptions later;
    later.language = "fr";
    // Starts the game a second time within the test, now on a French device. The language must
    // come from what the first run saved, so LanguageID stays 2 and the title shows Ger.png.
    launch(later);
    goToTitle();
    EXPECT_EQ(LanguageID, 2);
    auto* logo = dynamic_cast<engine::Sprite*>(node("img_Title"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFileName(), "Ger.png");
}

} // namespace
