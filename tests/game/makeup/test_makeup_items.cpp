// Putting items on and taking them off: the pictures, the appearance globals, the bursts with
// their places, depths and scales, and the praise that follows only what goes on.

#include "MakeUpTest.h"

#include "launch/SharedState.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MakeUpItems = MakeUpTest;
using Lines = std::vector<std::string>;

// One item's round trip: the tool, page and number that reach it, what the scene must look like
// while it is worn, and what must be left once it is off.
struct ItemCase {
    const char* tool;
    int page;
    const char* thumbnails;
    int n;
    int* global;
    std::vector<const char*> sprites; // showing the item
    const char* picture;
    const char* standIn;      // default sprite hidden while worn
    const char* resetPicture; // the picture after taking off; null: hidden
    const char* particle;
    const char* burstName;
    std::vector<engine::Vec2> bursts;
    int z;
    std::vector<const char*> heard; // effects before the praise line is chosen
};

// The table is built once, on the first call, and shared by reference. It holds the addresses of
// the globals, so a test always reads their current values. The eyeliner has two rows because its
// bursts depend on the item: number 4 sparkles at (240, 580) and (503, 580), number 1 at (262,
// 558) and (480, 558).
const std::vector<ItemCase>& itemCases() {
    static const std::vector<ItemCase> cases = {
        {"btn_Hair",
         1,
         "thumb_Hair",
         3,
         &Hair_var,
         {"img_Hair"},
         "Hair_ (3).png",
         nullptr,
         "Hair_ (10).png",
         "hairparticle.plist",
         "ps_Hair",
         {{368, 778}},
         100,
         {"Partical.mp3", "Partical.mp3"}},
        {"btn_Eyes",
         1,
         "thumb_Eyes",
         7,
         &EyeLense_var,
         {"img_EyeColorLeft", "img_EyeColorRight"},
         "MakeUp_Eyecolor_ (7).png",
         nullptr,
         "D-Folt.png",
         "eyes.plist",
         "ps_Eyes",
         {{275, 590}, {466, 590}},
         100,
         {"3.sparcle for eyeshadow.mp3"}},
        {"btn_EyeShadow",
         2,
         "thumb_EyeShadow",
         2,
         &EyeShadow_var,
         {"img_EyeShadow"},
         "Eye Shadow_ (2).png",
         nullptr,
         nullptr,
         "eyedshadow.plist",
         "ps_EyeShadow",
         {{254, 638}, {495, 638}},
         100,
         {"4.sparcle for eyelases.mp3"}},
        {"btn_EyeLashPen",
         2,
         "thumb_EyeLash",
         5,
         &EyeLash_var,
         {"img_EyeLash"},
         "Makeup_Eyelash_ (5).png",
         "img_EyeLashDefault",
         nullptr,
         "eyedshadow.plist",
         "ps_EyeLash",
         {{241, 638}, {513, 638}},
         100,
         {"eye sparcle tap.mp3"}},
        {"btn_EyeLinerPen",
         3,
         "thumb_EyeLiner",
         4,
         &EyeLiner_var,
         {"img_EyeLiner"},
         "Makeup_Eyeliner_ (4).png",
         "img_EyeLinerDefault",
         nullptr,
         "newlinw.plist",
         "ps_EyeLiner",
         {{240, 580}, {503, 580}},
         100,
         {"view_touch 2.mp3"}},
        {"btn_EyeLinerPen",
         3,
         "thumb_EyeLiner",
         1,
         &EyeLiner_var,
         {"img_EyeLiner"},
         "Makeup_Eyeliner_ (1).png",
         "img_EyeLinerDefault",
         nullptr,
         "newlinw.plist",
         "ps_EyeLiner",
         {{262, 558}, {480, 558}},
         100,
         {"view_touch 2.mp3"}},
        {"btn_BlushBrush",
         3,
         "thumb_Blush",
         10,
         &blush_var,
         {"img_Blush"},
         "Blush_ (10).png",
         nullptr,
         nullptr,
         "blushparticle.plist",
         "ps_Blush",
         {{263, 483}, {476, 483}},
         20,
         {"eye sparcle tap.mp3"}},
        {"btn_Lipstick",
         4,
         "thumb_Lipstick",
         4,
         &LipStick_var,
         {"img_Lips"},
         "Lips_ (4).png",
         nullptr,
         nullptr,
         "lips.plist",
         "ps_Lipstick",
         {{365, 440}},
         20,
         {"view_touch 7.mp3"}},
        {"btn_Earring",
         4,
         "thumb_Earring",
         6,
         &EarRing_var,
         {"img_Earring"},
         "Earring_ (6).png",
         nullptr,
         nullptr,
         "earingParticle.plist",
         "ps_Earring",
         {{210, 500}, {536, 500}},
         100,
         {"view_touch 3.mp3"}},
        {"btn_Necklace",
         5,
         "thumb_Necklace",
         9,
         &Nackless_var,
         {"img_Necklace"},
         "Necklace_ (9).png",
         nullptr,
         nullptr,
         "neckm.plist",
         "ps_Necklace",
         {{355, 263}},
         20,
         {"view_touch 7.mp3", "view_touch 3.mp3"}},
    };
    return cases;
}

