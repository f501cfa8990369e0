// The dress-up level's build: what it tells the Java side and the sound engine, the princess in
// the all-zero outfit and with the makeup and outfit carried over, the category buttons' entrance,
// the 66 parked thumbnails with the hair crops, the squeeze, the timers and the way back.

#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Reads the recorded calls and sounds backwards, because the title and the level screen ran
// earlier in the same simulator and their events are in the same lists.
TEST_F(DressUpTest, BuildTellsTheJavaSideAndGreetsThePlayer) {
    enterDressUp();
    // The whole build, from the tile's timer to the first frame of the level.
    std::vector<engine::Event> scenes = eventsOfType("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().fields["scene"].asString(), "Play_DressUp");

    std::vector<std::string> calls = javaMethods();
    // The search runs from the newest call, so it stops at the last hideMore even if an earlier
    // screen made the same call.
    auto built = std::find(calls.rbegin(), calls.rend(), "hideMore");
    ASSERT_NE(built, calls.rend());
    // The range from rbegin() to one past the match is the tail of the list, newest first. The
    // expected pair is therefore written in reverse: hideMore was called before mainScreenFalse,
    // and nothing followed.
    EXPECT_EQ(std::vector<std::string>(calls.rbegin(), built + 1),
              (std::vector<std::string>{"mainScreenFalse", "hideMore"}))
        << "the build hides the more button, then the home-screen popup";

    std::vector<std::string> sounds = effects();
    auto greeting =
        std::find(sounds.rbegin(), sounds.rend(), "playEffect i want to look defferent.mp3");
    ASSERT_NE(greeting, sounds.rend());
    // On a reverse iterator, +1 steps to the sound before the greeting. Were the order the other
    // way round, the greeting itself would be cut off.
    EXPECT_EQ(*(greeting + 1), "stopAllEffects") << "the build silences the level screen first";
    EXPECT_FLOAT_EQ(btnscaley, 0.85f);

    engine::Layer* dressUp = layer();
    ASSERT_NE(dressUp, nullptr);
    // An anchor on the top edge makes the vertical scale pull everything upwards: a point at y 950
    // shows at 1024 - 74 * 0.85 = 961.1.
    EXPECT_EQ(dressUp->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(dressUp->getScaleY(), 0.85f) << "the 768 x 1024 frame squeezes by 0.85";
    EXPECT_FLOAT_EQ(dressUp->getScaleX(), 1.0f);
    EXPECT_TRUE(dressUp->isKeypadEnabled());
    // Keys work from the first frame while layer touches are still off; they come on after three
    // seconds.
    EXPECT_FALSE(dressUp->isTouchEnabled());

    engine::Json m = members();
    EXPECT_EQ(m["done_Flags"].dump(), "[0,0,0,0,0,0,0]");
    EXPECT_EQ(m["prompt_Gates"].dump(), "[true,true,true,true,true,true,true]");
    EXPECT_EQ(m["praise_Gates"].dump(), "[true,true,true,true,true,true]");
    for (const char* zero : {"panel_Page", "panel_Category", "open_Category", "selected_Category"})
        EXPECT_EQ(m[zero].asInt(), 0) << zero;
    EXPECT_EQ(m["win_Size"].dump(), "[768,1024]");
    // These are the same points at which the outfit table places the two pupils.
    EXPECT_EQ(m["rest_EyeColorLeft"].dump(), "[198,800]");
    EXPECT_EQ(m["rest_EyeColorRight"].dump(), "[248,800]");
}

// Checks the sprites placed directly on the layer. The arrows start far outside the 768 x 1024
// screen, and the thumbnail panel has its centre beyond the right edge at x 860, so no panel is in
// use yet.
TEST_F(DressUpTest, BackgroundCharacterHomeAndPanelSitWhereTheyBelong) {
    enterDressUp();
    struct Expected {
        const char* name;
        const char* picture;
        Vec2 at;
        float sx, sy;
        int z;
    };
    for (const Expected& e : {
             Expected{"img_Background", "DressUp_Background.png", {384, 512}, 1, 1.5f, 1},
             Expected{"img_Character", "Character_00.png", {370, 540}, 1, 1, 1},
             Expected{"img_Home", "Menu.png", {707, 950}, 1, 0.85f, 48},
             Expected{"img_ThumbPanel", "Thumb Panel.png", {860, 540}, 1, 1, 1},
             Expected{"img_ArrowDown", "Arrow_down.png", {2000, 2000}, 1, 1, 100},
             Expected{"img_ArrowUp", "Arrow_up.png", {10000, 1000}, 1, 1, 100},
         }) {
        SCOPED_TRACE(e.name);
        engine::Sprite* s = sprite(e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getFileName(), e.picture);
        EXPECT_EQ(s->getPosition(), e.at);
        EXPECT_FLOAT_EQ(s->getScaleX(), e.sx);
        EXPECT_FLOAT_EQ(s->getScaleY(), e.sy);
        EXPECT_EQ(s->getLocalZOrder(), e.z);
        // Being children of the layer, these sprites take its squeeze on top of their own scale.
        EXPECT_EQ(s->getParent(), layer());
    }
}

// The character's 21 sprites as the all-zero outfit shows them.
struct CharacterPart {
    // Doubles as the lookup key, so it must be the node's name exactly.
    const char* name;
    const char* picture;
    Vec2 at;
    int z;
    // Hidden parts still have a picture, position and z to check; only their visibility differs.
    bool shown;
};
// Dress, hair and shoes start on picture 10, while their panels offer only 1 to 9, so the starting
// picture cannot be one of the player's choices.
constexpr CharacterPart kDefaultOutfit[] = {
    {"img_EyeWhite", "DressUp_Eye-wight-Posan.png", {221, 783}, 2, true},
    {"img_EyeColorLeft", "Dressup_Eyecolor_ (1).png", {198, 800}, 2, true},
    {"img_EyeColorRight", "Dressup_Eyecolor_ (1).png", {248, 800}, 2, true},
    {"img_Body", "MakeUp_Character_Body.png", {177, 445}, 2, true},
    {"img_EyeLiner", "dDressup_Eyeliner_ (1).png", {222, 801}, 3, false},
    {"img_EyeLinerDefault", "DressUp_Eyeliner_D-Fplt.png", {222, 782}, 3, true},
    {"img_EyeShadow", "dressupEye_shadow_ (1).png", {221, 804}, 3, false},
    {"img_EyeLashDefault", "DressUp_Eyelash_D-Folt.png", {221, 783}, 20, true},
    {"img_EyeLash", "DressUp_Eyelash_ (1).png", {225, 805}, 3, false},
    {"img_EyeBrow", "DressUp_Eyebrows_D-folt_00.png", {221, 781}, 20, true},
    {"img_Hair", "DressUp_Hair_ (10).png", {219, 775}, 21, true},
    {"img_Earring", "DressUp_Earring_ (1).png", {221, 766}, 21, false},
    {"img_Dress", "Dress_ (10).png", {215, 391}, 20, true},
    {"img_Purse", "Pures_ (1).png", {19, 434}, 22, true},
    {"img_Necklace", "DressUp_Necklace_ (1).png", {218, 692}, 20, false},
    {"img_Shoes", "Shoes_ (10).png", {229, 73}, 19, true},
    {"img_Bow", "DressUp_Bow_ (9).png", {231, 863}, 21, false},
    {"img_LipsWhite", "DressUp_Lips-wight.png", {223, 778}, 20, true},
    {"img_LipsDefault", "DressUp_Lips_D-Folt.png", {222, 782}, 20, true},
    {"img_Lips", "dressupLips_ (1).png", {222, 759}, 20, false},
    {"img_Blush", "dressupBlush_ (1).png", {223, 768}, 2, false},
};

TEST_F(DressUpTest, AllZeroOutfitIsTheDefaultPrincess) {
    enterDressUp();
    engine::Sprite* character = sprite("img_Character");
    ASSERT_NE(character, nullptr);
    // Comparing the counts first catches an extra sprite on the character, which the loop over the
    // table would not notice.
    ASSERT_EQ(character->getChildren().size(), std::size(kDefaultOutfit));
    for (const CharacterPart& part : kDefaultOutfit) {
        SCOPED_TRACE(part.name);
        engine::Sprite* s = sprite(part.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), character);
        EXPECT_EQ(s->getFileName(), part.picture);
        EXPECT_EQ(s->getPosition(), part.at);
        EXPECT_EQ(s->getLocalZOrder(), part.z);
        EXPECT_EQ(s->isVisible(), part.shown);
    }
    // Ties in z draw in the order of the table: the body after the pupils, the lips last of z 20.
    std::vector<std::string> order;
    for (engine::Node* child : character->childrenInDrawOrder())
        order.push_back(child->getName());
    // Compares positions in the drawing order, where the earlier node is painted underneath.
    auto before = [&](const char* a, const char* b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    };
    // Both have z 2, so only the order in which they were added decides; the same goes for the two
    // z 20 pairs below.
    EXPECT_TRUE(before("img_EyeColorRight", "img_Body"));
    EXPECT_TRUE(before("img_Dress", "img_Necklace"));
    EXPECT_TRUE(before("img_LipsDefault", "img_Lips"));
    // The purse has the highest z in the table, 22, so it must come out last whatever the ties do.
    EXPECT_EQ(order.back(), "img_Purse");
}

// One appearance variable carried over: the sprite that shows it, with its picture, and the
// default sprite it replaces (if any).
struct CarryCase {
    const char* label;
    // A pointer, because the value has to be written after the title has cleared the variables,
    // not when the case is built.
    int* global;
    int value;
    const char* sprite;
    const char* picture;
    // Null when no separate default sprite has to give way, as for hair, where the same sprite
    // just changes its picture.
    const char* hiddenDefault;
};
// GoogleTest finds this overload by argument type and prints the label in place of the struct's
// raw bytes.
void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.label;
}

