// The dress-up level's category panels: each button opens page 1 of its category with the
// princess's prompt, the same button again leaves the panel alone, the page arrows, the prompt
// gates, the purse and shoes lock, and the up arrow left over from another category.

#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

#include <ostream>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Row heights from top to bottom, 150 apart. Item n belongs in row (n - 1) % 5, so items 1 and 6
// share y = 800 and are told apart by the page.
constexpr float kRowY[5] = {800, 650, 500, 350, 200};
// The two arrows park at different points, and the tests compare positions exactly, so each arrow
// has to be checked against its own pair of constants.
constexpr Vec2 kArrowDownShown{600, 220};
constexpr Vec2 kArrowDownParked{2000, 2000};
constexpr Vec2 kArrowUpShown{600, 820};
constexpr Vec2 kArrowUpParked{10000, 1000};

// One row of the table that drives the tests. The number is what selected_Category, open_Category
// and panel_Category should hold for this category. The prompt gate follows an order of its own:
// Bow is number 1 with gate 6, Necklace number 5 with gate 0.
struct Category {
    const char* label;
    int number;
    const char* button;
    const char* thumbs; // member name of the thumbnail array
    int count;
    // This is 2 for the purse, whose item 1 is not offered. The other items keep their rows, so
    // its page 1 starts at row 2 with row 1 left empty.
    int firstOnPageOne;
    const char* prompt;
    int promptGate; // entry of prompt_Gates
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Category. Failure messages then show the label instead of raw bytes.
void PrintTo(const Category& c, std::ostream* os) {
    *os << c.label;
}

// The order matters: tests pick entries by index (0 bow, 1 dress, 5 purse, 6 shoes), and the
// silent test expects the last entry to be number 7.
const Category kCategories[] = {
    {"Bow", 1, "btn_Bow", "thumb_Bow", 9, 1, "can you selest a nice crown for me _.mp3", 6},
    {"Dress", 2, "btn_Dress", "thumb_Dress", 9, 1, "I WISH TO WEAR A GOWN OF YOUR CHOICE.mp3", 5},
    {"Earring", 3, "btn_Earring", "thumb_Earring", 10, 1, "can i have a nice pair of earrings.mp3",
     4},
    {"Hair", 4, "btn_Hair", "thumb_Hair", 9, 1, "plz do a nice hairstyle.mp3", 3},
    {"Necklace", 5, "btn_Necklace", "thumb_Necklace", 10, 1,
     "i wish to have a maching necklace.mp3", 0},
    {"Pures", 6, "btn_Pures", "thumb_Pures", 10, 2, "select a nice hand bag for me.mp3", 2},
    {"Shoes", 7, "btn_Shoes", "thumb_Shoes", 9, 1, "can i have a pair of shoes please.mp3", 1},
};

// Items count from 1 but the node names count from 0: item 6 of Bow is "thumb_Bow[5]".
std::string thumbName(const Category& c, int item) {
    return std::string(c.thumbs) + "[" + std::to_string(item - 1) + "]";
}

class PanelTest : public DressUpTest {
protected:
    void enterAndLand() {
        enterDressUp();
        waitForEntrance();
    }

    // Where the thumbnails of a category are now: rows 1-5 of the column, or "parked".
    std::vector<std::string> column(const Category& c) const {
        std::vector<std::string> out;
        for (int n = 1; n <= c.count; ++n) {
            Vec2 at = item(thumbName(c, n))->getPosition();
            std::string where = "parked";
            // The match is exact, so a thumbnail anywhere but on a row spot reads as "parked",
            // even if it stopped halfway. A test that cares about the parking spot itself has to
            // compare the position.
            for (int row = 0; row < 5; ++row)
                if (at == Vec2(700, kRowY[row]))
                    where = "row " + std::to_string(row + 1);
            out.push_back(where);
        }
        return out;
    }

