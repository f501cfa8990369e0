// The level screen: the tiles dimmed by the saved keys, taps on open and dimmed tiles, the back
// button and the back key.

#include "GameTest.h"

#include "SceneTree.h"

#include "engine/scene/Scene.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The saved level keys as the spa's completion (or a fresh install) leaves them.
struct LevelKeys {
    // A key of 1 opens its tile and 0 dims it, but makeup and dressup also need entry to be true.
    int spa, makeup, dressup;
    bool entry;
};

// The fixture for this screen: it opens the screen with chosen saved keys and reads tiles and
// sounds back in a form that is easy to compare.
class LevelScreenTest : public GameTest {
protected:
    // Launches with the level keys written beforehand (none: a fresh install seeds them) and
    // goes to the level screen.
    void openLevelScreen(std::optional<LevelKeys> keys = std::nullopt) {
        // The engine is started but not launched, so that the keys are already in the store when
        // the launch looks at them.
        start();
        if (keys) {
            auto& settings = sim().engine().settings();
            // First_Install at 1 makes the launch treat this as a later start. Otherwise it would
            // seed the level keys itself and overwrite the ones below.
            settings.setIntegerForKey("First_Install", 1);
            settings.setIntegerForKey("Spa_Lock", keys->spa);
            settings.setIntegerForKey("Makeup_Lock", keys->makeup);
            settings.setIntegerForKey("Dressup_Lock", keys->dressup);
            settings.setBoolForKey("ENTRY", keys->entry);
            settings.flush();
        }
        sim().launch();
        goToLevelScreen();
    }

    // A missing node gives -1, which no real opacity can be, so the comparison fails instead of
    // dereferencing null.
    int opacity(const std::string& name) const {
        engine::Node* n = node(name);
        return n ? int(n->getOpacity()) : -1;
    }

