// The scripted play-through of the whole spa (tests/scripts/spa.sim), run as a player would run
// it with the simulator: every page is finished, the spa completes, and the pictures of the
// pages in use are drawn.

#include "spa/SpaTest.h"

#include "Script.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class SpaPlayThroughTest : public SpaTest {};

TEST_F(SpaPlayThroughTest, TheScriptFinishesTheWholeSpa) {
    Script script;
    Script::Error error;
    ASSERT_TRUE(
        Script::load(std::string(PRINCESS_SOURCE_DIR) + "/tests/scripts/spa.sim", script, error))
        << error.text();
    start();
    // The script's pictures land in this test's own directory.
    fs::path previous = fs::current_path();
    fs::current_path(dataDir_);
    bool ran = script.run(sim());
    fs::current_path(previous);
    ASSERT_TRUE(ran);

    EXPECT_EQ(sim().sceneName(), "HelloWorld");
    EXPECT_TRUE(FlagForPageoneSpa);
    EXPECT_TRUE(FlagForPagetwoSpa);
    EXPECT_TRUE(flagforPageThreeSpa);
    EXPECT_TRUE(FlagForpageFOurSpa);
    EXPECT_TRUE(flag("flag_SpaCompleted"));
    auto& settings = sim().engine().settings();
    EXPECT_TRUE(settings.getBoolForKey("ENTRY"));
    EXPECT_EQ(settings.getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_EQ(settings.getIntegerForKey("Dressup_Lock"), 1);
    for (const char* picture :
         {"spa_page1.png", "spa_page2.png", "spa_page3.png", "spa_page4.png", "spa_done.png"})
        EXPECT_TRUE(fs::exists(fs::path(dataDir_) / picture)) << picture;
}

} // namespace