// Adds a parameter to the dress-up fixture, so each case gets its own simulator and directory.
class CarryOverTest : public DressUpTest, public ::testing::WithParamInterface<CarryCase> {};

// Sets one variable and checks both sides of the effect: the chosen sprite changes, and the rest
// of the outfit stays as the default table has it. The second half would catch a variable wired to
// the wrong sprite.
TEST_P(CarryOverTest, TheChosenPictureShowsAndItsDefaultHides) {
    const CarryCase& c = GetParam();
    // Capturing by reference is fine because enterDressUp() runs the function before it returns.
    enterDressUp([&c] { *c.global = c.value; });
    engine::Sprite* s = sprite(c.sprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getFileName(), c.picture);
    EXPECT_TRUE(s->isVisible());
    if (c.hiddenDefault) {
        ASSERT_NE(sprite(c.hiddenDefault), nullptr);
        EXPECT_FALSE(sprite(c.hiddenDefault)->isVisible()) << "default and choice shown together";
    }
    // Everything else stays as the default outfit has it.
    for (const CharacterPart& part : kDefaultOutfit) {
        // Leaves out the sprites that are meant to change. One eye colour variable drives both
        // pupils, so the right one is skipped along with the left. The std::string on one side
        // makes == compare text rather than pointers.
        if (std::string(part.name) == c.sprite ||
            (c.hiddenDefault && std::string(part.name) == c.hiddenDefault) ||
            (std::string(c.sprite) == "img_EyeColorLeft" &&
             std::string(part.name) == "img_EyeColorRight"))
            continue;
        EXPECT_EQ(sprite(part.name)->isVisible(), part.shown) << part.name;
        EXPECT_EQ(sprite(part.name)->getFileName(), part.picture) << part.name;
    }
}

