// The category column: tool presses gated by the strip's page, the open and close of a category
// by its tool, the prompt voices and their gates, the column's pages and arrows.

#include "MakeUpTest.h"

#include "launch/SharedState.h"

#include <string>
#include <vector>

namespace {

using MakeUpPanels = MakeUpTest;
using Lines = std::vector<std::string>;

// One press of a tool in a fresh level and what it should open. The request is the number
// selected_Category and open_Category take; the panel is the one panel_Category takes, and panel
// minus one indexes prompt_Gates.
struct OpenCase {
    const char* tool;
    int page;
    int request;
    int panel;
    const char* voice;
    const char* thumbnails;
    float dx = 0; // where to press, from the centre: the boxes lie partly under their pens
};

// A box and its pen or brush open the same category, so those pairs differ only in the tool and
// the press offset. Request and panel agree up to 4, but no request is numbered 5, so from the
// eyeliner on the panel is one lower: 6 opens panel 5 and 10 opens panel 9.
const OpenCase kOpenCases[] = {
    {"btn_Hair", 1, 1, 1, "plz do a nice hairstyle.mp3", "thumb_Hair"},
    {"btn_Eyes", 1, 2, 2, "change the colour lenses plz.mp3", "thumb_Eyes"},
    {"btn_EyeShadow", 2, 3, 3, "i wish to have a eye shadow.mp3", "thumb_EyeShadow"},
    {"btn_EyeLashBox", 2, 4, 4, "i wish to have acolorfull eyelashes.mp3", "thumb_EyeLash", 45},
    {"btn_EyeLashPen", 2, 4, 4, "i wish to have acolorfull eyelashes.mp3", "thumb_EyeLash"},
    {"btn_EyeLinerBox", 3, 6, 5, "I WISH TO HAVE A COLOURFUL EYE LINER.mp3", "thumb_EyeLiner", -40},
    {"btn_EyeLinerPen", 3, 6, 5, "I WISH TO HAVE A COLOURFUL EYE LINER.mp3", "thumb_EyeLiner"},
    {"btn_BlushBox", 3, 7, 6, "aply some blush on me.mp3", "thumb_Blush", -40},
    {"btn_BlushBrush", 3, 7, 6, "aply some blush on me.mp3", "thumb_Blush"},
    {"btn_Lipstick", 4, 8, 7, "can i have anice lipstic.mp3", "thumb_Lipstick"},
    {"btn_Earring", 4, 9, 8, "can i have a nice pair of earrings.mp3", "thumb_Earring"},
    {"btn_Necklace", 5, 10, 9, "i wish to have a maching necklace.mp3", "thumb_Necklace"},
};

// The column as column() reports it on page 1: items 0 to 3 from the top slot down, 150 apart, so
// thumb_Hair gives "thumb_Hair[0]@870" to "thumb_Hair[3]@420". It suits only categories with at
// least four items.
Lines firstPage(const std::string& array) {
    Lines out;
    const int slots[] = {870, 720, 570, 420};
    for (int i = 0; i < 4; ++i)
        out.push_back(array + "[" + std::to_string(i) + "]@" + std::to_string(slots[i]));
    return out;
}

TEST_F(MakeUpPanels, EveryToolOpensItsCategoryWithItsPrompt) {
    launch();
    sim().frames(2);
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.tool);
        // Each case needs a fresh level: the lash box and lash pen share category 4, so without
        // this the pen's press would close what the box had opened, with the prompt's gate still
        // shut.
        reenterMakeUp();
        showToolPage(c.page);
        size_t before = mark();
        engine::Vec2 at = centre(c.tool);
        // Tapped directly rather than through pressTool, because the point is shifted by dx to hit
        // the part of a box its pen leaves free.
        sim().tap(engine::Vec2(at.x + c.dx, at.y));
        sim().frames(2);
        engine::Json members = sim().dump()["members"];
        EXPECT_EQ(members["selected_Category"].asInt(), c.request);
        EXPECT_EQ(members["open_Category"].asInt(), c.request);
        EXPECT_EQ(members["panel_Category"].asInt(), c.panel);
        EXPECT_EQ(members["panel_Page"].asInt(), 1);
        // Speaking the prompt shuts its gate. Gates count from 0 and panels from 1, so the
        // necklace's panel 9 has gate 8.
        EXPECT_FALSE(flags("prompt_Gates")[c.panel - 1]);
        EXPECT_EQ(column(), firstPage(c.thumbnails));
        EXPECT_EQ(position("img_ThumbPanel"), engine::Vec2(677, 627));
        EXPECT_EQ(position("img_ArrowDown"), engine::Vec2(600, 350));
        // The order matters: two clicks come before the stop, and the third click and the voice
        // after it, so the stop does not cut off the prompt.
        EXPECT_EQ(
            audioLines(before),
            (Lines{"playEffect Play Button.mp3", "playEffect Play Button.mp3", "stopAllEffects",
                   "playEffect Play Button.mp3", std::string("playEffect ") + c.voice}));
        EXPECT_GT(node(c.tool)->numberOfRunningActions(), 0u) << "the tool bounces";
    }
}

