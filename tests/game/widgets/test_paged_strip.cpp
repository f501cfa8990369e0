// The two paged strips on the simulator's clock: where they rest, the slide of each page
// operation, the page they publish, and the touches they hear without taking them.

#include "GameTest.h"

#include "launch/SharedState.h"
#include "widgets/ScrollLayer.h"
#include "widgets/ScrollLayer1.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSlideFrames = 18; // 0.3 s

// What a test needs to know of either strip.
struct StripKind {
    // Also becomes the suffix of the test names, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Returns the shared base type, which lets one test body drive either strip.
    std::function<std::shared_ptr<PagedStrip>(const std::vector<std::shared_ptr<engine::Node>>&)>
        make;
    // The global this strip writes its page number to. Tests also write to it, to tell a fresh
    // value from an old one.
    int* published;
    // The height the strip stands at once a frame has run in the scene.
    float restingY;
    // The height straight after creation, before the strip joins the scene.
    float createdY;
    float goToSlideY;
    // The height straight after GoToPage, before the next frame puts the strip back on restingY.
    float goToPlaceY;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of StripKind.
void PrintTo(const StripKind& k, std::ostream* os) {
    *os << k.name;
}

// This strip is created at height 0 and drops to -180 in its first frame; GoToPage lifts it to 0
// again until the next frame.
const StripKind kSpaStrip{"ScrollLayer",
                          [](const std::vector<std::shared_ptr<engine::Node>>& pages) {
                              return std::shared_ptr<PagedStrip>(
                                  ScrollLayer::create(pages, 0, engine::Rect()));
                          },
                          &Which_Page,
                          -180,
                          0,
                          -180,
                          0};
// Unlike the other strip, this one is created on its resting height, and GoToPage leaves it there.
const StripKind kMakeupStrip{"ScrollLayer1",
                             [](const std::vector<std::shared_ptr<engine::Node>>& pages) {
                                 return std::shared_ptr<PagedStrip>(
                                     ScrollLayer1::create(pages, 0, engine::Rect()));
                             },
                             &Which_PageDuplicate,
                             -240,
                             -240,
                             0,
                             -240};

// A layer under the strip that counts the touches it hears.
class CountingLayer : public engine::Layer {
public:
    // Counts calls, not fingers: several touches delivered together add one.
    void onTouchesBegan(const std::vector<engine::Touch*>&) override { ++began; }
    void onTouchesEnded(const std::vector<engine::Touch*>&) override { ++ended; }
    int began = 0, ended = 0;
};

// Runs each test body once for each strip kind, in the running scene of a launched game. Expected
// heights and the published global come from GetParam(), so the bodies name neither strip.
class PagedStripTest : public GameTest, public ::testing::WithParamInterface<StripKind> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        sim().frames(2);
        scene = sim().engine().director().getRunningScene();
        ASSERT_NE(scene, nullptr);
    }

    // A strip of n empty pages added to the running scene, then one frame.
    PagedStrip& addStrip(int pages) {
        std::vector<std::shared_ptr<engine::Node>> nodes;
        for (int i = 0; i < pages; ++i)
            nodes.push_back(engine::Layer::create());
        auto strip = GetParam().make(nodes);
        EXPECT_NE(strip, nullptr);
        PagedStrip& ref = *strip;
        // Read before the strip joins the scene, since the first frame may already move it, as it
        // does from 0 to -180 for ScrollLayer.
        created = {strip->getPositionX(), strip->getPositionY()};
        // Order 100 puts the strip above the counting layer, which one test adds at order 1.
        scene->addChild(strip, 100);
        sim().frames(1);
        return ref;
    }

    engine::Scene* scene = nullptr;
    engine::Vec2 created;
};

} // namespace

// The global is set to 7 first, so the 1 read later must have been written by the strip.
TEST_P(PagedStripTest, LaysItsPagesSideBySideAndRestsOnPageOne) {
    *GetParam().published = 7;
    PagedStrip& strip = addStrip(4);
    EXPECT_EQ(created, engine::Vec2(0, GetParam().createdY));
    EXPECT_EQ(strip.getPosition(), engine::Vec2(0, GetParam().restingY));
    EXPECT_EQ(*GetParam().published, 1);
    EXPECT_EQ(strip.currentPage(), 1);
    EXPECT_EQ(strip.pageCount(), 4);
    EXPECT_EQ(strip.pageWidth(), 768);
    ASSERT_EQ(strip.getChildren().size(), 4u);
    // Page n sits at (n - 1) * 768 inside the strip, so the strip shows it when its own x is minus
    // that: page 3 at -1536.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strip.getChildren()[i]->getPosition(), engine::Vec2(768.0f * i, 0));
        EXPECT_EQ(strip.getChildren()[i]->getAnchorPoint(), engine::Vec2(0, 0));
    }
}