// Every value differs from the number in the sprite's default picture, for instance 8 against
// hair's 10 and 1 against the bow's 9. A sprite that ignored its variable would therefore fail on
// the file name.
INSTANTIATE_TEST_SUITE_P(
    Globals, CarryOverTest,
    ::testing::Values(
        CarryCase{"EyeLense", &EyeLense_var, 7, "img_EyeColorLeft", "Dressup_Eyecolor_ (7).png",
                  nullptr},
        CarryCase{"EyeLiner", &EyeLiner_var, 4, "img_EyeLiner", "dDressup_Eyeliner_ (4).png",
                  "img_EyeLinerDefault"},
        CarryCase{"EyeShadow", &EyeShadow_var, 2, "img_EyeShadow", "dressupEye_shadow_ (2).png",
                  nullptr},
        CarryCase{"EyeLash", &EyeLash_var, 5, "img_EyeLash", "DressUp_Eyelash_ (5).png",
                  "img_EyeLashDefault"},
        CarryCase{"LipStick", &LipStick_var, 3, "img_Lips", "dressupLips_ (3).png",
                  "img_LipsDefault"},
        CarryCase{"Blush", &blush_var, 6, "img_Blush", "dressupBlush_ (6).png", nullptr},
        CarryCase{"Hair", &Hair_var, 8, "img_Hair", "DressUp_Hair_ (8).png", nullptr},
        CarryCase{"EarRing", &EarRing_var, 10, "img_Earring", "DressUp_Earring_ (10).png", nullptr},
        CarryCase{"Nackless", &Nackless_var, 9, "img_Necklace", "DressUp_Necklace_ (9).png",
                  nullptr},
        CarryCase{"Dress", &Dress_var, 3, "img_Dress", "Dress_ (3).png", nullptr},
        CarryCase{"Purse", &Purse_var, 6, "img_Purse", "Pures_ (6).png", nullptr},
        CarryCase{"Shoes", &Show_var, 2, "img_Shoes", "Shoes_ (2).png", nullptr},
        CarryCase{"Bow", &Bow_var, 1, "img_Bow", "DressUp_Bow_ (1).png", nullptr}));

