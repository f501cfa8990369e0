// The dress-up level's thumbnails: wearing an item (picture, variable, burst, praise, bounce),
// taking it off again with its fallback, swapping, the makeup's own choice taken off by the
// matching thumbnail, and the purse and shoes exceptions.

#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// One category of the level and all that wearing an item of it should change. The variable behind
// global holds the item number, counted from 1, or 0 when nothing chosen is worn.
struct Wear {
    const char* label;
    const char* button;
    // Only the start of the thumbnails' names; thumb() adds the index.
    const char* thumbs;
    int* global;
    const char* sprite;
    const char* worn;    // pattern, %d the item
    const char* removed; // picture after taking it off; null: hidden
    const char* burstName;
    const char* burstFile;
    // One burst is expected for each point, in drawing order. Earrings have two, one for each ear.
    std::vector<Vec2> burstAt;
    int burstZ;
    // Index into the scene's done_Flags member.
    int doneFlag;
    const char* sparkle;
};
// googletest finds this by its name and argument type, and prints the label in place of the
// struct's raw bytes.
void PrintTo(const Wear& w, std::ostream* os) {
    *os << w.label;
}

// clang-format off
const Wear kWears[] = {
    {"Bow", "btn_Bow", "thumb_Bow", &Bow_var, "img_Bow", "DressUp_Bow_ (%d).png", nullptr,
     "ps_Bow", "bow.plist", {{413, 960}}, 100, 1, "3.sparcle for eyeshadow.mp3"},
    {"Dress", "btn_Dress", "thumb_Dress", &Dress_var, "img_Dress", "Dress_ (%d).png",
     "Dress_ (10).png", "ps_Dress", "dressup_dress.plist", {{384, 612}}, 100, 2,
     "view_touch 2.mp3"},
    {"Earring", "btn_Earring", "thumb_Earring", &EarRing_var, "img_Earring",
     "DressUp_Earring_ (%d).png", nullptr, "ps_Earring", "earingParticle.plist",
     {{370, 865}, {458, 865}}, 100, 3, "view_touch 3.mp3"},
    {"Hair", "btn_Hair", "thumb_Hair", &Hair_var, "img_Hair", "DressUp_Hair_ (%d).png",
     "DressUp_Hair_ (10).png", "ps_Hair", "successMiniGame.plist", {{410, 966}}, 20, 0,
     "Partical.mp3"},
    {"Necklace", "btn_Necklace", "thumb_Necklace", &Nackless_var, "img_Necklace",
     "DressUp_Necklace_ (%d).png", nullptr, "ps_Necklace", "NeckleasChange.plist", {{407, 800}},
     100, 4, "eye sparcle tap.mp3"},
    {"Pures", "btn_Pures", "thumb_Pures", &Purse_var, "img_Purse", "Pures_ (%d).png",
     "Pures_ (1).png", "ps_Pures", "dressup_purse.plist", {{215, 540}}, 100, 5,
     "view_touch 7.mp3"},
    {"Shoes", "btn_Shoes", "thumb_Shoes", &Show_var, "img_Shoes", "Shoes_ (%d).png",
     "Shoes_ (10).png", "ps_Shoes", "dressup_shoes.plist", {{420, 155}}, 100, 6,
     "view_touch 2.mp3"},
};
// clang-format on

std::string numbered(const char* pattern, int n) {
    // The pattern must contain "%d": without it find() returns npos and replace() throws. "Dress_
    // (%d).png" with 3 gives "Dress_ (3).png".
    std::string s = pattern;
    s.replace(s.find("%d"), 2, std::to_string(n));
    return s;
}

std::string thumb(const Wear& w, int n) {
    // Items count from 1 and thumbnails from 0, so bow 3 is "thumb_Bow[2]".
    return std::string(w.thumbs) + "[" + std::to_string(n - 1) + "]";
}

class ItemTest : public DressUpTest {
protected:
    // The order matters: the layer takes no touches until the entrance is over, so an earlier
    // press on the category would open nothing.
    void enterAndOpen(const Wear& w, const std::function<void()>& appearance = {}) {
        enterDressUp(appearance);
        waitForEntrance();
        pressCategory(w.button);
    }