TEST_P(PagedStripTest, PublishesTheNewPageOnlyWhenTheSlideLands) {
    PagedStrip& strip = addStrip(4);
    strip.moveToNextPage();
    EXPECT_EQ(strip.currentPage(), 2); // at once, as the slide starts
    // Frame 17 of 18: the strip already counts itself on page 2, but the global must still hold
    // the old page.
    sim().frames(kSlideFrames - 1);
    EXPECT_EQ(*GetParam().published, 1);
    sim().frames(1);
    EXPECT_EQ(strip.getPosition(), engine::Vec2(-768, GetParam().restingY));
    EXPECT_EQ(*GetParam().published, 2);

    // Two pages away, yet given the same 18 frames: the slide time does not grow with the
    // distance.
    strip.moveToPage(4);
    sim().frames(kSlideFrames);
    EXPECT_EQ(*GetParam().published, 4);
    strip.moveToPreviousPage();
    sim().frames(kSlideFrames);
    EXPECT_EQ(*GetParam().published, 3);
    EXPECT_EQ(strip.getPositionX(), -2 * 768);
}

TEST_P(PagedStripTest, NeverRunsOffItsPagesEvenWhenTappedDuringASlide) {
    PagedStrip& strip = addStrip(2);
    strip.moveToPreviousPage(); // already on the first page
    sim().frames(kSlideFrames);
    EXPECT_EQ(strip.getPositionX(), 0);
    EXPECT_EQ(strip.currentPage(), 1);

    strip.moveToNextPage();
    sim().frames(5);
    strip.moveToNextPage(); // the published page still says 1; the strip knows it is on 2
    sim().frames(kSlideFrames);
    EXPECT_EQ(strip.currentPage(), 2);
    EXPECT_EQ(strip.getPositionX(), -768);
    EXPECT_EQ(*GetParam().published, 2);

    // Both targets lie outside the two pages and must be ignored, not clamped: a 0 turned into
    // page 1 would move the strip off page 2.
    strip.moveToPage(3);
    strip.GoToPage(0);
    sim().frames(kSlideFrames);
    EXPECT_EQ(strip.currentPage(), 2);
    EXPECT_EQ(strip.getPositionX(), -768);
}

TEST_P(PagedStripTest, GoToPagePlacesTheStripAtOnceAndSlidesOnItsOwnHeights) {
    PagedStrip& strip = addStrip(4);
    strip.GoToPage(3);
    // Checked before any frame runs, so this is the direct placement, at -(3 - 1) * 768.
    EXPECT_EQ(strip.getPosition(), engine::Vec2(-1536, GetParam().goToPlaceY));
    EXPECT_EQ(strip.currentPage(), 3);
    // Each frame's check puts it back on its resting height; the slide's own height shows
    // between the action and the check of one frame, so only the x is watched here.
    sim().frames(kSlideFrames);
    EXPECT_EQ(strip.getPosition(), engine::Vec2(-1536, GetParam().restingY));
    EXPECT_EQ(*GetParam().published, 3);
}

TEST_P(PagedStripTest, PagesPastTheEleventhAreNeverPublished) {
    PagedStrip& strip = addStrip(14);
    // Moves the strip by hand, without a page operation: the check in each frame works out the
    // page from x alone, here page 11.
    strip.setPositionX(-10 * 768);
    sim().frames(1);
    EXPECT_EQ(*GetParam().published, 11);
    // This is page 12, so the global must keep the 11 from before.
    strip.setPositionX(-11 * 768);
    sim().frames(1);
    EXPECT_EQ(*GetParam().published, 11);
    // At -767.5 the strip is half a unit off page 2. Rounding to the nearest page would publish 2.
    strip.setPositionX(-768 + 0.5f); // not exactly on a page
    sim().frames(1);
    EXPECT_EQ(*GetParam().published, 11);
}

TEST_P(PagedStripTest, HearsEveryTouchWithoutTakingItFromTheScene) {
    auto below = std::make_shared<CountingLayer>();
    below->setTouchEnabled(true);
    CountingLayer& layer = *below;
    // Lies below the strip, so it would count nothing if the strip swallowed the touch.
    scene->addChild(below, 1);
    PagedStrip& strip = addStrip(2);
    sim().tap(engine::Vec2(300, 60));
    EXPECT_EQ(layer.began, 1);
    EXPECT_EQ(layer.ended, 1);
    EXPECT_EQ(strip.getPositionX(), 0); // the strip never follows the finger

    strip.SetTouchOff(true);
    // The answer runs opposite to the setter: touchOffCheck is false while touch is switched off
    // and true once it is back on.
    EXPECT_FALSE(strip.touchOffCheck());
    EXPECT_TRUE(logged("paged strip: touch off"));
    strip.SetTouchOff(false);
    EXPECT_TRUE(strip.touchOffCheck());
}

TEST_P(PagedStripTest, StopsCheckingWhenItLeavesTheScene) {
    PagedStrip& strip = addStrip(3);
    strip.moveToNextPage();
    sim().frames(kSlideFrames);
    ASSERT_EQ(*GetParam().published, 2);
    // Keeps the strip alive after its removal, so the silence below comes from leaving the scene
    // and not from its destruction.
    auto keep = strip.shared_from_this();
    strip.removeFromParent();
    *GetParam().published = 9;
    // The strip still stands on page 2, so a check that went on running would overwrite the 9 with
    // 2.
    sim().frames(2);
    EXPECT_EQ(*GetParam().published, 9);
}

INSTANTIATE_TEST_SUITE_P(BothStrips, PagedStripTest, ::testing::Values(kSpaStrip, kMakeupStrip),
                         [](const auto& info) { return std::string(info.param.name); });