// Covers the right pupil, which the parameterised test skips, and checks that a change of picture
// leaves both pupils at their resting points.
TEST_F(DressUpTest, BothPupilsTakeTheCarriedEyeColour) {
    enterDressUp([] { EyeLense_var = 7; });
    EXPECT_EQ(sprite("img_EyeColorRight")->getFileName(), "Dressup_Eyecolor_ (7).png");
    EXPECT_EQ(sprite("img_EyeColorLeft")->getPosition(), Vec2(198, 800));
    EXPECT_EQ(sprite("img_EyeColorRight")->getPosition(), Vec2(248, 800));
}

// Ties each category button to its menu, since the menus, not the single buttons, are what slides
// in. The seven buttons are split three, one and three.
TEST_F(DressUpTest, CategoryButtonsSitInTheirMenusWithTheirTags) {
    enterDressUp();
    struct Button {
        const char* name;
        const char* picture;
        int tag;
        const char* menu;
    };
    for (const Button& b : {Button{"btn_Bow", "Bow_Button.png", 101, "menu_Upper"},
                            Button{"btn_Dress", "Dress_Button.png", 102, "menu_Upper"},
                            Button{"btn_Earring", "Earring_Button.png", 103, "menu_Upper"},
                            Button{"btn_Hair", "Hair_Button.png", 104, "menu_Hair"},
                            Button{"btn_Necklace", "Necklace_Button.png", 105, "menu_Lower"},
                            Button{"btn_Pures", "Pures_Button.png", 106, "menu_Lower"},
                            Button{"btn_Shoes", "Shoes_Button.png", 107, "menu_Lower"}}) {
        SCOPED_TRACE(b.name);
        engine::MenuItemImage* button = item(b.name);
        ASSERT_NE(button, nullptr);
        // The tag is 100 plus the category number: 104 is hair, category 4 in the thumbnail table.
        EXPECT_EQ(button->getTag(), b.tag);
        EXPECT_EQ(button->getNormalImage()->getFileName(), b.picture);
        EXPECT_EQ(button->getSelectedImage()->getFileName(), b.picture);
        EXPECT_EQ(button->getParent(), menu(b.menu));
        EXPECT_EQ(button->getParent()->getLocalZOrder(), 1);
    }
    // Stacked top to bottom in the order listed, 5 units apart (112-unit pictures).
    EXPECT_EQ(item("btn_Bow")->getPosition(), Vec2(0, 117));
    // Three buttons are centred on the menu's origin, so the middle one sits at 0 and its
    // neighbours one step of 112 + 5 = 117 above and below.
    EXPECT_EQ(item("btn_Dress")->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item("btn_Earring")->getPosition(), Vec2(0, -117));
    EXPECT_EQ(item("btn_Necklace")->getPosition(), Vec2(0, 117));
    EXPECT_EQ(item("btn_Shoes")->getPosition(), Vec2(0, -117));
}