    // What a page of a category should show (page 0: nothing).
    static std::vector<std::string> expectedColumn(const Category& c, int page) {
        std::vector<std::string> out;
        for (int n = 1; n <= c.count; ++n) {
            // Page 1 takes items firstOnPageOne to 5, page 2 takes 6 to count, and another page
            // number takes none. For Bow on page 2, item 6 gives 5 % 5 + 1 = row 1 and item 9
            // gives row 4, while items 1 to 5 are parked.
            bool onPage = page == 1 ? n >= c.firstOnPageOne && n <= 5 : page == 2 ? n >= 6 : false;
            out.push_back(onPage ? "row " + std::to_string((n - 1) % 5 + 1) : "parked");
        }
        return out;
    }

    void expectEverythingParked() const {
        for (const Category& c : kCategories)
            EXPECT_EQ(column(c), expectedColumn(c, 0)) << c.label;
    }

    void touchArrow(const std::string& arrow) {
        // Arrows are sprites of the layer: the layer's own touch handler turns the page.
        tapNode(arrow);
    }
};

// The parameter comes in through WithParamInterface because PanelTest already brings the
// GoogleTest base class. PanelTest itself stays free of parameters and so usable with TEST_F.
class CategoryPanelTest : public PanelTest, public ::testing::WithParamInterface<Category> {};

TEST_P(CategoryPanelTest, ButtonOpensPageOneWithThePrompt) {
    const Category& c = GetParam();
    enterAndLand();
    size_t before = mark();
    // A bare tap, because the checks below look at the moment between press and panel: the
    // category is already selected and open while panel_Category is still 0. Letting one more
    // frame pass here would break that check.
    tapNode(c.button);
    // The press clicks; on the next frame the prompt stops every effect (the click of this
    // very press) and clicks again, and the panel itself opens a frame later still.
    EXPECT_EQ(effects(before),
              (std::vector<std::string>{"playEffect Play Button.mp3", "stopAllEffects",
                                        std::string("playEffect ") + c.prompt,
                                        "playEffect Play Button.mp3"}));
    EXPECT_EQ(members()["selected_Category"].asInt(), c.number);
    EXPECT_EQ(members()["open_Category"].asInt(), c.number);
    EXPECT_EQ(members()["panel_Category"].asInt(), 0);
    sim().frames(1);

    engine::Json m = members();
    EXPECT_EQ(m["panel_Category"].asInt(), c.number);
    EXPECT_EQ(m["panel_Page"].asInt(), 1);
    EXPECT_EQ(m["open_Category"].asInt(), c.number);
    EXPECT_FALSE(m["prompt_Gates"][c.promptGate].asBool());
    EXPECT_EQ(sprite("img_ThumbPanel")->getPosition(), Vec2(675, 500));
    EXPECT_EQ(sprite("img_ArrowDown")->getPosition(), kArrowDownShown);
    EXPECT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpParked);
    // All seven columns are compared, so a thumbnail left out by another category fails the test
    // too.
    for (const Category& other : kCategories)
        EXPECT_EQ(column(other), expectedColumn(other, other.number == c.number ? 1 : 0))
            << other.label;
    EXPECT_GT(item(c.button)->numberOfRunningActions(), 0u) << "the button did not bounce";

    // The gate opens again 2 s after the prompt.
    sim().wait(1.9);
    // The two waits sit on either side of the 2 s: with the single frame above they end about 1.92
    // s and 2.07 s after the tap returned.
    EXPECT_FALSE(members()["prompt_Gates"][c.promptGate].asBool());
    sim().wait(0.15);
    EXPECT_TRUE(members()["prompt_Gates"][c.promptGate].asBool());
}

TEST_P(CategoryPanelTest, ArrowsTurnBetweenTheTwoPages) {
    const Category& c = GetParam();
    enterAndLand();
    pressCategory(c.button);
    touchArrow("img_ArrowDown");
    EXPECT_EQ(members()["panel_Page"].asInt(), 2);
    EXPECT_EQ(column(c), expectedColumn(c, 2));
    EXPECT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpShown);
    EXPECT_EQ(sprite("img_ArrowDown")->getPosition(), kArrowDownParked);

    touchArrow("img_ArrowUp");
    EXPECT_EQ(members()["panel_Page"].asInt(), 1);
    EXPECT_EQ(column(c), expectedColumn(c, 1));
    EXPECT_EQ(sprite("img_ArrowDown")->getPosition(), kArrowDownShown);
    EXPECT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpParked);
}

