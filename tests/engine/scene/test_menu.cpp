// Menus and image menu items: placement, which touches a menu claims and swallows, when an item's
// action runs, alignment, and the pictures an image item shows.
#include "EngineFixture.h"

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The game's layer under the menus: notes the touches that reach it.
class TouchCountingLayer : public Layer {
public:
    // Each call adds one however many touches it carries, so these are counts of calls. A single
    // finger's tap that reaches the layer shows as one began and one ended.
    void onTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    void onTouchesEnded(const std::vector<Touch*>&) override { ++ended; }
    int began = 0, ended = 0;
};

// The item has no picture and, until a test sets one, no callback; its size alone gives it a box
// to hit. The box is centred on the position: an 80 x 40 item at the origin of a menu at (384,
// 512) covers x 344 to 424 and y 492 to 532.
std::shared_ptr<MenuItem> plainItem(Size size, Vec2 position) {
    auto item = std::make_shared<MenuItem>();
    item->setContentSize(size);
    item->setPosition(position);
    return item;
}

class MenuTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("btn.png", 80, 40, {255, 0, 0, 255});
        writePicture("btn_sel.png", 80, 40, {0, 255, 0, 255});
        writePicture("btn_off.png", 80, 40, {90, 90, 90, 255});
        // Differs from the buttons in both width and height, so a test that swaps it in can see
        // the item's size change.
        writePicture("tall.png", 60, 100, {0, 0, 255, 255});
        auto layer = std::make_shared<TouchCountingLayer>();
        layer->setTouchEnabled(true);
        // A plain pointer for reading the counts; it does not keep the layer alive, the scene
        // does.
        layer_ = layer.get();
        scene_ = &runSceneWith(layer);
    }

    // A menu in the running scene (at the window centre) with one 80 x 40 item at its origin
    // that counts its presses.
    Menu& addMenu() {
        // The scene becomes the menu's owner when it is added below. The returned reference and
        // menu_ own nothing, so they hold good only until the menu leaves the scene. The item is
        // also held by itemA_ and outlives the menu unless a test resets that.
        auto menu = Menu::create();
        menu_ = menu.get();
        itemA_ = plainItem({80, 40}, {0, 0});
        itemA_->setCallback([this](MenuItem* sender) { pressed.push_back(sender); });
        menu->addItem(itemA_);
        scene_->addChild(menu);
        return *menu;
    }

    // The window centre is the menu's origin, where item A sits.
    static constexpr Vec2 kOnA{384, 512};
    // Well outside item A's box, though inside the window-sized area of the menu itself.
    static constexpr Vec2 kOffItems{100, 100};

    Scene* scene_ = nullptr;
    TouchCountingLayer* layer_ = nullptr;
    Menu* menu_ = nullptr;
    std::shared_ptr<MenuItem> itemA_;
    std::vector<MenuItem*> pressed;
};

// Items are placed from the menu's position, not from a corner of its window-sized area: 384 + 10
// and 512 + 20 give (394, 532), and moving the menu to (100, 100) carries the item to (110, 120).
TEST_F(MenuTest, ANewMenuSitsAtTheWindowCentreWithItsItemsAroundItsOrigin) {
    auto menu = Menu::create();
    EXPECT_EQ(menu->getPosition(), Vec2(384, 512));
    EXPECT_EQ(menu->getContentSize(), Size(768, 1024));
    auto item = plainItem({20, 10}, {10, 20});
    menu->addItem(item);
    scene_->addChild(menu);
    EXPECT_EQ(item->worldBoundingBox().center(), Vec2(394, 532));
    menu->setPosition(100, 100);
    EXPECT_EQ(item->worldBoundingBox().center(), Vec2(110, 120));
}

TEST_F(MenuTest, PressingAnItemClaimsAndSwallowsTheTouch) {
    addMenu();
    tap(kOnA);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], itemA_.get());
    // Both counts stay at zero because the release is swallowed along with the press.
    EXPECT_EQ(layer_->began, 0);
    EXPECT_EQ(layer_->ended, 0);
    // The menu is as large as the window, so this shows that only a hit on an item claims a touch.
    tap(kOffItems);
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(layer_->began, 1);
    EXPECT_EQ(layer_->ended, 1);
}

