// A level's first entry in a fresh process builds from pictures already decoded. Every level
// declares the pictures its build asks for: each level is built here on a fresh install and on a
// device that has finished the spa, with nothing chosen and with the princess dressed from the
// appearance selections, and what the build asked for is held against what its row declares (a
// declaration left behind by a change to a build fails, naming the pictures missing from it and
// those it declares in vain). Then every way into a level finds the declared pictures decoded
// before the tap that leads there, and the build after the tap decodes nothing.

#include "GameTest.h"

#include "launch/LevelPictures.h"
#include "launch/LevelTable.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Json.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct BuildCase {
    const char* name;
    LevelId level;
    bool spaFinished;
    // Every appearance selection set to this item (0: nothing chosen).
    int chosen;
};

std::ostream& operator<<(std::ostream& out, const BuildCase& c) {
    return out << c.name;
}

class LevelEntryPictures : public GameTest {
protected:
    void enterLevelScreen(bool spaFinished) {
        start();
        if (spaFinished) {
            engine::SettingsStore& settings = sim().engine().settings();
            settings.setIntegerForKey(First_Install, 1);
            for (const char* lock : {Spa_Lock, Makeup_Lock, Dressup_Lock})
                settings.setIntegerForKey(lock, 1);
            settings.setBoolForKey(Keys::ENTRY, true);
            settings.flush();
        }
        sim().launch();
        goToLevelScreen();
    }

    engine::TextureCache& cache() { return sim().engine().textureCache(); }

    static std::vector<std::string> declaredPicturesOf(LevelId id) {
        const Level* level = Levels::find(id);
        EXPECT_NE(level, nullptr);
        return level && level->buildPictures ? level->buildPictures() : std::vector<std::string>{};
    }

    static void chooseEverything(int item) {
        for (int* selection : {&Hair_var, &LipStick_var, &blush_var, &EyeLash_var, &EyeLiner_var,
                               &EyeShadow_var, &EyeLense_var, &EarRing_var, &Nackless_var,
                               &Dress_var, &Bow_var, &Purse_var, &Show_var})
            *selection = item;
    }

    static std::string listed(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "\"" : ", \"") + name + "\"";
        return text.empty() ? "none" : text;
    }

    // Names of a that b lacks, sorted.
    static std::vector<std::string> lacking(const std::vector<std::string>& a,
                                            const std::vector<std::string>& b) {
        const std::set<std::string> in(b.begin(), b.end());
        std::set<std::string> out;
        for (const std::string& name : a)
            if (!in.count(name))
                out.insert(name);
        return {out.begin(), out.end()};
    }
};

class LevelBuildPictures : public LevelEntryPictures,
                           public ::testing::WithParamInterface<BuildCase> {};