// Samples the entrance at chosen moments. enterDressUp() returns on the level's first frame, so
// the waits add up to times since the build: 0.45, 0.55, 1.5 and 2.55 seconds.
TEST_F(DressUpTest, CategoryMenusBounceInFromOutsideTheScreen) {
    enterDressUp();
    EXPECT_EQ(menu("menu_Upper")->getPosition(), Vec2(70, 2000));
    EXPECT_EQ(menu("menu_Lower")->getPosition(), Vec2(70, -300));
    EXPECT_EQ(menu("menu_Hair")->getPosition(), Vec2(-270, 552));

    sim().wait(0.45); // the upper and lower menus still wait; the hair menu slides linearly
    EXPECT_EQ(menu("menu_Upper")->getPosition(), Vec2(70, 2000));
    EXPECT_EQ(menu("menu_Lower")->getPosition(), Vec2(70, -300));
    // The slide covers 340 units in 0.5 s, so at 0.45 s it has done nine tenths: -270 + 306 = 36.
    // One frame at 60 a second moves about 11 units, so a tolerance of 2 still catches a slide
    // that is a frame out.
    EXPECT_NEAR(menu("menu_Hair")->getPositionX(), -270 + 340 * 0.45f / 0.5f, 2);
    sim().wait(0.1);
    // At 0.55 s the slide is over, and it has also dropped the menu 20 units, from 552 to 532.
    EXPECT_EQ(menu("menu_Hair")->getPosition(), Vec2(70, 532));
    EXPECT_FLOAT_EQ(item("btn_Hair")->getScaleX(), 1) << "the hair button waits 0.7 s";

    sim().wait(0.95); // 1.5 s: the first landing of both menus
    // The first landing overshoots: the upper menu is 50 below its final 780, and the lower one 45
    // above its final 290.
    EXPECT_NEAR(menu("menu_Upper")->getPositionY(), 730, 0.5f);
    EXPECT_NEAR(menu("menu_Lower")->getPositionY(), 335, 0.5f);
    EXPECT_NEAR(item("btn_Hair")->getScaleX(), 1.1f, 0.01f) << "squashed wide at 1.5 s";
    EXPECT_NEAR(item("btn_Hair")->getScaleY(), 0.3f, 0.01f);

    sim().wait(1.05); // 2.55 s: every entrance is over
    EXPECT_EQ(menu("menu_Upper")->getPosition(), Vec2(70, 780));
    EXPECT_EQ(menu("menu_Lower")->getPosition(), Vec2(70, 290));
    EXPECT_FLOAT_EQ(item("btn_Hair")->getScaleX(), 1);
    EXPECT_FLOAT_EQ(item("btn_Hair")->getScaleY(), 1);
}

// Category, number of thumbnails, picture pattern and where they wait.
struct ThumbnailSet {
    // Thumbnails are named after this with a zero-based index, as in "thumb_Bow[0]".
    const char* member;
    // The category is the thousands part of each thumbnail's tag, and the count is also the
    // highest picture number.
    int category, count;
    const char* pattern;
    // Purses wait at x 2000 instead of 20000, which is still well outside the 768-unit width.
    Vec2 parking;
    const char* menu;
};
// The counts add up to 66: four sets of nine and three of ten.
constexpr ThumbnailSet kThumbnailSets[] = {
    {"thumb_Bow", 1, 9, "thumb_dressup_Bow_ (%d).png", {20000, 20000}, "menu_ThumbBow"},
    {"thumb_Dress", 2, 9, "thumb_dressup_Dress_ (%d).png", {20000, 20000}, "menu_ThumbDress"},
    {"thumb_Earring",
     3,
     10,
     "thumb_dressup_Earring_ (%d).png",
     {20000, 20000},
     "menu_ThumbEarring"},
    {"thumb_Hair", 4, 9, "thumb_dressup_Hair_ (%d).png", {20000, 20000}, "menu_ThumbHair"},
    {"thumb_Necklace",
     5,
     10,
     "thumb_dressup_Necklace_ (%d).png",
     {20000, 20000},
     "menu_ThumbNecklace"},
    {"thumb_Pures", 6, 10, "thumb_dressup_Pures_ (%d).png", {2000, 20000}, "menu_ThumbPures"},
    {"thumb_Shoes", 7, 9, "thumb_dressup_Shoes_ (%d).png", {20000, 20000}, "menu_ThumbShoes"},
};

// Puts the number in place of the first %d, so the bow pattern with 3 ends in "(3).png". The
// pattern must contain %d; without it, replace() would throw out_of_range.
std::string numbered(const char* pattern, int n) {
    std::string s = pattern;
    s.replace(s.find("%d"), 2, std::to_string(n));
    return s;
}

