// Every level declares the pictures its build asks for, so they can be decoded before its first
// entry. Each level is built here on a fresh install and on a device that has finished the spa,
// with nothing chosen and with the princess dressed from the appearance selections, and what the
// build asked for is held against what its row declares: a declaration left behind by a change to
// a build fails, naming the pictures missing from it and those it declares in vain.

#include "GameTest.h"

#include "launch/LevelPictures.h"
#include "launch/LevelTable.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"

#include "engine/app/Engine.h"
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

class LevelBuildPictures : public GameTest, public ::testing::WithParamInterface<BuildCase> {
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

} // namespace