TEST_P(LevelBuildPictures, TheDeclaredListIsWhatTheBuildAsksFor) {
    const BuildCase& c = GetParam();
    enterLevelScreen(c.spaFinished);
    chooseEverything(c.chosen);
    const Level* level = Levels::find(c.level);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->buildPictures, nullptr) << "the row declares no pictures";
    const std::vector<std::string> declared = level->buildPictures();

    SceneRoutes::openLevel(c.level);
    const std::vector<std::string> asked =
        sim().engine().textureCache().pictureList(LevelPictures::listName(c.level));

    ASSERT_GT(asked.size(), 10u) << "the build was noted";
    const std::vector<std::string> missing = lacking(asked, declared);
    const std::vector<std::string> extra = lacking(declared, asked);
    EXPECT_TRUE(missing.empty()) << "asked for by the build but not declared: " << listed(missing);
    EXPECT_TRUE(extra.empty()) << "declared but not asked for by the build: " << listed(extra);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, LevelBuildPictures,
    ::testing::Values(BuildCase{"SpaFreshInstall", LevelId::Spa, false, 0},
                      BuildCase{"SpaFinished", LevelId::Spa, true, 0},
                      BuildCase{"SpaAfterChoices", LevelId::Spa, true, 3},
                      BuildCase{"MakeUpFreshInstall", LevelId::MakeUp, false, 0},
                      BuildCase{"MakeUpFinished", LevelId::MakeUp, true, 0},
                      BuildCase{"MakeUpFirstItems", LevelId::MakeUp, true, 1},
                      BuildCase{"MakeUpThirdItems", LevelId::MakeUp, true, 3},
                      BuildCase{"MakeUpSeventhItems", LevelId::MakeUp, true, 7},
                      BuildCase{"DressUpFreshInstall", LevelId::DressUp, false, 0},
                      BuildCase{"DressUpFinished", LevelId::DressUp, true, 0},
                      BuildCase{"DressUpFirstItems", LevelId::DressUp, true, 1},
                      BuildCase{"DressUpThirdItems", LevelId::DressUp, true, 3},
                      BuildCase{"DressUpSeventhItems", LevelId::DressUp, true, 7}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// A way into a level: the screen it starts from (entered from the level screen's tile), the tap
// that leads on, and the level it opens.
struct EntryCase {
    const char* name;
    const char* startTile; // null: the way starts on the level screen itself
    const char* startScene;
    const char* tap;
    LevelId level;
    const char* levelScene;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.name;
}

class LevelEntry : public LevelEntryPictures, public ::testing::WithParamInterface<EntryCase> {};

// On a fresh process nothing of the level was built before, so only its declaration can say
// what to decode; the pictures are all there before the tap that leads in, and the level's
// build decodes none of its own.
TEST_P(LevelEntry, TheLevelsPicturesAreDecodedBeforeItsBuildOnAFreshProcess) {
    const EntryCase& c = GetParam();
    enterLevelScreen(true);
    if (c.startTile) {
        tapNode(c.startTile);
        ASSERT_TRUE(waitForScene(c.startScene));
        sim().wait(3);
    }
    const std::vector<std::string> declared = declaredPicturesOf(c.level);
    ASSERT_GT(declared.size(), 20u);
    if (c.startTile) {
        EXPECT_EQ(notCached(declared), std::vector<std::string>{}) << "decoded before the tap";
        EXPECT_EQ(cache().picturesWaiting(), 0u);
    }

    tapNode(c.tap);
    if (!c.startTile) {
        // The level screen changes half a second (30 frames) after the tap.
        sim().frames(25);
        ASSERT_EQ(sim().sceneName(), "LevelScreen");
        EXPECT_EQ(notCached(declared), std::vector<std::string>{}) << "decoded during the wait";
        EXPECT_EQ(cache().picturesWaiting(), 0u);
    }
    const size_t decodedBefore = cache().picturesDecoded();
    ASSERT_TRUE(waitForScene(c.levelScene));
    EXPECT_EQ(cache().picturesDecoded(), decodedBefore) << "the level's build decoded pictures";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, LevelEntry,
    ::testing::Values(EntryCase{"TileToSpa", nullptr, nullptr, "img_TileSpa", LevelId::Spa,
                                "HelloWorld"},
                      EntryCase{"TileToMakeUp", nullptr, nullptr, "img_TileMakeup", LevelId::MakeUp,
                                "Play_MakeUp"},
                      EntryCase{"TileToDressUp", nullptr, nullptr, "img_TileDressup",
                                LevelId::DressUp, "Play_DressUp"},
                      EntryCase{"SpaNextArrowToMakeUp", "img_TileSpa", "HelloWorld",
                                "img_NextLevel", LevelId::MakeUp, "Play_MakeUp"},
                      EntryCase{"MakeUpNextButtonToDressUp", "img_TileMakeup", "Play_MakeUp",
                                "btn_Next", LevelId::DressUp, "Play_DressUp"}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Pictures decoded ahead for a level the player then does not enter are held by the cache alone:
// the title's share, which empties the cache of what no scene shows, takes them with the rest.
TEST_F(LevelEntryPictures, PicturesDecodedAheadForALevelNotEnteredLeaveWithTheTitlesShare) {
    enterLevelScreen(true);
    tapNode("img_TileSpa");
    ASSERT_TRUE(waitForScene("HelloWorld"));
    sim().wait(3);
    const std::vector<std::string> makeup = declaredPicturesOf(LevelId::MakeUp);
    ASSERT_EQ(notCached(makeup), std::vector<std::string>{}) << "decoded ahead in the spa";

    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen"));
    sim().wait(3);
    sim().back();
    ASSERT_TRUE(waitForScene("WelCome_Scene"));
    sim().wait(3);
    tapNode("btn_Setting");
    sim().wait(1.1);
    tapNode("btn_Share");
    sim().frames(1);
    ASSERT_TRUE(logged("Image Captured Successfully"));
    const std::set<std::string> shown = picturesShown();
    std::vector<std::string> kept;
    for (const std::string& picture : makeup)
        if (cache().contains(picture) && !shown.count(picture))
            kept.push_back(picture);
    EXPECT_EQ(kept, std::vector<std::string>{}) << "only what the title shows stays";
    EXPECT_GT(notCached(makeup).size(), makeup.size() / 2) << "the share emptied the cache";
    EXPECT_EQ(cache().picturesWaiting(), 0u);
}

} // namespace