    // Counts every burst of the category now in the scene, including those still running from
    // earlier presses.
    int bursts(const Wear& w) const { return int(nodesNamed(w.burstName).size()); }
    int doneFlag(const Wear& w) { return members()["done_Flags"][w.doneFlag].asInt(); }
};

class WearTest : public ItemTest, public ::testing::WithParamInterface<Wear> {};

TEST_P(WearTest, ThumbnailPutsTheItemOnWithABurstAndPraise) {
    const Wear& w = GetParam();
    enterAndOpen(w);
    // Marked just before the press, so sounds from the entrance and from opening the panel are not
    // counted.
    size_t before = mark();
    pressThumbnail(thumb(w, 3));

    EXPECT_EQ(*w.global, 3);
    engine::Sprite* worn = sprite(w.sprite);
    EXPECT_EQ(worn->getFileName(), numbered(w.worn, 3));
    EXPECT_TRUE(worn->isVisible());
    EXPECT_GT(item(thumb(w, 3))->numberOfRunningActions(), 0u) << "the thumbnail did not bounce";

    std::vector<engine::Node*> made = nodesNamed(w.burstName);
    // The loop below indexes burstAt by the nodes found, so a different count has to stop the test
    // here.
    ASSERT_EQ(made.size(), w.burstAt.size());
    for (size_t i = 0; i < made.size(); ++i) {
        auto* burst = dynamic_cast<engine::ParticleSystem*>(made[i]);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getFileName(), w.burstFile);
        EXPECT_EQ(burst->getPosition(), w.burstAt[i]);
        EXPECT_EQ(burst->getLocalZOrder(), w.burstZ);
        EXPECT_EQ(burst->getParent(), layer()) << "bursts belong to the layer, not to her";
    }
    // The praise runs on the next frame: her sparkle and the done flag.
    EXPECT_EQ(doneFlag(w), 1);
    // Dress and shoes share one sparkle file, so this sound alone does not tell which category was
    // praised; the flag above does.
    EXPECT_GE(count(effects(before), std::string("playEffect ") + w.sparkle), 1);
}

TEST_P(WearTest, TheSameThumbnailAgainTakesItOff) {
    const Wear& w = GetParam();
    enterAndOpen(w);
    pressThumbnail(thumb(w, 3));
    sim().wait(0.6); // the bounce is over
    // Taken after the first press has been praised, so that only the removal's own sounds count
    // below.
    size_t before = mark();
    pressThumbnail(thumb(w, 3));

    EXPECT_EQ(*w.global, 0);
    engine::Sprite* worn = sprite(w.sprite);
    // The variable is 0 either way, but some categories always show something: a dress taken off
    // leaves "Dress_ (10).png" on, while a bow is hidden.
    if (w.removed) {
        EXPECT_EQ(worn->getFileName(), w.removed);
        EXPECT_TRUE(worn->isVisible());
    } else {
        EXPECT_FALSE(worn->isVisible());
    }
    EXPECT_GT(item(thumb(w, 3))->numberOfRunningActions(), 0u) << "the thumbnail still bounces";
    // The bursts of putting it on are still running 0.6 s later, so an unchanged count shows the
    // removal added none: 2 for earrings, 1 for the others.
    EXPECT_EQ(bursts(w), int(w.burstAt.size())) << "a removal bursts";
    // Praise comes a frame after the press, so a wrong one is given time to play before the sounds
    // are counted.
    sim().frames(2);
    EXPECT_EQ(count(effects(before), std::string("playEffect ") + w.sparkle), 0)
        << "a removal was praised";
}

TEST_P(WearTest, AnotherItemSwapsThePictureAndIsPraisedAgain) {
    const Wear& w = GetParam();
    enterAndOpen(w);
    pressThumbnail(thumb(w, 3));
    sim().wait(2.1);
    size_t before = mark();
    // The first item's bursts may have run out and left by now; the second adds its own.
    const int running = bursts(w);
    pressThumbnail(thumb(w, 5));
    EXPECT_EQ(*w.global, 5);
    EXPECT_EQ(sprite(w.sprite)->getFileName(), numbered(w.worn, 5));
    EXPECT_TRUE(sprite(w.sprite)->isVisible());
    // Counted against what was left just before the press. For earrings, 0 left means 2 now, and 2
    // left means 4.
    EXPECT_EQ(bursts(w), running + int(w.burstAt.size()));
    EXPECT_GE(count(effects(before), std::string("playEffect ") + w.sparkle), 1);
}