    int count(const std::vector<std::string>& lines, const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(LevelScreenTest, BuildShowsTheScreenAndSetsTheSound) {
    goToTitle();
    // Any value other than 0 would do. It makes the later check for 0 prove that building the
    // screen wrote the variable.
    Which_Page = 3;
    size_t before = mark();
    tapNode("img_PlayButton");
    ASSERT_TRUE(waitForScene("LevelScreen"));
    sim().frames(2);

    std::vector<std::string> calls = javaMethods(before);
    // Calls made before the first showMore are cut off. From there to the end, exactly the two
    // listed calls must follow.
    auto built = std::find(calls.begin(), calls.end(), "showMore");
    ASSERT_NE(built, calls.end());
    EXPECT_EQ(std::vector<std::string>(built, calls.end()),
              (std::vector<std::string>{"showMore", "mainScreenFalse"}));
    std::vector<std::string> sounds = audioLines(before);
    // The sounds are counted by line and the whole list is not compared, so other sounds since the
    // tap on the play button do not matter here.
    EXPECT_EQ(count(sounds, "musicVolume 0.2"), 1);
    EXPECT_EQ(count(sounds, "effectsVolume 1"), 1);
    EXPECT_EQ(Which_Page, 0);
    EXPECT_FALSE(isFromMainScreen);
    EXPECT_FLOAT_EQ(btnscaley, 0.85f);

    struct Expected {
        const char* name;
        const char* picture;
        engine::Vec2 position;
    };
    for (const Expected& e : {Expected{"img_Background", "LevelBG.png", {384, 512}},
                              Expected{"img_Back", "back button.png", {200, 940}},
                              Expected{"img_Language", "multi.png", {100, 940}},
                              Expected{"img_TileSpa", "tile_SPA.png", {195, 550}},
                              Expected{"img_TileMakeup", "MAKEUP.png", {573, 325}},
                              Expected{"img_TileDressup", "tile_DRESSUP.png", {200, 20}}}) {
        // The cast gives null both for a missing node and for one that is not a sprite, and the
        // assertion stops the test before the pointer is used.
        auto* sprite = dynamic_cast<engine::Sprite*>(node(e.name));
        ASSERT_NE(sprite, nullptr) << e.name;
        EXPECT_EQ(sprite->getFileName(), e.picture);
        EXPECT_EQ(sprite->getPosition(), e.position) << e.name;
    }
    // The tiles start flat and mirrored and grow in.
    EXPECT_FLOAT_EQ(node("img_TileSpa")->getScaleX(), -1);
    // The scene has already run two frames, so these exact start values also show that the growth
    // has not moved the tile yet.
    EXPECT_FLOAT_EQ(node("img_TileSpa")->getScaleY(), 0);
    sim().wait(2.4); // grown in by 1.1 s, done bouncing by 2.3 s
    EXPECT_FLOAT_EQ(node("img_TileSpa")->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node("img_TileSpa")->getScaleY(), 1);
    EXPECT_FLOAT_EQ(node("img_Back")->getScaleY(), 0.85f);
}

// One combination of saved keys and the opacity expected on each tile. Keys without a value stand
// for a fresh install.
struct DimCase {
    const char* label;
    std::optional<LevelKeys> keys;
    int spa, makeup, dressup; // opacities
};
// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of DimCase. It makes a failure show the label instead of raw bytes.
void PrintTo(const DimCase& c, std::ostream* os) {
    *os << c.label;
}

class LevelDimmingTest : public LevelScreenTest, public ::testing::WithParamInterface<DimCase> {};

TEST_P(LevelDimmingTest, SavedKeysDimTheTiles) {
    openLevelScreen(GetParam().keys);
    EXPECT_EQ(opacity("img_TileSpa"), GetParam().spa);
    EXPECT_EQ(opacity("img_TileMakeup"), GetParam().makeup);
    EXPECT_EQ(opacity("img_TileDressup"), GetParam().dressup);
}

// An open tile has opacity 255 and a dimmed one 100. BothOpenWithoutEntry stores 1 for makeup and
// dressup, yet both stay at 100 because ENTRY is false. SpaClosed shows that the tiles are judged
// separately: with spa and makeup at 0, dressup is still open.
INSTANTIATE_TEST_SUITE_P(
    KeyCombinations, LevelDimmingTest,
    ::testing::Values(DimCase{"FreshInstall", std::nullopt, 255, 100, 100},
                      DimCase{"SpaFinished", LevelKeys{1, 1, 1, true}, 255, 255, 255},
                      DimCase{"MakeupOpenWithoutEntry", LevelKeys{1, 1, 0, false}, 255, 100, 100},
                      DimCase{"BothOpenWithoutEntry", LevelKeys{1, 1, 1, false}, 255, 100, 100},
                      DimCase{"OnlyMakeupWithEntry", LevelKeys{1, 1, 0, true}, 255, 255, 100},
                      DimCase{"SpaClosed", LevelKeys{0, 0, 1, true}, 100, 100, 255}));

// The tile to tap, the scene it leads to and the position where its particle burst must appear.
struct TileCase {
    const char* tile;
    const char* scene;
    engine::Vec2 burst;
};
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.tile;
}

class OpenTileTest : public LevelScreenTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(OpenTileTest, OpenTileOpensItsLevelHalfASecondLater) {
    // All the tiles are open, so one set of keys serves the three parameters.
    openLevelScreen(LevelKeys{1, 1, 1, true});
    size_t before = mark();
    tapNode(GetParam().tile);
    EXPECT_EQ(count(audioLines(before), "playEffect Partical.mp3"), 1);
    engine::Node* burst = node("ps_Explosion");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), GetParam().burst);
    EXPECT_EQ(burst->getLocalZOrder(), 10);

    // Touches stay off once a level is chosen.
    size_t after = mark();
    // The spa tile is open with these keys, so a silent tap can only come from the touches being
    // off, not from dimming.
    tapNode("img_TileSpa");
    EXPECT_TRUE(eventsOfType("audio", after).empty());
    // The two waits bracket the half second: after 0.4 s the level screen must still be there,
    // after 0.6 s in all the new scene must run.
    sim().wait(0.4);
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
    sim().wait(0.2);
    EXPECT_EQ(sim().sceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Tiles, OpenTileTest,
                         ::testing::Values(TileCase{"img_TileDressup", "Play_DressUp", {157, 213}},
                                           TileCase{"img_TileMakeup", "Play_MakeUp", {572, 492}},
                                           TileCase{"img_TileSpa", "HelloWorld", {192, 724}}));

struct DimmedTapCase {
    const char* label;
    std::optional<LevelKeys> keys;
    const char* tile;
};
void PrintTo(const DimmedTapCase& c, std::ostream* os) {
    *os << c.label;
}

class DimmedTileTest : public LevelScreenTest,
                       public ::testing::WithParamInterface<DimmedTapCase> {};

TEST_P(DimmedTileTest, DimmedTileIgnoresTaps) {
    openLevelScreen(GetParam().keys);
    // Checks first that the tile really is dimmed. If it were open, the checks below would fail
    // for a different reason.
    ASSERT_EQ(opacity(GetParam().tile), 100);
    size_t before = mark();
    tapNode(GetParam().tile);
    // An open tile changes the scene after half a second, so one second is long enough to catch a
    // late change.
    sim().wait(1.0);
    EXPECT_TRUE(audioLines(before).empty());
    EXPECT_EQ(node("ps_Explosion"), nullptr);
    EXPECT_EQ(sim().sceneName(), "LevelScreen");

    // The screen still takes taps: the spa opens.
    tapNode("img_TileSpa");
    // A chosen level turns touches off, so a burst here proves that the dimmed tap did not count
    // as a choice.
    EXPECT_NE(node("ps_Explosion"), nullptr);
}

