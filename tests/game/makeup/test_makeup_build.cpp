// The makeup scene as the build leaves it: the princess dressed from the appearance globals,
// the tool strip, the 89 thumbnails parked off the screen, the members in the dump and the
// timers the build starts.

#include "MakeUpTest.h"

#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"
#include "widgets/PagedStrip.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MakeUpBuild = MakeUpTest;

// The expected state of one named sprite. Positions are compared exactly, so they must be the very
// numbers the build sets.
struct SpriteCase {
    const char* name;
    const char* picture;
    int z;
    engine::Vec2 at;
    bool shown;
};

// Checks the untouched look in three passes: the sprites one by one, the few nodes with their own
// scale or tag, then the layer's members and the shared button scales.
TEST_F(MakeUpBuild, FirstEntryShowsTheDefaultLook) {
    // Not settling matters here: the look is read straight after the scene comes up, before the
    // timers have moved the eyes or any touch is taken.
    enterMakeUp(false);
    const SpriteCase cases[] = {
        {"img_Background", "BackgroundMakeup.png", 1, {384, 512}, true},
        {"img_Character", "Character_01.png", 1, {373, 440}, true},
        {"img_EyeWhite", "Eye-wight-Posan.png", 2, {375, 537}, true},
        {"img_EyeColorLeft", "D-Folt.png", 2, {273, 595}, true},
        {"img_EyeColorRight", "D-Folt.png", 2, {468, 595}, true},
        {"img_CharacterTop", "character new.png", 2, {373, 440}, true},
        {"img_Hair", "Hair_ (10).png", 10, {386, 470}, true},
        {"img_SpaDress", "Spa-Dress.png", 2, {384, 127}, true},
        {"img_LipsWhite", "Lips-wight.png", 2, {367, 534}, true},
        {"img_LipsDefault", "Lips_D-Folt.png", 2, {375, 537}, true},
        {"img_Lips", "Lips_ (1).png", 2, {368, 435}, false},
        {"img_EyeBrow", "Eyebrows_D-folt_00.png", 2, {369, 536}, true},
        {"img_EyeShadow", "Eye Shadow_ (1).png", 3, {370, 612}, false},
        {"img_EyeLinerDefault", "Eyeliner_D-Fplt.png", 3, {375, 536}, true},
        {"img_EyeLiner", "Makeup_Eyeliner_ (1).png", 3, {370, 600}, false},
        {"img_EyeLashDefault", "Eyelash_D-Folt.png", 4, {375, 538}, true},
        {"img_EyeLash", "Makeup_Eyelash_ (1).png", 4, {367, 603}, false},
        {"img_Earring", "Earring_ (1).png", 10, {372, 441}, false},
        {"img_Blush", "Blush_ (6).png", 2, {371, 469}, false},
        {"img_Necklace", "Necklace_ (1).png", 2, {357, 165}, false},
        {"img_ToolPanel", "Panel.png", 50, {382, 70}, true},
        {"img_ThumbPanel", "Thumb Panel.png", 20, {860, 627}, true},
        {"img_Home", "Menu.png", 50, {67, 900}, true},
        {"img_PageNext", "Arrow_Next.png", 100, {720, 140}, true},
        {"img_PagePrev", "Arrow_Back.png", 100, {20000, 20000}, true},
        {"img_ArrowDown", "Arrow_down.png", 100, {2000, 2000}, true},
        {"img_ArrowUp", "Arrow_up.png", 100, {20000, 20000}, true},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image(c.name), c.picture);
        EXPECT_EQ(node(c.name)->getLocalZOrder(), c.z);
        EXPECT_EQ(position(c.name), c.at);
        // Shown is only the node's visible flag. The parked arrows at 20000 and 2000 therefore
        // count as shown although they are far off the screen.
        EXPECT_EQ(shown(c.name), c.shown);
    }
    EXPECT_FLOAT_EQ(node("img_Background")->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(node("img_Home")->getScaleY(), 0.85f);
    EXPECT_FLOAT_EQ(node("menu_Next")->getScaleY(), 0.85f);
    EXPECT_EQ(node("btn_Next")->getTag(), 20000);
    EXPECT_EQ(position("btn_Next"), engine::Vec2(67, 850));

    // One dump serves the plain members below, while flags() takes its own.
    engine::Json members = sim().dump()["members"];
    EXPECT_EQ(members["selected_Category"].asInt(), 0);
    EXPECT_EQ(members["open_Category"].asInt(), 0);
    EXPECT_EQ(members["panel_Category"].asInt(), 0);
    EXPECT_EQ(members["panel_Page"].asInt(), 0);
    // Comparing whole vectors fixes the length too: exactly nine gates, all open, and further down
    // nine done flags, none set.
    EXPECT_EQ(flags("prompt_Gates"), std::vector<bool>(9, true));
    EXPECT_EQ(flags("praise_Gates"), std::vector<bool>(9, true));
    EXPECT_EQ(flags("done_Flags"), std::vector<bool>(9, false));
    EXPECT_EQ(members["rest_EyeColorLeft"].dump(), "[273,595]");
    EXPECT_EQ(members["rest_EyeColorRight"].dump(), "[468,595]");
    EXPECT_EQ(members["win_Size"].dump(), "[768,1024]");
    EXPECT_FLOAT_EQ(btnscalex, 1.0f);
    EXPECT_FLOAT_EQ(btnscaley, 0.85f);
}