// The strip still slides to page 2 and the global still says page 1: page 2's tools do nothing.
TEST_F(MakeUpPanels, ToolOfAnotherPageDoesNothing) {
    enterMakeUp();
    tapSprite("img_PageNext");
    sim().frames(6);
    // The rest proves something only while the slide is unfinished: six frames are about 0.1 s,
    // and the page number must still be 1 when the tool is tapped.
    ASSERT_EQ(Which_PageDuplicate, 1);
    size_t before = mark();
    tapNode("btn_EyeShadow");
    sim().frames(2);
    EXPECT_EQ(member("selected_Category").asInt(), 0);
    EXPECT_EQ(member("panel_Category").asInt(), 0);
    // A press refused by the page gate makes no click and starts no bounce, so it leaves no trace
    // at all.
    EXPECT_TRUE(effects(before).empty());
    EXPECT_EQ(node("btn_EyeShadow")->numberOfRunningActions(), 0u);
    sim().wait(0.4);
    ASSERT_EQ(Which_PageDuplicate, 2);
    pressTool("btn_EyeShadow");
    EXPECT_EQ(member("panel_Category").asInt(), 3);
}

// A second press only marks the category closed; a third opens it again from page 1, with the
// prompt once its gate is open again.
TEST_F(MakeUpPanels, SameToolTwiceThenThreeTimes) {
    enterMakeUp();
    pressTool("btn_Eyes");
    // Moving to page 2 first makes the next press telling: had it reopened the category, the
    // column would be back on page 1.
    columnDown();
    Lines pageTwo = column();
    ASSERT_EQ(member("panel_Page").asInt(), 2);

    size_t before = mark();
    pressTool("btn_Eyes");
    // Only open_Category drops to 0. The panel number, the page and the thumbnails stay, so a
    // closed category still shows its column; the two clicks come without a stop or a voice.
    EXPECT_EQ(member("open_Category").asInt(), 0);
    EXPECT_EQ(member("panel_Category").asInt(), 2);
    EXPECT_EQ(member("panel_Page").asInt(), 2);
    EXPECT_EQ(column(), pageTwo);
    EXPECT_EQ(effects(before), (Lines{"Play Button.mp3", "Play Button.mp3"}));
    EXPECT_GT(node("btn_Eyes")->numberOfRunningActions(), 0u);

    sim().wait(2.1); // the prompt's gate is open again
    before = mark();
    pressTool("btn_Eyes");
    EXPECT_EQ(member("open_Category").asInt(), 2);
    EXPECT_EQ(member("panel_Page").asInt(), 1);
    EXPECT_EQ(column(), firstPage("thumb_Eyes"));
    EXPECT_EQ(count(effects(before), "change the colour lenses plz.mp3"), 1);
}

// The other tool is pressed between two presses of the first, so that the next press opens the
// category again instead of closing it. The re-arm is in seconds, counted from the spoken prompt.
struct RearmCase {
    const char* tool;
    const char* other;
    int page;
    const char* voice;
    double rearm;
    const char* thumbnails;
};