// Goes through the table set by set, checking that each menu sits at the origin. A thumbnail's
// position in its menu is then also its position on the layer.
TEST_F(DressUpTest, SixtySixThumbnailsWaitParkedInTheirMenus) {
    enterDressUp();
    int built = 0;
    for (const ThumbnailSet& set : kThumbnailSets) {
        engine::Menu* holder = menu(set.menu);
        ASSERT_NE(holder, nullptr) << set.menu;
        EXPECT_EQ(holder->getPosition(), Vec2(0, 0));
        EXPECT_EQ(holder->getLocalZOrder(), 50);
        // An exact count also catches surplus thumbnails, which the loop by name would miss.
        EXPECT_EQ(holder->getChildren().size(), size_t(set.count));
        for (int n = 1; n <= set.count; ++n) {
            // Names count from 0, but tags and pictures count from 1: the seventh shoe is
            // "thumb_Shoes[6]", tag 7007, picture (7).
            std::string name = std::string(set.member) + "[" + std::to_string(n - 1) + "]";
            SCOPED_TRACE(name);
            engine::MenuItemImage* thumb = item(name);
            ASSERT_NE(thumb, nullptr);
            ++built;
            EXPECT_EQ(thumb->getParent(), holder);
            EXPECT_EQ(thumb->getTag(), 1000 * set.category + n);
            EXPECT_EQ(thumb->getPosition(), set.parking);
            EXPECT_FLOAT_EQ(thumb->getScaleX(), 1);
            EXPECT_EQ(thumb->getNormalImage()->getFileName(), numbered(set.pattern, n));
            EXPECT_EQ(thumb->getSelectedImage()->getFileName(), numbered(set.pattern, n));
        }
    }
    // Guards the table itself: dropping a row would otherwise just make the loop check less.
    EXPECT_EQ(built, 66);
}

TEST_F(DressUpTest, HairThumbnailsShowOnlyTheirCrop) {
    enterDressUp();
    // One crop per hair picture, in picture order; the heights differ, so each has to be checked
    // against its own entry.
    const struct {
        float y, height;
    } crops[9] = {{10, 80},  {15, 120}, {10, 130}, {10, 130}, {20, 100},
                  {10, 105}, {10, 105}, {10, 95},  {10, 95}};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        engine::MenuItemImage* thumb = item("thumb_Hair[" + std::to_string(n - 1) + "]");
        ASSERT_NE(thumb, nullptr);
        // The placeholder thumbnails are 130 x 140; the crop keeps the whole width.
        Rect cut(0, crops[n - 1].y, 130, crops[n - 1].height);
        EXPECT_EQ(thumb->getNormalImage()->getTextureRect(), cut);
        // Normal and selected images are cropped alike, otherwise the picture would jump while
        // pressed.
        EXPECT_EQ(thumb->getSelectedImage()->getTextureRect(), cut);
        // The item's own size must follow the crop, or it would still measure the full 140 units
        // in height.
        EXPECT_EQ(thumb->getContentSize(), Size(130, crops[n - 1].height));
        // Just the normal and the selected image; a crop that added new images without removing
        // the old ones would leave more.
        EXPECT_EQ(thumb->getChildren().size(), 2u);
    }
    // Other thumbnails keep their whole picture.
    EXPECT_EQ(item("thumb_Bow[0]")->getContentSize(), Size(130, 140));
}

// Shows that two kinds of input open at different times: the home sprite does nothing while the
// layer's touches are off, but a menu button already answers.
TEST_F(DressUpTest, HomeWaitsThreeSecondsWhileACategoryButtonWorksAtOnce) {
    enterDressUp();
    // Falls between the end of the slide at 0.5 s and the start of the button's squash at 0.7 s,
    // so the button is at rest when tapped.
    sim().wait(0.6); // the hair button has slid in
    size_t before = mark();
    tapNode("img_Home");
    sim().frames(1);
    EXPECT_EQ(sim().sceneName(), "Play_DressUp") << "home worked during the entrance";
    EXPECT_EQ(count(effects(before), "playEffect Play Button.mp3"), 0);

    pressCategory("btn_Hair");
    EXPECT_EQ(members()["panel_Category"].asInt(), 4) << "the hair panel did not open";
    // Opening the panel moves the first thumbnail from its parking place onto the screen.
    EXPECT_EQ(item("thumb_Hair[0]")->getPosition(), Vec2(700, 800));
}

TEST_F(DressUpTest, LayerTouchesComeOnAfterThreeSeconds) {
    enterDressUp();
    // The two waits bracket the 3 s mark at 2.95 and 3.05, so touches coming on noticeably early
    // or late both fail.
    sim().wait(2.95);
    EXPECT_FALSE(layer()->isTouchEnabled());
    sim().wait(0.1);
    EXPECT_TRUE(layer()->isTouchEnabled());
    size_t before = mark();
    tapNode("img_Home");
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
    // Counts only sounds after the mark, because reaching this level may have played the same file
    // already.
    EXPECT_EQ(count(effects(before), "playEffect Play Button.mp3"), 1);
}