struct IgnoredCase {
    const char* what;
    std::function<void(Scene& scene, Menu& menu, MenuItem& item)> setUp;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture already derives from the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class MenuIgnores : public MenuTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(MenuIgnores, TouchesItCannotTake) {
    Menu& menu = addMenu();
    // The menu must not be used after this call: one case takes it out of the scene, which may
    // destroy it. The item stays valid through itemA_.
    GetParam().setUp(*scene_, menu, *itemA_);
    tap(kOnA);
    EXPECT_TRUE(pressed.empty()) << GetParam().what;
    // An empty list of presses is not enough, since a menu could swallow the touch and run
    // nothing. The layer's count shows that the touch was let through.
    EXPECT_EQ(layer_->began, 1) << GetParam().what << ": the touch did not reach the layer";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuIgnores,
    ::testing::Values(
        IgnoredCase{"a disabled item", [](Scene&, Menu&, MenuItem& i) { i.setEnabled(false); }},
        IgnoredCase{"an invisible item", [](Scene&, Menu&, MenuItem& i) { i.setVisible(false); }},
        IgnoredCase{"a disabled menu", [](Scene&, Menu& m, MenuItem&) { m.setEnabled(false); }},
        IgnoredCase{"an invisible menu", [](Scene&, Menu& m, MenuItem&) { m.setVisible(false); }},
        IgnoredCase{"a menu inside an invisible node",
                    [](Scene& s, Menu& m, MenuItem&) {
                        // The menu stays visible and enabled itself; only the node above it is
                        // hidden, so the menu has to look at its ancestors too.
                        auto holder = Node::create();
                        s.addChild(holder);
                        // Holds the menu while it has no parent. Without this, removing it from
                        // the scene would drop its last owner before the holder could take it.
                        auto keep = m.shared_from_this();
                        m.removeFromParent();
                        holder->addChild(keep);
                        holder->setVisible(false);
                    }},
        IgnoredCase{"a menu taken out of the scene",
                    [](Scene&, Menu& m, MenuItem&) { m.removeFromParent(); }}));

struct ReleaseCase {
    const char* what;
    std::vector<Vec2> path; // down at the first point, moves, up at the last
    // Names of the items whose actions run, in order; empty when the release runs none.
    std::vector<std::string> activated;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.what;
}

class MenuRelease : public MenuTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MenuRelease, RunsTheActionOfTheItemTheTouchEndsOn) {
    Menu& menu = addMenu();
    itemA_->setName("A");
    // Sits 100 above item A and covers y 592 to 632 on the window, clear of A's 492 to 532, so no
    // point is on both.
    auto b = plainItem({80, 40}, {0, 100});
    b->setName("B");
    b->setCallback([this](MenuItem* sender) { pressed.push_back(sender); });
    menu.addItem(b);

    const auto& path = GetParam().path;
    touchDown(path.front());
    // Sends only the points between the first and the last. A path of two points makes no move at
    // all, so in "up off the item" the release point alone must cancel the press. A path needs at
    // least one point.
    for (size_t i = 1; i + 1 < path.size(); ++i)
        touchMove(path[i]);
    touchUp(path.back());
    frames(1);
    std::vector<std::string> names;
    for (MenuItem* item : pressed)
        names.push_back(item->getName());
    EXPECT_EQ(names, GetParam().activated) << GetParam().what;
    // Neither item may stay selected, whether or not an action ran.
    EXPECT_FALSE(itemA_->isSelected());
    EXPECT_FALSE(b->isSelected());
}

// The menu's centre at y 512 plus item B's offset of 100.
constexpr Vec2 kOnB{384, 612};

// Where the touch begins decides whether the menu takes it, and where it ends decides which action
// runs. A touch begun off the items runs nothing even when released on A, while one begun on A and
// released on B runs B's action alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRelease,
    ::testing::Values(
        ReleaseCase{"down and up on the item", {{384, 512}, {390, 515}}, {"A"}},
        ReleaseCase{"up off the item", {{384, 512}, {100, 100}}, {}},
        ReleaseCase{"moved off and released off", {{384, 512}, {100, 100}, {100, 100}}, {}},
        ReleaseCase{
            "moved off and back on", {{384, 512}, {100, 100}, {384, 512}, {384, 512}}, {"A"}},
        ReleaseCase{"began off the items", {{100, 100}, {384, 512}, {384, 512}}, {}},
        ReleaseCase{"the selection follows the finger", {{384, 512}, kOnB, kOnB}, {"B"}}));