TEST_P(WearTest, PageTwoItemsGoOnToo) {
    const Wear& w = GetParam();
    enterAndOpen(w);
    // Items from 6 up are on the panel's second page, so the arrow has to be tapped before their
    // thumbnails.
    tapNode("img_ArrowDown");
    pressThumbnail(thumb(w, 6));
    EXPECT_EQ(*w.global, 6);
    EXPECT_EQ(sprite(w.sprite)->getFileName(), numbered(w.worn, 6));
}

// Every change bursts, and the bursts go once they have run out: two hundred changes leave the
// scene with as many nodes as ten do, and as it was before the first.
TEST_P(WearTest, ManyChangesLeaveTheSceneAsFewDo) {
    const Wear& w = GetParam();
    enterAndOpen(w);
    sim().wait(2.1);
    const size_t before = sim().dump()["nodes"].size();
    // Shared by both rounds and never reset. Ten changes end on n = 9, item 3, and the next round
    // starts with n = 10, item 4. Starting again from 0 would press item 3 while it was worn and
    // take it off.
    int n = 0;
    auto changeAndSettle = [this, &w, &n](int changes) {
        int most = 0;
        for (int i = 0; i < changes; ++i, ++n) {
            // Three page-1 items in turn: each puts a new one on, none takes the worn one off.
            pressThumbnail(thumb(w, 3 + n % 3));
            // The peak is kept because the count after settling says nothing about how many bursts
            // ran at once.
            most = std::max(most, bursts(w));
        }
        // Long enough for the last bursts to run out, so the node counts taken after each round
        // compare a scene at rest.
        sim().wait(5.0);
        return most;
    };
    const int mostOfTen = changeAndSettle(10);
    const size_t afterTen = sim().dump()["nodes"].size();
    const int mostOfMany = changeAndSettle(200);
    const size_t afterMany = sim().dump()["nodes"].size();
    EXPECT_EQ(afterMany, afterTen);
    EXPECT_EQ(afterTen, before);
    EXPECT_EQ(bursts(w), 0);
    // While changing, only the bursts still running are in the scene: never half of those that
    // two hundred changes make.
    EXPECT_GT(mostOfTen, 0);
    // Two hundred earring changes make 400 bursts, so the limit is 200; with a single burst point
    // it is 100. Bursts that never left would go past it.
    EXPECT_LT(mostOfMany, 100 * int(w.burstAt.size()));
}

INSTANTIATE_TEST_SUITE_P(Categories, WearTest, ::testing::ValuesIn(kWears));

// The makeup level wrote the same variable: the matching dress-up thumbnail takes it off.
class MakeupValueTest : public ItemTest, public ::testing::WithParamInterface<Wear> {};

TEST_P(MakeupValueTest, MatchingThumbnailTakesTheMakeupChoiceOff) {
    const Wear& w = GetParam();
    // The value is set through the appearance callback because the title screen, passed on the way
    // in, clears it.
    enterAndOpen(w, [&w] { *w.global = 4; });
    // Checked before the press: had the 4 been lost on the way, the same thumbnail would put the
    // item on.
    EXPECT_EQ(sprite(w.sprite)->getFileName(), numbered(w.worn, 4)) << "carried over";
    pressThumbnail(thumb(w, 4));
    EXPECT_EQ(*w.global, 0);
    if (w.removed)
        EXPECT_EQ(sprite(w.sprite)->getFileName(), w.removed);
    else
        EXPECT_FALSE(sprite(w.sprite)->isVisible());
    EXPECT_EQ(bursts(w), 0);
    EXPECT_EQ(doneFlag(w), 0) << "a removal counts towards completion";
}