// Each TEST_P runs once per table row, so a category added to the table is covered without a new
// test.
INSTANTIATE_TEST_SUITE_P(Categories, CategoryPanelTest, ::testing::ValuesIn(kCategories));

TEST_F(PanelTest, PurseOneIsNeverShown) {
    enterAndLand();
    const Category& purse = kCategories[5];
    pressCategory(purse.button);
    EXPECT_EQ(item("thumb_Pures[0]")->getPosition(), Vec2(2000, 20000));
    EXPECT_EQ(item("thumb_Pures[1]")->getPosition(), Vec2(700, 650)) << "the second row";
    touchArrow("img_ArrowDown");
    EXPECT_EQ(item("thumb_Pures[0]")->getPosition(), Vec2(2000, 20000));
    // Page 2 fills all five rows for the purse: item 6 at the top (800) down to item 10 at the
    // bottom (200).
    EXPECT_EQ(item("thumb_Pures[5]")->getPosition(), Vec2(700, 800));
    EXPECT_EQ(item("thumb_Pures[9]")->getPosition(), Vec2(700, 200));
    // Its tag has no case: the item stays as it is even when pressed directly.
    item("thumb_Pures[0]")->activate();
    sim().frames(2);
    EXPECT_EQ(Purse_var, 0);
    EXPECT_EQ(sprite("img_Purse")->getFileName(), "Pures_ (1).png");
    EXPECT_TRUE(nodesNamed("ps_Pures").empty());
}

TEST_F(PanelTest, SameButtonTwiceLeavesThePanelAndAThirdPressOpensPageOne) {
    enterAndLand();
    const Category& bow = kCategories[0];
    pressCategory(bow.button);
    // Page 2 is opened first so that a panel left alone can be told from one reopened on page 1.
    touchArrow("img_ArrowDown");
    sim().wait(2.1); // the prompt may play again

    size_t second = mark();
    pressCategory(bow.button);
    EXPECT_EQ(effects(second), (std::vector<std::string>{"playEffect Play Button.mp3"}))
        << "the second press only clicks";
    EXPECT_GT(item(bow.button)->numberOfRunningActions(), 0u);
    engine::Json m = members();
    // The second press clears open_Category while panel_Category stays 1. The third press
    // therefore counts as a fresh opening and not as another repeat.
    EXPECT_EQ(m["open_Category"].asInt(), 0);
    EXPECT_EQ(m["panel_Category"].asInt(), 1);
    EXPECT_EQ(m["panel_Page"].asInt(), 2);
    // The gate is still open, so it was the repeated press and not a shut gate that kept the
    // prompt quiet.
    EXPECT_TRUE(m["prompt_Gates"][bow.promptGate].asBool());
    EXPECT_EQ(column(bow), expectedColumn(bow, 2)) << "the panel changed";

    size_t third = mark();
    pressCategory(bow.button);
    EXPECT_EQ(count(effects(third), std::string("playEffect ") + bow.prompt), 1);
    m = members();
    EXPECT_EQ(m["open_Category"].asInt(), 1);
    EXPECT_EQ(m["panel_Page"].asInt(), 1);
    EXPECT_EQ(column(bow), expectedColumn(bow, 1));
}

TEST_F(PanelTest, OpeningAgainWithinTwoSecondsSkipsThePrompt) {
    enterAndLand();
    const Category& dress = kCategories[1];
    const Category& shoes = kCategories[6];
    pressCategory(dress.button);
    sim().wait(0.4);
    // Another category goes in between, since a second dress press in a row would be a repeat and
    // would not reopen the panel.
    pressCategory(shoes.button);
    sim().wait(0.4);
    size_t again = mark();
    pressCategory(dress.button);
    EXPECT_EQ(effects(again), (std::vector<std::string>{"playEffect Play Button.mp3"}));
    EXPECT_EQ(members()["panel_Category"].asInt(), 2) << "the panel opens without the prompt";
    EXPECT_EQ(column(dress), expectedColumn(dress, 1));

    sim().wait(1.3); // past 2 s after the first dress prompt
    // Shoes again for the same reason: dress is the open category here, and pressing it directly
    // would only click.
    pressCategory(shoes.button);
    size_t later = mark();
    pressCategory(dress.button);
    EXPECT_EQ(count(effects(later), std::string("playEffect ") + dress.prompt), 1);
}

