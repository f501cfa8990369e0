// Every file the dress-up asks for while it is built and played must be in the content pack: a
// name the pack lacks would show as an empty sprite, a silent line or a missing burst.

#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST_F(DressUpTest, EveryFileTheDressUpAsksForIsInThePack) {
    enterDressUp([] {
        // The makeup carried over, so its dress-up pictures are asked for too.
        EyeLense_var = 10;
        EyeLiner_var = 10;
        EyeShadow_var = 10;
        EyeLash_var = 10;
        LipStick_var = 10;
        blush_var = 10;
    });
    waitForEntrance();
    // Every thumbnail of every page once, so every worn picture, burst and praise is asked for.
    for (const char* category : {"Bow", "Dress", "Earring", "Hair", "Necklace", "Pures", "Shoes"}) {
        pressCategory(std::string("btn_") + category);
        sim().wait(0.35);
        int count = std::string(category) == "Earring" || std::string(category) == "Necklace" ||
                            std::string(category) == "Pures"
                        ? 10
                        : 9;
        int first = std::string(category) == "Pures" ? 2 : 1;
        for (int n = first; n <= count; ++n) {
            if (n == 6)
                tapNode("img_ArrowDown");
            pressThumbnail(std::string("thumb_") + category + "[" + std::to_string(n - 1) + "]");
            sim().wait(0.7); // past the bounce
        }
        // Taking the last one off asks for the picture she falls back to.
        pressThumbnail(std::string("thumb_") + category + "[" + std::to_string(count - 1) + "]");
    }
    sim().wait(1.5);

    const auto& files = sim().engine().files();
    const auto& asked = files.requestedNames();
    std::vector<std::string> missing;
    for (const auto& name : asked)
        if (!fs::is_regular_file(fs::path(files.contentDir()) / name))
            missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "missing from the pack: " << ::testing::PrintToString(missing);
    for (const char* name : {"DressUp_Background.png", "Dressup_Eyecolor_ (10).png",
                             "thumb_dressup_Hair_ (9).png", "Pures_ (10).png", "Dress_ (10).png",
                             "PhaseCompleteParticle.plist", "NeckleasChange.plist",
                             "select a nice hand bag for me.mp3", "i want to look defferent.mp3"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
}

} // namespace