// Each global as the makeup itself or the dress-up left it, shown with the makeup's pictures.
struct WornCase {
    // A pointer, so that the test can write the global before the scene is built and the table can
    // still name it.
    int* global;
    int value;
    const char* sprite;
    const char* picture;
    const char* hiddenDefault;
};

// Sets all the globals first and enters once, so the items are worn together. EyeLense_var has two
// rows because one value dresses both eyes.
TEST_F(MakeUpBuild, ReEntryWearsWhatTheGlobalsHold) {
    const WornCase cases[] = {
        {&Hair_var, 7, "img_Hair", "Hair_ (7).png", nullptr},
        {&EyeLense_var, 4, "img_EyeColorLeft", "MakeUp_Eyecolor_ (4).png", nullptr},
        {&EyeLense_var, 4, "img_EyeColorRight", "MakeUp_Eyecolor_ (4).png", nullptr},
        {&EyeShadow_var, 2, "img_EyeShadow", "Eye Shadow_ (2).png", nullptr},
        {&EyeLash_var, 9, "img_EyeLash", "Makeup_Eyelash_ (9).png", "img_EyeLashDefault"},
        {&EyeLiner_var, 10, "img_EyeLiner", "Makeup_Eyeliner_ (10).png", "img_EyeLinerDefault"},
        {&blush_var, 3, "img_Blush", "Blush_ (3).png", nullptr},
        {&LipStick_var, 5, "img_Lips", "Lips_ (5).png", nullptr},
        {&EarRing_var, 3, "img_Earring", "Earring_ (3).png", nullptr},
        {&Nackless_var, 8, "img_Necklace", "Necklace_ (8).png", nullptr},
    };
    launch();
    sim().frames(2);
    // The values have to be in place before reenterMakeUp, because the build is what turns them
    // into pictures.
    for (const WornCase& c : cases)
        *c.global = c.value;
    reenterMakeUp(false);
    for (const WornCase& c : cases) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(image(c.sprite), c.picture);
        EXPECT_TRUE(shown(c.sprite));
        // Only the lash and liner rows name a default sprite that must give way to the worn one.
        if (c.hiddenDefault) {
            EXPECT_FALSE(shown(c.hiddenDefault));
        }
    }
    // The default lips stay visible under a lipstick, unlike the default lashes and liner, which
    // are hidden.
    EXPECT_TRUE(shown("img_LipsDefault"));
    // The pupils' rest is where they stand, whatever lenses they wear.
    EXPECT_EQ(member("rest_EyeColorLeft").dump(), "[273,595]");
}

TEST_F(MakeUpBuild, ChoicesCarryOverToTheNextVisit) {
    enterMakeUp();
    // The lipstick is on page 4, so the strip is left away from its first page and the page check
    // at the end has something to prove.
    chooseItem("btn_Lipstick", 4, "thumb_Lipstick", 3);
    // Without a stored choice the second visit would have nothing to carry over, so the test stops
    // here.
    ASSERT_EQ(LipStick_var, 3);
    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen"));
    reenterMakeUp(false);
    EXPECT_TRUE(shown("img_Lips"));
    EXPECT_EQ(image("img_Lips"), "Lips_ (3).png");
    EXPECT_EQ(Which_PageDuplicate, 1) << "a new visit starts on the strip's first page";
    EXPECT_EQ(member("panel_Category").asInt(), 0);
}

// One thumbnail array: its items are children of one menu, its picture name is a printf pattern
// taking the item number, and its tags count up from block.
struct ThumbCase {
    const char* array;
    const char* menu;
    const char* picture;
    int count;
    int block;
};