TEST_F(PanelTest, WithoutSoundNoPromptNoClickAndTheGatesStayOpen) {
    enterAndLand();
    sound_var = false;
    size_t before = mark();
    for (const Category& c : kCategories) {
        pressCategory(c.button);
        sim().wait(0.35); // past the purse's lock of the lower menu
    }
    EXPECT_TRUE(effects(before).empty());
    // A prompt closes its gate when it plays, so with the sound off all seven entries stay true.
    EXPECT_EQ(members()["prompt_Gates"].dump(), "[true,true,true,true,true,true,true]");
    EXPECT_EQ(members()["panel_Category"].asInt(), 7) << "the panels still open";
}

TEST_F(PanelTest, PurseAndShoesLockTheLowerMenuForAFewTenths) {
    for (const char* locking : {"btn_Pures", "btn_Shoes"}) {
        SCOPED_TRACE(locking);
        // The level is entered again for each button, so the second round does not build on the
        // panel of the first.
        enterAndLand();
        pressCategory(locking);
        EXPECT_FALSE(menu("menu_Lower")->isEnabled());
        // Starts as false so that a dump with no menu_Lower node fails the check as well.
        bool dumpSaysDisabled = false;
        engine::Json dump = sim().dump();
        for (const engine::Json& n : dump["nodes"].items())
            if (n["name"].asString() == "menu_Lower")
                dumpSaysDisabled = !n["enabled"].asBool();
        EXPECT_TRUE(dumpSaysDisabled) << "the dump shows the lock";

        pressCategory("btn_Necklace");
        EXPECT_NE(members()["panel_Category"].asInt(), 5) << "the necklace opened while locked";
        pressCategory("btn_Bow");
        EXPECT_EQ(members()["panel_Category"].asInt(), 1) << "the upper menu is never locked";

        // The lock lasts 18 frames, 0.3 s at 60 frames a second, and the presses above have
        // already used up part of it.
        sim().wait(0.3);
        EXPECT_TRUE(menu("menu_Lower")->isEnabled());
        pressCategory("btn_Necklace");
        EXPECT_EQ(members()["panel_Category"].asInt(), 5);
    }
}

TEST_F(PanelTest, AnEarlierPendingEnableMenuEndsTheLockWhenItFires) {
    enterAndLand();
    tapNode("btn_Bow"); // EnableMenu due 18 frames after this press
    sim().wait(0.1);
    tapNode("btn_Pures"); // 8 frames after the bow press: its own would be due after 18 more
    EXPECT_FALSE(menu("menu_Lower")->isEnabled());
    // Counted from the bow press, the purse tap ends near frame 10, so this stops near 16, before
    // the bow's EnableMenu at 18. The next six frames reach about 22, past 18 but short of the
    // purse's own at 26, so only the bow's can have ended the lock.
    sim().frames(6);
    EXPECT_FALSE(menu("menu_Lower")->isEnabled());
    sim().frames(6);
    EXPECT_TRUE(menu("menu_Lower")->isEnabled()) << "the bow's pending EnableMenu ended the lock";
    sim().wait(0.3);
    EXPECT_TRUE(menu("menu_Lower")->isEnabled());
}

TEST_F(PanelTest, NecklaceLeavesALockToThePressThatMadeIt) {
    enterAndLand();
    pressCategory("btn_Necklace");
    EXPECT_TRUE(menu("menu_Lower")->isEnabled());
    // Lets an EnableMenu left from the necklace press run out first; one still pending could cut
    // the shoes' lock short.
    sim().wait(0.4);
    pressCategory("btn_Shoes");
    EXPECT_FALSE(menu("menu_Lower")->isEnabled());
    sim().wait(0.3);
    EXPECT_TRUE(menu("menu_Lower")->isEnabled());
    EXPECT_TRUE(menu("menu_Upper")->isEnabled());
}