// A particle node as the dump shows it, reduced to what the cases compare.
struct Burst {
    engine::Vec2 at;
    int z;
    float scale;
    std::string file;
};

class MakeUpItemsTest : public MakeUpTest {
protected:
    // Collects the bursts of one name in dump order. Earlier bursts can still be in the scene, so
    // a count covers what has gathered since the scene was entered, not just the last press.
    std::vector<Burst> bursts(const std::string& name) {
        std::vector<Burst> out;
        engine::Json dump = sim().dump();
        for (const auto& n : dump["nodes"].items())
            if (n["name"].asString() == name)
                out.push_back({engine::Vec2(float(n["x"].asNumber()), float(n["y"].asNumber())),
                               n["z"].asInt(), float(n["sx"].asNumber()), n["file"].asString()});
        return out;
    }
};

// Runs all the cases in one launch, entering the scene anew for each so that bursts do not carry
// over. A case ends with its global back at 0, which leaves the next one an undressed princess.
TEST_F(MakeUpItemsTest, EveryCategoryGoesOnAndComesOff) {
    launch();
    sim().frames(2);
    for (const ItemCase& c : itemCases()) {
        SCOPED_TRACE(std::string(c.thumbnails) + " " + std::to_string(c.n));
        // Settles by default, which the arrow taps below need.
        reenterMakeUp();
        std::vector<engine::Node*> before;
        // The pointers are kept to show later that the sprite was given a new picture and not
        // replaced.
        for (const char* s : c.sprites)
            before.push_back(node(s));

        openCategory(c.tool, c.page);
        // The same paging as in chooseItem, written out so that the wait and the mark can come
        // between paging and pressing. Item 4 gives 3 / 4 = 0 taps, item 10 gives 9 / 4 = 2.
        for (int page = 1; page <= (c.n - 1) / 4; ++page)
            columnDown();
        sim().wait(2.1); // the hair's praise waits for its prompt's gate
        std::string thumbnail = std::string(c.thumbnails) + "[" + std::to_string(c.n - 1) + "]";
        // Marked right before the press, so the sounds of the tool and the arrows are left out.
        size_t pressed = mark();
        pressThumbnail(thumbnail);
        EXPECT_EQ(*c.global, c.n);
        for (size_t i = 0; i < c.sprites.size(); ++i) {
            EXPECT_EQ(node(c.sprites[i]), before[i]) << "the same sprite, a new picture";
            EXPECT_TRUE(shown(c.sprites[i]));
            EXPECT_EQ(image(c.sprites[i]), c.picture);
        }
        if (c.standIn) {
            EXPECT_FALSE(shown(c.standIn));
        }
        std::vector<Burst> made = bursts(c.burstName);
        // Stops the test if the number is wrong, since the loop below indexes the expected places
        // with it.
        ASSERT_EQ(made.size(), c.bursts.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].at, c.bursts[i]);
            EXPECT_EQ(made[i].z, c.z);
            EXPECT_FLOAT_EQ(made[i].scale, 1.0f);
            EXPECT_EQ(made[i].file, c.particle);
        }
        EXPECT_GT(node(thumbnail)->numberOfRunningActions(), 0u) << "the thumbnail bounces";
        // The hair sparkles as it goes on; then the praise taps and chooses its line.
        Lines heard = audioLines(pressed);
        // There must be at least one line beyond the expected effects, because the check after the
        // loop reads the line that follows them.
        ASSERT_GT(heard.size(), c.heard.size());
        for (size_t i = 0; i < c.heard.size(); ++i)
            EXPECT_EQ(heard[i], std::string("playEffect ") + c.heard[i]);
        // Choosing a praise line starts by stopping the effects, so this line marks where the
        // item's own sounds end.
        EXPECT_EQ(heard[c.heard.size()], "stopAllEffects");

        sim().wait(0.5);
        size_t removed = mark();
        // The second press finds the item's number already in the global, and that is what takes
        // it off.
        pressThumbnail(thumbnail);
        sim().frames(2);
        EXPECT_EQ(*c.global, 0);
        for (const char* s : c.sprites) {
            // Hair and eyes cannot be left empty, so their sprites stay visible and return to the
            // default picture. The other sprites are hidden.
            if (c.resetPicture) {
                EXPECT_TRUE(shown(s));
                EXPECT_EQ(image(s), c.resetPicture);
            } else {
                EXPECT_FALSE(shown(s));
            }
        }
        if (c.standIn) {
            EXPECT_TRUE(shown(c.standIn));
        }
        // The bursts from putting the item on are still in the scene, so an unchanged count means
        // that none was added.
        EXPECT_EQ(bursts(c.burstName).size(), c.bursts.size()) << "no burst on the way off";
        EXPECT_TRUE(effects(removed).empty()) << "no sound, no praise on the way off";
        EXPECT_TRUE(shown("img_LipsDefault"));
    }
}