// Checks the total over the scene, then each array for its size, parent, tags, parked place and
// pictures. The counts add up to 9 + 8 * 10 = 89.
TEST_F(MakeUpBuild, AllThumbnailsAreBuiltOnceAndParked) {
    enterMakeUp(false);
    const ThumbCase cases[] = {
        {"thumb_Hair", "menu_ThumbHair", "thumb_Hair_ (%d).png", 9, 100},
        {"thumb_Eyes", "menu_ThumbEyes", "thumb_Eyecolor_ (%d).png", 10, 200},
        {"thumb_EyeShadow", "menu_ThumbEyeShadow", "thumb_Eye Shadow Box_ (%d).png", 10, 300},
        {"thumb_EyeLash", "menu_ThumbEyeLash", "thumb_Eyelash_ (%d).png", 10, 400},
        {"thumb_EyeLiner", "menu_ThumbEyeLiner", "thumb_Eyeliner_ (%d).png", 10, 600},
        {"thumb_Blush", "menu_ThumbBlush", "thumb_Blush Box_ (%d).png", 10, 700},
        {"thumb_Lipstick", "menu_ThumbLipstick", "thumb_Lips_ (%d).png", 10, 800},
        {"thumb_Earring", "menu_ThumbEarring", "thumb_Earring_ (%d).png", 10, 900},
        {"thumb_Necklace", "menu_ThumbNecklace", "thumb_Necklace_ (%d).png", 10, 1000},
    };
    engine::Json dump = sim().dump();
    int thumbnails = 0;
    for (const auto& n : dump["nodes"].items())
        if (n["name"].asString().rfind("thumb_", 0) == 0)
            ++thumbnails;
    // Counting by name prefix over the whole dump would also catch thumbnails built twice or
    // outside the arrays listed here. The menus start with "menu_" and are not counted.
    EXPECT_EQ(thumbnails, 89);
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(c.array);
        engine::Node* menu = node(c.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(menu->getLocalZOrder(), 50);
        EXPECT_EQ(menu->getChildren().size(), size_t(c.count));
        // Names count from 0, so the index equal to the count is one past the last: thumb_Hair[8]
        // exists and thumb_Hair[9] must not.
        EXPECT_EQ(node(std::string(c.array) + "[" + std::to_string(c.count) + "]"), nullptr);
        for (int i = 1; i <= c.count; ++i) {
            engine::Node* item = node(std::string(c.array) + "[" + std::to_string(i - 1) + "]");
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getParent(), menu);
            // Tags count from 1 within their block: thumb_Hair[0] has tag 101 and thumb_EyeLash[9]
            // has 410. No array here uses block 500.
            EXPECT_EQ(item->getTag(), c.block + i);
            EXPECT_EQ(item->getPosition(), engine::Vec2(20000, 20000));
            char picture[64];
            // Fills the item number into the pattern, so the third hair gives "thumb_Hair_
            // (3).png".
            std::snprintf(picture, sizeof picture, c.picture, i);
            bool found = false;
            // The picture is looked up in the dump by the item's name, since the node pointer held
            // here is of the base type.
            for (const auto& n : dump["nodes"].items())
                if (n["name"].asString() == item->getName())
                    found = n["image"].asString() == picture;
            EXPECT_TRUE(found) << picture;
        }
    }
}

// One tool button with its tag, its picture and the strip page it belongs to, counted from 1.
struct ToolCase {
    const char* name;
    int tag;
    const char* picture;
    int page;
    engine::Vec2 menuAt; // the menu's place on its page
};