// A category opens on its first page with nothing above it: the up arrow that page 2 of another
// category showed is parked, and a tap where it was leaves the new page 1 in place.
TEST_F(PanelTest, AnotherCategoryOpensWithTheUpArrowParked) {
    enterAndLand();
    const Category& bow = kCategories[0];
    const Category& dress = kCategories[1];
    pressCategory(bow.button);
    touchArrow("img_ArrowDown");
    ASSERT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpShown);
    // Read while the arrow is still shown, because once it is parked its centre would no longer be
    // the spot to tap.
    const Vec2 whereUpWas = centre("img_ArrowUp");
    pressCategory(dress.button);
    EXPECT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpParked);
    EXPECT_EQ(sprite("img_ArrowDown")->getPosition(), kArrowDownShown);
    EXPECT_EQ(column(dress), expectedColumn(dress, 1));
    EXPECT_EQ(column(bow), expectedColumn(bow, 0));

    sim().tap(whereUpWas);
    sim().frames(2);
    EXPECT_EQ(members()["panel_Page"].asInt(), 1);
    EXPECT_EQ(column(dress), expectedColumn(dress, 1));

    // The down arrow shows page 2 as ever.
    touchArrow("img_ArrowDown");
    EXPECT_EQ(members()["panel_Page"].asInt(), 2);
    EXPECT_EQ(column(dress), expectedColumn(dress, 2));
}

// Whatever the arrows are tapped in, wherever they sit (shown or parked), the open category's
// column always shows one of its pages.
TEST_F(PanelTest, NoArrowTapLeavesTheColumnEmpty) {
    enterAndLand();
    // Starting from page 1, the order tries each arrow both where it is shown and where it is
    // parked, with repeated taps on the same arrow.
    const char* const taps[] = {"img_ArrowUp", "img_ArrowDown", "img_ArrowDown",
                                "img_ArrowUp", "img_ArrowUp",   "img_ArrowDown"};
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.label);
        pressCategory(c.button);
        ASSERT_EQ(column(c), expectedColumn(c, 1));
        for (const char* arrow : taps) {
            SCOPED_TRACE(arrow);
            touchArrow(arrow);
            sim().frames(2);
            // The page is read back and not predicted, so a tap on a parked arrow may turn it or
            // not. The range check has to come first: for page 0 the expected column is all
            // parked, and an empty column would pass.
            const int page = members()["panel_Page"].asInt();
            ASSERT_TRUE(page == 1 || page == 2);
            EXPECT_EQ(column(c), expectedColumn(c, page));
        }
    }
}

TEST_F(PanelTest, ArrowsDoNothingBeforeTheFirstPanel) {
    enterAndLand();
    // Taps on fixed screen points, because tapping the nodes would aim at their parked places and
    // not where the arrows will appear.
    sim().tap(kArrowDownShown);
    sim().tap(kArrowUpShown);
    engine::Json m = members();
    EXPECT_EQ(m["panel_Page"].asInt(), 0);
    EXPECT_EQ(m["panel_Category"].asInt(), 0);
    expectEverythingParked();
    EXPECT_EQ(sprite("img_ArrowUp")->getPosition(), kArrowUpParked);
    // The panel picture's place before a category is opened; an open panel has it at (675, 500).
    EXPECT_EQ(sprite("img_ThumbPanel")->getPosition(), Vec2(860, 540));
}

TEST_F(PanelTest, AnEarlyCategoryTurnsTheLayersTouchesOnASecondLater) {
    enterDressUp();
    sim().wait(0.6); // the hair button has slid in
    tapNode("btn_Hair");
    EXPECT_FALSE(layer()->isTouchEnabled());
    // 0.95 s and then 1.05 s after the tap straddle the one second. The total is about 1.7 s into
    // the level, so the touches turned on at 3.0 s cannot explain the result.
    sim().wait(0.95);
    EXPECT_FALSE(layer()->isTouchEnabled());
    sim().wait(0.1);
    EXPECT_TRUE(layer()->isTouchEnabled()) << "1.0 s after the press, before the build's 3.0 s";
    // Turning a page goes through the layer's own touch handler, so this shows that touches really
    // arrive and not just that the flag is set.
    touchArrow("img_ArrowDown");
    EXPECT_EQ(members()["panel_Page"].asInt(), 2);
}

} // namespace