// Rows 2, 3 and 4 are the earrings, hair and necklace. Tests below pick rows 1, 5 and 6 by index
// too, so reordering kWears changes what they cover.
INSTANTIATE_TEST_SUITE_P(SharedWithMakeup, MakeupValueTest,
                         ::testing::Values(kWears[2], kWears[3], kWears[4]));

TEST_F(ItemTest, TheSecondPurseBurstsWithTheNecklaceSparkle) {
    enterAndOpen(kWears[5]);
    pressThumbnail("thumb_Pures[1]");
    std::vector<engine::Node*> made = nodesNamed("ps_Pures");
    ASSERT_EQ(made.size(), 1u);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(made[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getFileName(), "NeckleasChange.plist");
    EXPECT_EQ(burst->getPosition(), Vec2(215, 540));
    EXPECT_EQ(Purse_var, 2);

    // Pressed with no wait, so the first burst is still in the scene and the new one comes second
    // in drawing order.
    pressThumbnail("thumb_Pures[2]");
    made = nodesNamed("ps_Pures");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(made[1])->getFileName(), "dressup_purse.plist");
}

TEST_F(ItemTest, TheLastTwoPursesNeitherBounceNorStop) {
    enterAndOpen(kWears[5]);
    tapNode("img_ArrowDown");
    // Purses 9 and 10 are thumbnails 8 and 9. Each must still be worn as usual; only the bounce is
    // absent.
    for (int n : {9, 10}) {
        SCOPED_TRACE(n);
        engine::MenuItemImage* t = item("thumb_Pures[" + std::to_string(n - 1) + "]");
        pressThumbnail("thumb_Pures[" + std::to_string(n - 1) + "]");
        EXPECT_EQ(Purse_var, n);
        EXPECT_EQ(sprite("img_Purse")->getFileName(), numbered("Pures_ (%d).png", n));
        EXPECT_EQ(t->numberOfRunningActions(), 0u) << "it bounced";
        EXPECT_FLOAT_EQ(t->getScaleX(), 1);
    }
    // Purse 8 is idle before its press, so the action found afterwards can only come from that
    // press.
    EXPECT_EQ(item("thumb_Pures[7]")->numberOfRunningActions(), 0u);
    pressThumbnail("thumb_Pures[7]"); // purse 8 bounces as usual
    EXPECT_GT(item("thumb_Pures[7]")->numberOfRunningActions(), 0u);
}

TEST_F(ItemTest, ShoesBouncesOverlapWhileOthersStartAfresh) {
    for (const Wear* w : {&kWears[6], &kWears[1]}) {
        SCOPED_TRACE(w->label);
        enterAndOpen(*w);
        pressThumbnail(thumb(*w, 2));
        // Short enough that the first bounce is still running when the second touch comes.
        sim().wait(0.1);
        pressThumbnail(thumb(*w, 2));
        // Shoes add a second bounce to the running one, giving 2 actions; the dress replaces its
        // bounce, leaving 1. The pointer comparison tells which row of kWears this is.
        size_t expected = w == &kWears[6] ? 2u : 1u;
        EXPECT_EQ(item(thumb(*w, 2))->numberOfRunningActions(), expected);
        EXPECT_EQ(*w->global, 0) << "two quick touches put it on and take it off";
        // One burst remains from putting the item on; the second touch was a removal and adds
        // none.
        EXPECT_EQ(bursts(*w), 1) << "the second touch burst";
    }
}

TEST_F(ItemTest, TheCategoriesAreIndependent) {
    enterDressUp();
    waitForEntrance();
    pressCategory("btn_Dress");
    pressThumbnail("thumb_Dress[0]");
    pressCategory("btn_Bow");
    pressThumbnail("thumb_Bow[0]");
    EXPECT_EQ(Dress_var, 1);
    EXPECT_EQ(Bow_var, 1);
    // A bow thumbnail never touches the dress, though both are item 1.
    pressThumbnail("thumb_Bow[0]");
    // The bow comes off while the dress stays at 1, which would fail if a removal went by item
    // number without regard to category.
    EXPECT_EQ(Bow_var, 0);
    EXPECT_EQ(Dress_var, 1);
    EXPECT_EQ(sprite("img_Dress")->getFileName(), "Dress_ (1).png");
}

} // namespace
