// The dress-up play-through script (tests/scripts/dressup_playthrough.sim) on a device where
// the spa has been finished: its trace must show what a player sees and hears, from the splash
// to the completion burst.

#include "DressUpTest.h"

#include "Script.h"
#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Plays the whole script once and then judges the run from what it left behind. runScript writes
// the settings that the script starts from, loads it and runs it to the end; the test afterwards
// reads the scene events, the log, the sounds, the shared variables and the two dumps the script
// took. The first dump shows the level before anything was chosen and the second the state after
// completion. nodeIn finds a node by name in such a dump.
class DressUpPlayThrough : public DressUpTest {
protected:
    // Returns void because a failing ASSERT leaves the function with a bare return.
    void runScript() {
        start();
        // Needs start() first, which makes the engine available; the settings must be written
        // before the script runs, as it begins at the splash and passes through the level screen.
        auto& settings = sim().engine().settings();
        settings.setIntegerForKey("First_Install", 1);
        for (const char* lock : {"Spa_Lock", "Makeup_Lock", "Dressup_Lock"})
            settings.setIntegerForKey(lock, 1);
        settings.setBoolForKey("ENTRY", true);
        settings.flush();

        Script script;
        Script::Error error;
        ASSERT_TRUE(Script::load(std::string(PRINCESS_SOURCE_DIR) +
                                     "/tests/scripts/dressup_playthrough.sim",
                                 script, error))
            << error.text();
        ASSERT_TRUE(script.run(sim()));
    }

    // Gives the first node of that name, or null. The pointer leads into the dump, so the dump
    // must outlive it.
    const engine::Json* nodeIn(const engine::Json& dump, const std::string& name) const {
        for (const engine::Json& n : dump["nodes"].items())
            if (n["name"].asString() == name)
                return &n;
        return nullptr;
    }
};

TEST_F(DressUpPlayThrough, EveryCategoryChosenAndTheLevelCompleted) {
    runScript();

    std::vector<std::string> scenes;
    for (const engine::Event& e : eventsOfType("scene"))
        scenes.push_back(e.fields["scene"].asString());
    // Compared as a whole list, so an extra, repeated or missing scene fails as well.
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashActivity", "WelCome_Scene", "LevelScreen",
                                                "Play_DressUp"}));
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("no node named"), std::string::npos) << line;

    // She greets the player, asks for each kind of item as its panel opens, and answers each.
    std::vector<std::string> heard = effects();
    const char* asked[] = {"i want to look defferent.mp3",
                           "can you selest a nice crown for me _.mp3",
                           "I WISH TO WEAR A GOWN OF YOUR CHOICE.mp3",
                           "can i have a nice pair of earrings.mp3",
                           "plz do a nice hairstyle.mp3",
                           "i wish to have a maching necklace.mp3",
                           "select a nice hand bag for me.mp3",
                           "can i have a pair of shoes please.mp3"};
    // Each search starts at the previous hit, so the voices must come in this order with any other
    // sounds between them. If one is missing, the search stays at the end and the later ones fail
    // too.
    auto at = heard.begin();
    for (const char* voice : asked) {
        at = std::find(at, heard.end(), std::string("playEffect ") + voice);
        EXPECT_NE(at, heard.end()) << voice << " was not heard in its turn";
    }
    // Only presence counts here, not order. Six names cover seven categories, because dress and
    // shoes share a sound.
    for (const char* sparkle :
         {"3.sparcle for eyeshadow.mp3", "view_touch 2.mp3", "view_touch 3.mp3", "Partical.mp3",
          "eye sparcle tap.mp3", "view_touch 7.mp3"})
        EXPECT_GE(count(heard, std::string("playEffect ") + sparkle), 1) << sparkle;

    // What she wears, as the shared state and the last snapshot show it.
    EXPECT_EQ(Bow_var, 4);
    EXPECT_EQ(Dress_var, 3);
    EXPECT_EQ(EarRing_var, 7);
    EXPECT_EQ(Hair_var, 2);
    EXPECT_EQ(Nackless_var, 5);
    EXPECT_EQ(Purse_var, 6);
    EXPECT_EQ(Show_var, 2);

    std::vector<engine::Event> dumps = eventsOfType("dump");
    // Guards the two indexes used below, and fails if the script takes more dumps than expected.
    ASSERT_EQ(dumps.size(), 2u);
    const engine::Json& first = dumps[0].fields;
    EXPECT_EQ(first["scene"].asString(), "Play_DressUp");
    EXPECT_EQ(first["members"]["done_Flags"].dump(), "[0,0,0,0,0,0,0]");
    EXPECT_EQ(nodeIn(first, "ps_PhaseComplete"), nullptr);

    const engine::Json& last = dumps[1].fields;
    // Reads the same as in the first dump, so the flags alone cannot show completion; the burst
    // node, absent there and present here, does.
    EXPECT_EQ(last["members"]["done_Flags"].dump(), "[0,0,0,0,0,0,0]")
        << "the completion clears the flags";
    // Shoes, the last category opened; completing the level leaves the panel as it was.
    EXPECT_EQ(last["members"]["panel_Category"].asInt(), 7);
    const engine::Json* burst = nodeIn(last, "ps_PhaseComplete");
    ASSERT_NE(burst, nullptr) << "no completion burst";
    EXPECT_EQ((*burst)["file"].asString(), "PhaseCompleteParticle.plist");
    const engine::Json* home = nodeIn(last, "img_Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ((*home)["actions"].asInt(), 1) << "the home button does not pulse";
    struct Worn {
        const char* sprite;
        const char* picture;
    };
    for (const Worn& w :
         {Worn{"img_Bow", "DressUp_Bow_ (4).png"}, Worn{"img_Dress", "Dress_ (3).png"},
          Worn{"img_Earring", "DressUp_Earring_ (7).png"},
          Worn{"img_Hair", "DressUp_Hair_ (2).png"},
          Worn{"img_Necklace", "DressUp_Necklace_ (5).png"}, Worn{"img_Purse", "Pures_ (6).png"},
          Worn{"img_Shoes", "Shoes_ (2).png"}}) {
        const engine::Json* n = nodeIn(last, w.sprite);
        // Stops before a missing node is dereferenced and names the sprite concerned.
        ASSERT_NE(n, nullptr) << w.sprite;
        EXPECT_EQ((*n)["image"].asString(), w.picture);
        EXPECT_TRUE((*n)["visible"].asBool()) << w.sprite;
    }
}

} // namespace