// Within its re-arm delay a category opens without its voice; after it, with.
TEST_F(MakeUpPanels, PromptWaitsForItsReArm) {
    const RearmCase cases[] = {
        {"btn_EyeShadow", "btn_EyeLashBox", 2, "i wish to have a eye shadow.mp3", 2.0,
         "thumb_EyeShadow"},
        {"btn_EyeLashPen", "btn_EyeShadow", 2, "i wish to have acolorfull eyelashes.mp3", 3.0,
         "thumb_EyeLash"},
        {"btn_Lipstick", "btn_Earring", 4, "can i have anice lipstic.mp3", 3.0, "thumb_Lipstick"},
        {"btn_Hair", "btn_Eyes", 1, "plz do a nice hairstyle.mp3", 2.0, "thumb_Hair"},
        {"btn_Eyes", "btn_Hair", 1, "change the colour lenses plz.mp3", 2.0, "thumb_Eyes"},
        {"btn_EyeLinerPen", "btn_BlushBrush", 3, "I WISH TO HAVE A COLOURFUL EYE LINER.mp3", 3.0,
         "thumb_EyeLiner"},
        {"btn_BlushBrush", "btn_EyeLinerPen", 3, "aply some blush on me.mp3", 3.0, "thumb_Blush"},
        {"btn_Earring", "btn_Lipstick", 4, "can i have a nice pair of earrings.mp3", 3.0,
         "thumb_Earring"},
        // The necklace is alone on its page: its own second press closes it in between.
        {"btn_Necklace", "btn_Necklace", 5, "i wish to have a maching necklace.mp3", 3.0,
         "thumb_Necklace"},
    };
    launch();
    sim().frames(2);
    for (const RearmCase& c : cases) {
        SCOPED_TRACE(c.tool);
        reenterMakeUp();
        showToolPage(c.page);
        pressTool(c.tool);
        pressTool(c.other);
        // With a re-arm of 2.0 the silent press comes about 1.7 s after the prompt and the spoken
        // one about 2.1 s after it. The voice at 2.1 s also shows that the silent opening did not
        // start the delay afresh.
        sim().wait(c.rearm - 0.3);
        size_t before = mark();
        pressTool(c.tool);
        EXPECT_EQ(count(effects(before), c.voice), 0);
        EXPECT_EQ(column(), firstPage(c.thumbnails));
        // For the necklace this press closes the category, so its five presses go open, close,
        // open silently, close, open with the voice.
        pressTool(c.other);
        sim().wait(0.4);
        before = mark();
        pressTool(c.tool);
        EXPECT_EQ(count(effects(before), c.voice), 1);
    }
}

TEST_F(MakeUpPanels, WithTheSoundOffEveryCategoryOpensToOneClick) {
    enterMakeUp();
    // Switched off after the level is entered, so the press itself must read it. With no prompt
    // spoken the gate stays open, and one click replaces the usual three.
    sound_var = false;
    size_t before = mark();
    pressTool("btn_Hair");
    EXPECT_EQ(member("panel_Category").asInt(), 1);
    EXPECT_EQ(column(), firstPage("thumb_Hair"));
    EXPECT_EQ(effects(before), (Lines{"Play Button.mp3"}));
    EXPECT_TRUE(flags("prompt_Gates")[0]);
}

