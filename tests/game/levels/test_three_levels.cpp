// The whole game in a row on a fresh install (tests/scripts/playthrough.sim): the spa finished
// page by page, the makeup and the dress-up reached through their next buttons with every
// category chosen. Its trace must show what a player sees: the scenes in order, the unlock saved
// by the spa, each level completed, and the makeup still on in the dress-up.

#include "GameTest.h"

#include "Script.h"

#include "engine/base/Json.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ThreeLevels : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        start(); // a fresh install: only the spa is open
        Script script;
        Script::Error error;
        ASSERT_TRUE(Script::load(
            std::string(PRINCESS_SOURCE_DIR) + "/tests/scripts/playthrough.sim", script, error))
            << error.text();
        ASSERT_TRUE(script.run(sim()));
        for (const engine::Event& e : eventsOfType("dump"))
            dumps.push_back(e.fields);
    }

    static const engine::Json* nodeIn(const engine::Json& dump, const std::string& name) {
        for (const engine::Json& n : dump["nodes"].items())
            if (n["name"].asString() == name)
                return &n;
        return nullptr;
    }
    // Booleans or 0/1 numbers, as each level keeps them.
    static bool noneTrue(const engine::Json& list) {
        if (list.size() == 0)
            return false;
        for (const engine::Json& v : list.items())
            if (v.kind() == engine::Json::Kind::Bool ? v.asBool() : v.asNumber() != 0)
                return false;
        return true;
    }

    std::vector<engine::Json> dumps;
};

} // namespace

TEST_F(ThreeLevels, TheScenesFollowInTheOrderAPlayerGoesThroughThem) {
    std::vector<std::string> scenes;
    for (const engine::Event& e : eventsOfType("scene"))
        scenes.push_back(e.fields["scene"].asString());
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashActivity", "WelCome_Scene", "LevelScreen",
                                                "HelloWorld", "Play_MakeUp", "Play_DressUp"}));
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("no node named"), std::string::npos) << line;
}

TEST_F(ThreeLevels, TheSpaSavesTheUnlockAndEachLevelIsCompleted) {
    std::vector<std::string> settings = settingsLines();
    for (const char* written : {"set ENTRY=true", "set Makeup_Lock=1", "set Dressup_Lock=1"})
        EXPECT_NE(std::find(settings.begin(), settings.end(), written), settings.end()) << written;

    ASSERT_EQ(dumps.size(), 3u);
    const engine::Json& spa = dumps[0];
    EXPECT_EQ(spa["scene"].asString(), "HelloWorld");
    EXPECT_TRUE(spa["members"]["flag_SpaCompleted"].asBool());
    EXPECT_EQ(spa["settings"]["ENTRY"].dump(), "true");

    const engine::Json& makeup = dumps[1];
    EXPECT_EQ(makeup["scene"].asString(), "Play_MakeUp");
    // The completion burst plays and the praises start counting afresh.
    EXPECT_NE(nodeIn(makeup, "ps_PhaseComplete"), nullptr);
    EXPECT_TRUE(noneTrue(makeup["members"]["done_Flags"]))
        << makeup["members"]["done_Flags"].dump();

    const engine::Json& dressup = dumps[2];
    EXPECT_EQ(dressup["scene"].asString(), "Play_DressUp");
    EXPECT_NE(nodeIn(dressup, "ps_PhaseComplete"), nullptr);
    EXPECT_TRUE(noneTrue(dressup["members"]["done_Flags"]))
        << dressup["members"]["done_Flags"].dump();
}

TEST_F(ThreeLevels, TheMakeupIsStillOnInTheDressUp) {
    ASSERT_EQ(dumps.size(), 3u);
    const engine::Json& globals = dumps[2]["globals"];
    for (const char* chosen : {"Hair_var", "LipStick_var", "blush_var", "EyeLash_var",
                               "EyeLiner_var", "EyeShadow_var", "EyeLense_var", "EarRing_var",
                               "Nackless_var", "Dress_var", "Bow_var", "Purse_var", "Show_var"})
        EXPECT_GT(globals[chosen].asInt(), 0) << chosen;
    const engine::Json* lips = nodeIn(dumps[2], "img_Lips");
    const engine::Json* defaultLips = nodeIn(dumps[2], "img_LipsDefault");
    ASSERT_NE(lips, nullptr);
    ASSERT_NE(defaultLips, nullptr);
    EXPECT_TRUE((*lips)["visible"].asBool());
    EXPECT_FALSE((*defaultLips)["visible"].asBool());
    EXPECT_EQ((*lips)["image"].asString(),
              "dressupLips_ (" + std::to_string(globals["LipStick_var"].asInt()) + ").png");
}