TEST_F(MenuTest, TheItemIsSelectedWhileTheFingerIsOnIt) {
    addMenu();
    touchDown(kOnA);
    EXPECT_TRUE(itemA_->isSelected());
    // Leaving the item only deselects it; the menu still follows the touch, so coming back selects
    // it again.
    touchMove(kOffItems);
    EXPECT_FALSE(itemA_->isSelected());
    touchMove(kOnA);
    EXPECT_TRUE(itemA_->isSelected());
    touchUp(kOnA);
    EXPECT_FALSE(itemA_->isSelected());
}

TEST_F(MenuTest, ASecondFingerIsNotClaimedWhileAnItemIsHeld) {
    Menu& menu = addMenu();
    menu.addItem(plainItem({80, 40}, {0, 100}));
    touchDown(kOnA, 1);
    // This finger lands squarely on the second item, so it reaches the layer because the first is
    // still held, not because it missed.
    touchDown({384, 612}, 2);
    EXPECT_EQ(layer_->began, 1);
    touchUp(kOnA, 1);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, TheTopmostItemTakesTheTouch) {
    Menu& menu = addMenu();
    auto above = plainItem({80, 40}, {20, 0});
    MenuItem* hit = nullptr;
    above->setCallback([&](MenuItem* sender) { hit = sender; });
    menu.addItem(above);
    // A covers x 344 to 424 and the other item 364 to 444, so 390 is in both. At equal z order the
    // item added later wins.
    tap({390, 512}); // where both overlap
    EXPECT_EQ(hit, above.get());
    EXPECT_TRUE(pressed.empty());
    above->setLocalZOrder(-1); // now drawn under A
    tap({390, 512});
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, AnActionMayRemoveItsOwnMenu) {
    Menu& menu = addMenu();
    std::weak_ptr<Node> watch = menu.shared_from_this();
    // The action takes away the menu's owner while the tap is still being handled, so the menu and
    // the item must last until that handling is done and be freed afterwards.
    itemA_->setCallback([&menu](MenuItem*) { menu.removeFromParent(); });
    std::weak_ptr<Node> item = itemA_;
    // The fixture's own reference would keep the item alive and make the expiry check below fail.
    itemA_.reset();
    tap(kOnA);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(item.expired());
    EXPECT_EQ(layer_->began, 0);
    tap(kOnA);
    EXPECT_EQ(layer_->began, 1) << "the removed menu still took touches";
}

TEST_F(MenuTest, AHitTestUsesTheItemsScaledBox) {
    addMenu();
    itemA_->setScale(2); // 160 x 80 around the origin
    // The offset (70, 30) is inside the doubled half size of 80 x 40 but outside the unscaled 40 x
    // 20.
    tap({384 + 70, 512 + 30});
    EXPECT_EQ(pressed.size(), 1u);
    itemA_->setScale(0.5f); // 40 x 20
    // An offset of 30 would hit the unscaled box, 40 to each side, but misses the halved one, 20
    // to each side, so the touch goes to the layer.
    tap({384 + 30, 512});
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(layer_->began, 1);
}

// Alignment ----------------------------------------------------------------------------------

TEST_F(MenuTest, AlignsVerticallyCentredWithPadding) {
    auto menu = Menu::create();
    // The odd starting position shows that alignment sets both coordinates, x going back to 0.
    auto a = plainItem({10, 50}, {99, 99});
    auto b = plainItem({10, 30}, {99, 99});
    auto c = plainItem({10, 10}, {99, 99});
    c->setScale(2); // 20 high on screen
    for (auto& i : {a, b, c})
        menu->addItem(i);
    menu->alignItemsVertically(); // padding 5: 50 + 5 + 30 + 5 + 20 = 110 high
    // Items run downwards from the top at 110 / 2 = 55: a is centred at 55 - 25 = 30, b's top is
    // at 0 and its centre at -15, c's top is at -35 and its centre at -45.
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
    EXPECT_EQ(c->getPosition(), Vec2(0, -45));
    menu->alignItemsVerticallyWithPadding(0);
    EXPECT_EQ(a->getPosition(), Vec2(0, 25));
    EXPECT_EQ(c->getPosition(), Vec2(0, -40));
}