// Each button is a child of a menu, and the menu a child of its page layer. Checking the
// grandparent therefore proves the page, and the parent's position proves the place on it.
TEST_F(MakeUpBuild, TheTwelveToolsSitOnTheirPages) {
    enterMakeUp(false);
    const ToolCase cases[] = {
        {"btn_Hair", 11000, "Hair_Comb.png", 1, {370, 370}},
        {"btn_Eyes", 11001, "Eye Box.png", 1, {370, 370}},
        {"btn_EyeShadow", 11002, "Eyeshadow BOX.png", 2, {200, 370}},
        {"btn_EyeLashBox", 11003, "Eyelash Box.png", 2, {560, 450}},
        {"btn_EyeLashPen", 11004, "Eyelash Pen.png", 2, {550, 450}},
        {"btn_EyeLinerBox", 11005, "Eyeliner Box.png", 3, {125, 400}},
        {"btn_EyeLinerPen", 11006, "Eyeliner pen.png", 3, {170, 400}},
        {"btn_BlushBox", 11007, "Blush Box.png", 3, {530, 370}},
        {"btn_BlushBrush", 11008, "Blush Brush.png", 3, {590, 370}},
        {"btn_Lipstick", 11009, "Lipstick.png", 4, {180, 400}},
        {"btn_Earring", 11010, "Earring Icon.png", 4, {550, 400}},
        {"btn_Necklace", 11011, "Necklace_Icon.png", 5, {350, 370}},
    };
    engine::Json dump = sim().dump();
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* button = node(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), c.tag);
        // Pages count from 1 and layer names from 0, so page 4 is layer_ToolPage[3].
        std::string page = "layer_ToolPage[" + std::to_string(c.page - 1) + "]";
        EXPECT_EQ(button->getParent()->getParent(), node(page));
        EXPECT_EQ(button->getParent()->getPosition(), c.menuAt);
        for (const auto& n : dump["nodes"].items())
            if (n["name"].asString() == c.name) {
                EXPECT_EQ(n["image"].asString(), c.picture);
            }
    }
    // Page 1's pair side by side around their menu, 50 apart.
    engine::Node* hair = node("btn_Hair");
    engine::Node* eyes = node("btn_Eyes");
    EXPECT_EQ(hair->getParent(), eyes->getParent());
    EXPECT_EQ(hair->getParent()->getPosition(), engine::Vec2(370, 370));
    // The distance between the two centres is half of each width plus the gap: widths of 200 and
    // 100 would give 150 + 50 = 200.
    EXPECT_FLOAT_EQ(eyes->getPositionX() - hair->getPositionX(),
                    (hair->getContentSize().width + eyes->getContentSize().width) / 2 + 50);
    EXPECT_EQ(node("btn_EyeLashPen")->getParent()->getPosition(), engine::Vec2(550, 450));
    // One above the tool panel's 50, so the tools are drawn over their panel.
    EXPECT_EQ(node("scroll_Tools")->getLocalZOrder(), 51);
}

// The strip slides in from the left over 1.5 s, takes its own touches from 1.5 s, and the
// layer's own touches come on at 2.0 s.
TEST_F(MakeUpBuild, StripSlidesInAndTouchesComeOnInTurn) {
    size_t before = 0;
    launch();
    sim().frames(2);
    // Marked after the launch has run its frames, so that the calls and sounds counted below
    // belong to the scene's entry and not to the launch.
    before = mark();
    reenterMakeUp(false);
    engine::Node* strip = node("scroll_Tools");
    // The slide has barely begun, so the strip is still far to the left of its final x of 0.
    EXPECT_LT(strip->getPositionX(), -1900);
    std::vector<std::string> calls = javaMethods(before);
    // The comparison is of the full list, so an extra call or a changed order fails as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"hideMore", "mainScreenFalse"}));
    EXPECT_EQ(count(audioLines(before), "stopAllEffects"), 1);

    // Takes a new dump on each call, because the flag changes as time runs. If the layer is not
    // found it answers true, which makes the checks for false fail instead of passing unnoticed.
    auto layerTouch = [&] {
        engine::Json dump = sim().dump();
        for (const auto& n : dump["nodes"].items())
            if (n["class"].asString() == "Play_MakeUp")
                return n["touch"].asBool();
        return true;
    };
    auto* tools = dynamic_cast<PagedStrip*>(strip);
    ASSERT_NE(tools, nullptr);
    // touchOffCheck answers true when the strip does take touches, the reverse of how its name
    // reads.
    EXPECT_FALSE(tools->touchOffCheck()) << "the strip's touches are off at first";
    // About halfway through the slide, so the strip must have left its start and not yet arrived.
    sim().wait(0.7);
    EXPECT_GT(strip->getPositionX(), -2000);
    EXPECT_LT(strip->getPositionX(), 0);
    EXPECT_FALSE(layerTouch());
    // This point lies between the two switches: the strip is at rest and takes touches, the layer
    // does not yet.
    sim().wait(0.9); // 1.6 s
    EXPECT_TRUE(tools->touchOffCheck());
    EXPECT_FLOAT_EQ(strip->getPositionX(), 0);
    EXPECT_FLOAT_EQ(strip->getPositionY(), -240);
    EXPECT_FALSE(layerTouch());
    sim().wait(0.45); // 2.05 s
    EXPECT_TRUE(layerTouch());
}