// Another item of a worn category replaces it at once: the full apply, no removal between.
TEST_F(MakeUpItemsTest, AnotherItemReplacesTheWornOne) {
    enterMakeUp();
    chooseItem("btn_EyeLashBox", 2, "thumb_EyeLash", 2);
    sim().wait(3.1); // past the praise's re-arm
    columnDown();
    size_t before = mark();
    // The first item's two bursts may have run out and left by now; the second adds two more.
    const size_t running = bursts("ps_EyeLash").size();
    pressThumbnail("thumb_EyeLash[4]");
    sim().frames(2);
    EXPECT_EQ(EyeLash_var, 5);
    EXPECT_EQ(image("img_EyeLash"), "Makeup_Eyelash_ (5).png");
    EXPECT_FALSE(shown("img_EyeLashDefault"));
    EXPECT_EQ(bursts("ps_EyeLash").size(), running + 2);
    EXPECT_GE(count(effects(before), "eye sparcle tap.mp3"), 1);
    EXPECT_EQ(count(audioLines(before), "stopAllEffects"), 1) << "the praise line was chosen";

    pressThumbnail("thumb_EyeLash[4]");
    EXPECT_EQ(EyeLash_var, 0);
    EXPECT_FALSE(shown("img_EyeLash"));
    EXPECT_TRUE(shown("img_EyeLashDefault"));
    EXPECT_EQ(image("img_EyeLashDefault"), "Eyelash_D-Folt.png");
}

// The comparison is with the global, whoever wrote it: the dress-up's earrings 3 come off.
TEST_F(MakeUpItemsTest, AnItemTheDressUpChoseComesOffHere) {
    launch();
    sim().frames(2);
    // Written straight into the globals before the scene is built, as if another scene had chosen
    // them.
    EarRing_var = 3;
    Hair_var = 6;
    reenterMakeUp();
    EXPECT_EQ(image("img_Earring"), "Earring_ (3).png");
    EXPECT_EQ(image("img_Hair"), "Hair_ (6).png");
    size_t before = mark();
    // A single press is enough: item 3 matches the global, so it counts as taking off, with no
    // burst and no sound of its own.
    chooseItem("btn_Earring", 4, "thumb_Earring", 3);
    EXPECT_EQ(EarRing_var, 0);
    EXPECT_FALSE(shown("img_Earring"));
    EXPECT_TRUE(bursts("ps_Earring").empty());
    EXPECT_EQ(count(effects(before), "view_touch 3.mp3"), 0);
}

// The sprite count stays put while pictures change: only the bursts are new nodes.
TEST_F(MakeUpItemsTest, ChangingPicturesMakesNoNewSprites) {
    enterMakeUp();
    // Counted before the tool is pressed, so opening the column must not add nodes either.
    size_t nodesBefore = sim().dump()["nodes"].size();
    // The hair tool is on the first strip page and items 1 to 4 fill the first column page, so no
    // arrows are needed.
    pressTool("btn_Hair");
    for (int i = 0; i < 4; ++i)
        pressThumbnail("thumb_Hair[" + std::to_string(i) + "]");
    // Item 4 is worn by now, so this fifth press takes it off and adds no burst.
    pressThumbnail("thumb_Hair[3]");
    size_t nodesAfter = sim().dump()["nodes"].size();
    // Four presses put hair on, one burst each, so the scene may have grown by exactly those four
    // nodes.
    EXPECT_EQ(nodesAfter - nodesBefore, bursts("ps_Hair").size());
    EXPECT_EQ(bursts("ps_Hair").size(), 4u);
}

// Every change sparkles, and the sparkles go once they have run out: two hundred changes leave
// the scene with as many nodes as ten do, and as it was before the first.
TEST_F(MakeUpItemsTest, ManyChangesLeaveTheSceneAsFewDo) {
    enterMakeUp();
    pressTool("btn_Hair");
    sim().wait(2.1); // past the hair's prompt gate
    const size_t before = sim().dump()["nodes"].size();
    int n = 0;
    auto changeAndSettle = [this, &n](int changes) {
        size_t most = 0;
        for (int i = 0; i < changes; ++i, ++n) {
            // Items 1 to 4 in turn: each puts a new one on, none takes the worn one off.
            pressThumbnail("thumb_Hair[" + std::to_string(n % 4) + "]");
            most = std::max(most, bursts("ps_Hair").size());
        }
        sim().wait(5.0);
        return most;
    };
    const size_t mostOfTen = changeAndSettle(10);
    const size_t afterTen = sim().dump()["nodes"].size();
    const size_t mostOfMany = changeAndSettle(200);
    const size_t afterMany = sim().dump()["nodes"].size();
    EXPECT_EQ(afterMany, afterTen);
    EXPECT_EQ(afterTen, before);
    EXPECT_TRUE(bursts("ps_Hair").empty());
    // While changing, only the sparkles still running are in the scene: never half of the 800
    // that two hundred changes make.
    EXPECT_GT(mostOfTen, 0u);
    EXPECT_LT(mostOfMany, 400u);
}

} // namespace