// The last case has the makeup key at 1 but ENTRY at false. The tap must follow the same rule as
// the dimming, not the key alone.
INSTANTIATE_TEST_SUITE_P(
    Tiles, DimmedTileTest,
    ::testing::Values(DimmedTapCase{"FreshMakeup", std::nullopt, "img_TileMakeup"},
                      DimmedTapCase{"FreshDressup", std::nullopt, "img_TileDressup"},
                      DimmedTapCase{"MakeupWithoutEntry", LevelKeys{1, 1, 1, false},
                                    "img_TileMakeup"}));

TEST_F(LevelScreenTest, TilesIgnoreTapsWhileTheyGrowIn) {
    // Tile taps work straight after goToLevelScreen in the other tests, which is too late for this
    // one. The screen is opened by hand so that the time since it appeared is known.
    goToTitle();
    tapNode("img_PlayButton");
    ASSERT_TRUE(waitForScene("LevelScreen"));
    // At 2.0 s the tiles have grown in but are still bouncing until about 2.3 s, and a tap must
    // still be ignored.
    sim().wait(2.0);
    size_t before = mark();
    tapNode("img_TileSpa");
    EXPECT_TRUE(audioLines(before).empty());
    sim().wait(1.0);
    tapNode("img_TileSpa");
    // The mark is from before both taps, so a count of one means the first was silent and the
    // second was taken.
    EXPECT_EQ(count(audioLines(before), "playEffect Partical.mp3"), 1);
}

TEST_F(LevelScreenTest, BackButtonReturnsToTheTitleAtOnce) {
    goToLevelScreen();
    size_t before = mark();
    tapNode("img_Back");
    // No frame is run between the tap and this check, so the scene change has to be complete when
    // tapNode returns. The back key below is given one frame.
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
    EXPECT_EQ(count(audioLines(before), "playEffect Play Button.mp3"), 1);
}

TEST_F(LevelScreenTest, BackKeyReturnsToTheTitle) {
    goToLevelScreen();
    sim().back();
    sim().frames(1);
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
}

TEST_F(LevelScreenTest, BackKeyOnlyClosesTheLanguagePopup) {
    goToLevelScreen();
    size_t opened = mark();
    tapNode("img_Language");
    // Opening the popup sends mainScreenFalse and then hideMore. Closing it sends mainScreenFalse
    // again, followed by showMore.
    EXPECT_EQ(javaMethods(opened), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    EXPECT_TRUE(isOpenMultiLanguage);
    engine::Node* popup = node("layer_LanguagePopup");
    ASSERT_NE(popup, nullptr);
    // The popup is a child of the level screen and not a scene of its own, which is why the scene
    // name stays the same while it is open.
    EXPECT_EQ(popup->getParent()->className(), "LevelScreen");
    EXPECT_EQ(popup->getPositionY(), -90);

    size_t before = mark();
    sim().back();
    sim().frames(2);
    EXPECT_EQ(node("layer_LanguagePopup"), nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(javaMethods(before), (std::vector<std::string>{"mainScreenFalse", "showMore"}));
    EXPECT_EQ(sim().sceneName(), "LevelScreen");

    // The first press was used up by the popup. With the popup gone, the second one leaves the
    // screen.
    sim().back();
    sim().frames(1);
    EXPECT_EQ(sim().sceneName(), "WelCome_Scene");
}

// The popup's background stops 90 points short of the top, where the language and back buttons
// still show: while the popup is open they must not open a second one or leave under it.
TEST_F(LevelScreenTest, TheButtonsAboveAnOpenPopupWaitForIt) {
    goToLevelScreen();
    // The popup's top edge lies at 1024 - 90 = 934, so a tap at 960 hits the part of the button
    // that stays uncovered.
    sim().tap(engine::Vec2(100, 960)); // the top of the language button
    ASSERT_NE(node("layer_LanguagePopup"), nullptr);
    // Without this wait the lock itself would swallow the next taps, and the test would pass
    // without checking the open popup.
    sim().wait(0.6); // the press's touch lock is over
    size_t before = mark();
    sim().tap(engine::Vec2(100, 960));
    sim().tap(engine::Vec2(200, 960)); // the top of the back button
    sim().frames(2);
    int popups = 0;
    // A lookup by name yields a single node and could not reveal a second popup, so the whole tree
    // is walked and the matches are added up.
    for (engine::Node* n : SceneTree::inDrawOrder(sim().engine().director().getRunningScene()))
        popups += n->getName() == "layer_LanguagePopup";
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
    EXPECT_TRUE(audioLines(before).empty());

    // The ignored taps must not have upset the popup's state: one back key still closes it and
    // clears the flag.
    sim().back();
    sim().frames(2);
    EXPECT_EQ(node("layer_LanguagePopup"), nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
}

} // namespace