TEST_F(MenuTest, AlignsHorizontallyCentredWithPadding) {
    auto menu = Menu::create();
    auto a = plainItem({40, 10}, {99, 99});
    auto b = plainItem({60, 10}, {99, 99});
    menu->addItem(a);
    menu->addItem(b);
    menu->alignItemsHorizontallyWithPadding(10); // 40 + 10 + 60 = 110 wide
    // Items run rightwards from -55: a is centred at -55 + 20 = -35, then b starts at -5 and is
    // centred at 25.
    EXPECT_EQ(a->getPosition(), Vec2(-35, 0));
    EXPECT_EQ(b->getPosition(), Vec2(25, 0));
    menu->alignItemsHorizontally(); // padding 5: 105 wide
    EXPECT_EQ(a->getPosition(), Vec2(-32.5f, 0));
    EXPECT_EQ(b->getPosition(), Vec2(22.5f, 0));
}

// Image items --------------------------------------------------------------------------------

TEST_F(MenuTest, AnImageItemTakesItsNormalPicturesSize) {
    auto item = MenuItemImage::create("btn.png", "btn_sel.png", "btn_off.png", nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // One child for each picture. Each is anchored and placed at the item's lower left corner, so
    // it covers the item's box although the item itself is anchored at its centre.
    ASSERT_EQ(item->getChildren().size(), 3u);
    for (const auto& child : item->getChildren()) {
        EXPECT_EQ(child->getPosition(), Vec2(0, 0));
        EXPECT_EQ(child->getAnchorPoint(), Vec2(0, 0));
    }
    EXPECT_EQ(item->getNormalImage()->getFileName(), "btn.png");
    EXPECT_EQ(item->getSelectedImage()->getFileName(), "btn_sel.png");
}

TEST_F(MenuTest, AnImageItemShowsThePictureOfItsState) {
    auto menu = Menu::create();
    auto item = MenuItemImage::create("btn.png", "btn_sel.png", "btn_off.png",
                                      [this](MenuItem* sender) { pressed.push_back(sender); });
    menu->addItem(item);
    scene_->addChild(menu);
    EXPECT_EQ(item->currentImageFile(), "btn.png");
    touchDown(kOnA);
    EXPECT_EQ(item->currentImageFile(), "btn_sel.png");
    touchUp(kOnA);
    EXPECT_EQ(item->currentImageFile(), "btn.png");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], item.get());
    item->setEnabled(false);
    EXPECT_EQ(item->currentImageFile(), "btn_off.png");
    item->setEnabled(true);
    EXPECT_EQ(item->currentImageFile(), "btn.png");
}

TEST_F(MenuTest, WithoutADisabledPictureADisabledItemShowsItsNormalOne) {
    auto item = MenuItemImage::create("btn.png", "btn_sel.png", nullptr);
    item->setEnabled(false);
    EXPECT_EQ(item->currentImageFile(), "btn.png");
    // With no disabled picture given there is no third child, and the normal one stands in.
    EXPECT_EQ(item->getChildren().size(), 2u);
}

TEST_F(MenuTest, ANewNormalPictureReplacesTheOldOneAndItsSize) {
    auto item = MenuItemImage::create("btn.png", "btn_sel.png", nullptr);
    item->setNormalImage("tall.png");
    EXPECT_EQ(item->getContentSize(), Size(60, 100));
    EXPECT_EQ(item->currentImageFile(), "tall.png");
    // Still two: the old picture's child is taken out, not left beneath the new one.
    EXPECT_EQ(item->getChildren().size(), 2u);
    item->setSelectedImage("btn.png");
    // Sets the state directly, without a menu or a touch, to bring the new selected picture up.
    item->selected();
    EXPECT_EQ(item->currentImageFile(), "btn.png");
    EXPECT_EQ(item->getChildren().size(), 2u);
}

TEST_F(MenuTest, AMissingPictureGivesAnEmptyItem) {
    auto menu = Menu::create();
    auto item = MenuItemImage::create("no-such-picture.png", "", nullptr);
    menu->addItem(item);
    scene_->addChild(menu);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    EXPECT_EQ(item->currentImageFile(), "no-such-picture.png"); // what the game asked for
    // Exactly on the empty item's origin: there is nothing there to press.
    tap(kOnA);
    EXPECT_EQ(layer_->began, 1);
    // Nothing is checked afterwards; the point is that a scene holding an item without a picture
    // can be drawn.
    director().drawScene(engine().renderer());
}

TEST_F(MenuTest, ADisabledItemsActivateDoesNothing) {
    addMenu();
    itemA_->setEnabled(false);
    // Called directly, past the menu's hit test, so the item itself must refuse while disabled.
    itemA_->activate();
    EXPECT_TRUE(pressed.empty());
    itemA_->setEnabled(true);
    itemA_->activate();
    EXPECT_EQ(pressed.size(), 1u);
}

} // namespace