TEST_F(MakeUpPanels, TenItemsPageThroughThreeColumnPages) {
    enterMakeUp();
    showToolPage(4);
    pressTool("btn_Lipstick");
    EXPECT_EQ(column(), firstPage("thumb_Lipstick"));
    // On the first opening the up arrow is parked at 20000. Returning to page 1 later parks it at
    // 2000 instead, so the two checks in this test differ on purpose.
    EXPECT_EQ(position("img_ArrowUp"), engine::Vec2(20000, 20000));

    columnDown();
    EXPECT_EQ(member("panel_Page").asInt(), 2);
    EXPECT_EQ(column(), (Lines{"thumb_Lipstick[4]@870", "thumb_Lipstick[5]@720",
                               "thumb_Lipstick[6]@570", "thumb_Lipstick[7]@420"}));
    EXPECT_EQ(position("img_ArrowUp"), engine::Vec2(600, 930));
    EXPECT_EQ(position("img_ArrowDown"), engine::Vec2(600, 350));

    columnDown();
    EXPECT_EQ(member("panel_Page").asInt(), 3);
    // Ten items fill pages of 4, 4 and 2. The last page uses the top two slots, and the down arrow
    // is parked because nothing follows.
    EXPECT_EQ(column(), (Lines{"thumb_Lipstick[8]@870", "thumb_Lipstick[9]@720"}));
    EXPECT_EQ(position("img_ArrowDown"), engine::Vec2(20000, 20000));
    EXPECT_EQ(position("img_ArrowUp"), engine::Vec2(600, 930));

    columnUp();
    EXPECT_EQ(member("panel_Page").asInt(), 2);
    EXPECT_EQ(column().front(), "thumb_Lipstick[4]@870");
    EXPECT_EQ(position("img_ArrowDown"), engine::Vec2(600, 350));

    columnUp();
    EXPECT_EQ(member("panel_Page").asInt(), 1);
    EXPECT_EQ(column(), firstPage("thumb_Lipstick"));
    EXPECT_EQ(position("img_ArrowUp"), engine::Vec2(2000, 2000));
}

// Nine items split 4, 4 and 1, the smallest last page there can be.
TEST_F(MakeUpPanels, HairsThirdPageHoldsItsNinthItemAlone) {
    enterMakeUp();
    pressTool("btn_Hair");
    columnDown();
    columnDown();
    EXPECT_EQ(member("panel_Page").asInt(), 3);
    EXPECT_EQ(column(), (Lines{"thumb_Hair[8]@870"}));
}

// Another category opens on page 1 with nothing above it: the up arrow another category's page 3
// showed is parked, and a tap where it was leaves the new first page in place.
TEST_F(MakeUpPanels, AnotherCategoryOpensWithTheUpArrowParked) {
    enterMakeUp();
    showToolPage(2);
    pressTool("btn_EyeShadow");
    columnDown();
    columnDown();
    // The arrow must really be showing here, or the later checks that it was parked, and that its
    // old place is dead, would pass for nothing.
    ASSERT_EQ(position("img_ArrowUp"), engine::Vec2(600, 930));
    pressTool("btn_EyeLashBox");
    EXPECT_EQ(member("panel_Page").asInt(), 1);
    EXPECT_EQ(position("img_ArrowUp"), engine::Vec2(2000, 2000));
    EXPECT_EQ(position("img_ArrowDown"), engine::Vec2(600, 350));
    EXPECT_EQ(column(), firstPage("thumb_EyeLash"));
    sim().tap(engine::Vec2(600, 930 + 44));
    sim().wait(0.1);
    EXPECT_EQ(member("panel_Page").asInt(), 1);
    EXPECT_EQ(column(), firstPage("thumb_EyeLash"));
    // One step down must land on page 2, which shows that the stray tap did not shift the page
    // count unseen.
    columnDown();
    EXPECT_EQ(member("panel_Page").asInt(), 2);
}

// Whatever the arrows are tapped in, wherever they sit (shown or parked), the open category's
// column always shows one of its pages.
TEST_F(MakeUpPanels, NoArrowTapLeavesTheColumnEmpty) {
    enterMakeUp();
    const bool down = true, up = false;
    // On hair's three pages this runs past both ends: up on page 1, a third down on page 3, and a
    // third up back on page 1.
    const bool taps[] = {up, down, down, down, up, up, up, down, up};
    pressTool("btn_Hair");
    for (bool tapDown : taps) {
        SCOPED_TRACE(tapDown ? "down" : "up");
        if (tapDown)
            columnDown();
        else
            columnUp();
        sim().wait(0.1);
        EXPECT_FALSE(column().empty()) << "on page " << member("panel_Page").asInt();
    }
    // And across categories: one left on its last page, another opened, then up.
    columnDown();
    columnDown();
    showToolPage(2);
    pressTool("btn_EyeShadow");
    // Hair was left on page 3. If that page carried over, this tap would step to page 2 of the eye
    // shadow instead of leaving its first page.
    columnUp();
    sim().wait(0.1);
    EXPECT_EQ(column(), firstPage("thumb_EyeShadow"));
}

} // namespace