// A 540 x 960 phone squeezes the level to 0.8 towards its top edge; buttons and the home button
// still answer where the player sees them.
TEST_F(DressUpTest, ASmallerPhoneSqueezesHarderAndTouchesStillLand) {
    SimOptions phone;
    phone.frameWidth = 540;
    phone.frameHeight = 960;
    enterDressUp({}, phone);
    EXPECT_FLOAT_EQ(layer()->getScaleY(), 0.8f);
    // Home is 74 units below the top edge, and the squeeze makes that 59.2, so its centre shows at
    // y 964.8.
    EXPECT_NEAR(centre("img_Home").y, 1024 - (1024 - 950) * 0.8f, 0.5f);
    waitForEntrance();
    pressCategory("btn_Shoes");
    EXPECT_EQ(members()["panel_Category"].asInt(), 7);
    tapNode("img_ArrowDown");
    // The seventh shoe is tapped only after the arrow has moved the panel on to page 2.
    EXPECT_EQ(members()["panel_Page"].asInt(), 2);
    tapNode("thumb_Shoes[6]");
    // The variable takes the picture number, so index 6 stores 7.
    EXPECT_EQ(Show_var, 7);
    tapNode("img_Home");
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
}

// Presses back only two frames into the level, so leaving by key must not depend on the
// three-second touch lock.
TEST_F(DressUpTest, BackKeyReturnsToTheLevelScreen) {
    enterDressUp();
    sim().frames(2);
    sim().back();
    sim().frames(1);
    EXPECT_EQ(sim().sceneName(), "LevelScreen");
}

// The choices live in global variables, not in the scene, so a new dress-up scene must rebuild the
// same princess from them. The way back here goes to the level screen only and does not pass the
// title.
TEST_F(DressUpTest, LeavingAndComingBackKeepsTheOutfit) {
    enterDressUp([] {
        Dress_var = 4;
        Bow_var = 2;
        LipStick_var = 5;
    });
    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen"));
    // The tile answers only once the level screen's own touch lock is over.
    sim().wait(3.0);
    tapDressUpTile();
    EXPECT_EQ(sprite("img_Dress")->getFileName(), "Dress_ (4).png");
    EXPECT_EQ(sprite("img_Bow")->getFileName(), "DressUp_Bow_ (2).png");
    EXPECT_TRUE(sprite("img_Bow")->isVisible());
    EXPECT_EQ(sprite("img_Lips")->getFileName(), "dressupLips_ (5).png");
    EXPECT_FALSE(sprite("img_LipsDefault")->isVisible());
}

// The counterpart of the test above: the same round trip, but by way of the title, which resets
// the variables. Dress and shoes must then be back on picture 10.
TEST_F(DressUpTest, GoingThroughTheTitleClearsTheOutfit) {
    enterDressUp([] {
        Dress_var = 4;
        Show_var = 3;
    });
    // The later legs are tapped by hand rather than with goToLevelScreen(), which would begin at
    // the splash screen's play image.
    sim().back();
    ASSERT_TRUE(waitForScene("LevelScreen"));
    sim().wait(3.0);
    tapNode("img_Back");
    ASSERT_TRUE(waitForScene("WelCome_Scene"));
    sim().wait(3.0);
    tapNode("img_PlayButton");
    ASSERT_TRUE(waitForScene("LevelScreen"));
    sim().wait(3.0);
    tapDressUpTile();
    EXPECT_EQ(sprite("img_Dress")->getFileName(), "Dress_ (10).png");
    EXPECT_EQ(sprite("img_Shoes")->getFileName(), "Shoes_ (10).png");
}

// Looks for the glance through the running actions on the pupils: none at 4.95 s, and one on each
// at 5.05 s, so both eyes must start together.
TEST_F(DressUpTest, TheFirstIdleGlanceComesAfterFiveSeconds) {
    enterDressUp();
    sim().wait(4.95);
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 0u);
    sim().wait(0.1);
    EXPECT_EQ(sprite("img_EyeColorLeft")->numberOfRunningActions(), 1u);
    EXPECT_EQ(sprite("img_EyeColorRight")->numberOfRunningActions(), 1u);
}

} // namespace
