// Every file the game asks for while its scenes are built and played must be in the content pack:
// a name the pack lacks would show as an empty sprite or a silent sound.

#include "GameTest.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ContentLookups : public GameTest {
protected:
    // Plays through every scene that exists, touching what loads pictures, particles and sounds.
    void playThroughFrontEnd() {
        goToTitle();
        tapNode("btn_Setting");
        sim().wait(1.2);
        tapNode("btn_Music");
        tapNode("btn_Share");
        sim().wait(2.5);
        tapNode("img_Title");
        sim().wait(0.6);
        tapNode("img_LanguageButton");
        sim().wait(0.6);
        tapNode("btn_Close");
        sim().wait(0.6);
        tapNode("img_PlayButton");
        ASSERT_TRUE(waitForScene("LevelScreen"));
        sim().wait(3.0);
        tapNode("img_Language");
        sim().wait(0.6);
        tapNode("btn_Language[3]");
        ASSERT_TRUE(waitForScene("WelCome_Scene"));
        sim().wait(3.0);
    }
};

TEST_F(ContentLookups, EveryFileTheFrontEndAsksForIsInThePack) {
    launch();
    playThroughFrontEnd();
    const auto& files = sim().engine().files();
    const auto& asked = files.requestedNames();
    ASSERT_FALSE(asked.empty());
    std::vector<std::string> missing;
    for (const auto& name : asked)
        if (!fs::is_regular_file(fs::path(files.contentDir()) / name))
            missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "missing from the pack: " << ::testing::PrintToString(missing);
}

TEST_F(ContentLookups, FrontEndAsksForItsPicturesSoundsAndParticles) {
    launch();
    playThroughFrontEnd();
    const auto& asked = sim().engine().files().requestedNames();
    auto askedFor = [&](const std::string& name) {
        return std::find(asked.begin(), asked.end(), name) != asked.end();
    };
    for (const char* name : {"splash_vendalux_portarit.png", "play_portrait.png", "bg.png",
                             "girl.png", "Setting.png", "PopUp_Bg.png", "Language_10.png",
                             "LevelBG.png", "tile_SPA.png", "MAIN SCREEN.mp3", "moonpetal.mp3"})
        EXPECT_TRUE(askedFor(name)) << name;
}

} // namespace