TEST_F(MakeUpBuild, IntroVoiceOnTheFirstTickAndTheFirstGlanceAtThreeSeconds) {
    launch();
    sim().frames(2);
    size_t before = mark();
    reenterMakeUp(false);
    // Two frames are enough for the first tick of the intro timer. Exactly one effect may have
    // played by then.
    sim().frames(2);
    std::vector<std::string> played = effects(before);
    ASSERT_EQ(played.size(), 1u);
    // Which of the two lines is spoken depends on a random draw, so either is accepted here. The
    // next test ties the line to the draw.
    EXPECT_TRUE(played[0] == "hey i wana get ready today.mp3" ||
                played[0] == "i want to look defferent.mp3")
        << played[0];

    // Together with the two frames above this stops just short of 3 s, so the eyes must still be
    // at rest.
    sim().wait(2.9);
    EXPECT_EQ(position("img_EyeColorLeft"), engine::Vec2(273, 595));
    sim().wait(0.4); // 3.3 s: on the way
    // Only a difference is asked for, so the glance may go to either side. The height must not
    // change.
    EXPECT_NE(position("img_EyeColorLeft").x, 273.0f);
    EXPECT_FLOAT_EQ(position("img_EyeColorLeft").y, 595);
    // Each eye is measured from its own rest, 273 and 468, so equal offsets mean that the pair
    // moves as one.
    float dx = position("img_EyeColorLeft").x - 273;
    EXPECT_FLOAT_EQ(position("img_EyeColorRight").x - 468, dx) << "both eyes glance together";
    sim().wait(2.0); // 5.3 s: back at rest
    EXPECT_EQ(position("img_EyeColorLeft"), engine::Vec2(273, 595));
}

// The intro's draw picks the line: odd "hey i wana get ready today", even "i want to look
// defferent". The draw is read ahead from a copy of the game's source, and the intro is spoken
// again until both lines have been heard.
TEST_F(MakeUpBuild, IntroLineFollowsItsDraw) {
    enterMakeUp();
    engine::Scene* scene = sim().engine().director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // Guards the front() below, which is undefined on an empty list.
    ASSERT_FALSE(scene->getChildren().empty());
    auto* layer = dynamic_cast<Play_MakeUp*>(scene->getChildren().front().get());
    ASSERT_NE(layer, nullptr);
    bool heard[2] = {};
    // The loop ends as soon as both lines have been heard. With an even chance for each, 40 draws
    // would miss one of them about once in 2^39 runs.
    for (int call = 0; call < 40 && !(heard[0] && heard[1]); ++call) {
        // A copy, not a reference: drawing from the source itself would use up the number the
        // scene is about to take. The prediction holds as long as soundSchedule picks its line
        // with its first draw.
        engine::Random ahead = sim().engine().random();
        const bool odd = ahead.next() % 2 != 0;
        size_t before = mark();
        // Called directly, so the line can be repeated without entering the scene again or waiting
        // for the timer.
        layer->soundSchedule(0);
        EXPECT_EQ(effects(before),
                  (std::vector<std::string>{odd ? "hey i wana get ready today.mp3"
                                                : "i want to look defferent.mp3"}));
        // The bool serves as the index: 1 for the odd line, 0 for the even one.
        heard[odd] = true;
    }
    EXPECT_TRUE(heard[0] && heard[1]);
}

// In the first 2 s the arrows and the home sprite do nothing, the menus already work and the
// back key already leaves.
TEST_F(MakeUpBuild, FirstTwoSecondsOnlyMenusAndTheBackKey) {
    enterMakeUp(false);
    // Late enough for the strip to take its own touches, at 1.5 s, and too early for the layer's,
    // at 2.0 s.
    sim().wait(1.6);
    tapSprite("img_PageNext");
    tapSprite("img_Home");
    sim().wait(0.1);
    EXPECT_EQ(sim().sceneName(), "Play_MakeUp");
    // The back arrow is still parked, the sign that the tap on the next arrow did not turn the
    // page.
    EXPECT_EQ(position("img_PagePrev"), engine::Vec2(20000, 20000));
    // The tool is a menu item and does not depend on the layer's touches, so its category opens
    // already.
    pressTool("btn_Hair");
    EXPECT_EQ(member("panel_Category").asInt(), 1);
    // The tool's own re-enable timer does not bring the touches on sooner.
    sim().wait(0.1); // about 1.8 s
    tapSprite("img_PageNext");
    EXPECT_EQ(position("img_PagePrev"), engine::Vec2(20000, 20000));
    sim().back();
    EXPECT_TRUE(waitForScene("LevelScreen"));
}

} // namespace
