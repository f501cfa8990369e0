/*
 * Turns one touch into a press on a menu item. onEnter() registers the four touch callbacks and
 * onExit() removes them, so touches arrive only in between. pressed_ carries the state from one
 * callback to the next: it is the item now shown as selected, held as a raw pointer while the
 * children list owns it. Callbacks that use an earlier press first check that the item is still a
 * child.
 */
#include "engine/scene/Menu.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/MenuItem.h"

namespace engine {

namespace {

constexpr float kDefaultPadding = 5;

// A hidden ancestor hides the menu too, so the menu's own flag is not enough to decide whether it
// may be pressed.
bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// Compares addresses without following the child pointer, so it may be asked about an item that
// has already been destroyed.
bool hasChild(const Node& parent, const Node* child) {
    for (const auto& c : parent.getChildren())
        if (c.get() == child)
            return true;
    return false;
}

} // namespace

std::shared_ptr<Menu> Menu::create() {
    return std::make_shared<Menu>();
}

std::shared_ptr<Menu> Menu::create(std::initializer_list<std::shared_ptr<MenuItem>> items) {
    auto menu = create();
    for (const auto& item : items)
        menu->addItem(item);
    return menu;
}

Menu::Menu() {
    Size win = Engine::current().director().getWinSize();
    // A layer's position is its lower-left corner, so this puts the menu's origin, around which
    // items are placed, at the window centre.
    setPosition(win.width / 2, win.height / 2);
}

Menu::~Menu() = default;

void Menu::addItem(std::shared_ptr<MenuItem> item) {
    addChild(std::move(item));
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

// Stacks the items top to bottom, centred on the menu's origin.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<Node*> items = childrenInDrawOrder();
    // Starts one padding below zero because the loop adds one per item and only the gaps between
    // items count. Heights 40 and 20 with padding 5 give -5 + 45 + 25 = 65; the first centre is
    // then 32.5 - 20 = 12.5 and the second -12.5 - 10 = -22.5. This relies on items being anchored
    // at their centre.
    float height = -padding;
    for (Node* item : items)
        height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (Node* item : items) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

// Lines the items up left to right, centred on the menu's origin.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<Node*> items = childrenInDrawOrder();
    float width = -padding;
    for (Node* item : items)
        width += item->getContentSize().width * item->getScaleX() + padding;
    // Widths 30 and 50 with padding 5 total 85, so x starts at -42.5 and the centres fall at -27.5
    // and 17.5.
    float x = -width / 2;
    for (Node* item : items) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    TargetedTouchHandler handler;
    handler.began = [this](Touch& t) { return touchBegan(t); };
    handler.moved = [this](Touch& t) { touchMoved(t); };
    handler.ended = [this](Touch& t) { touchEnded(t); };
    handler.cancelled = [this](Touch& t) { touchCancelled(t); };
    Engine::current().touches().addTargetedHandler(this, kHandlerPriority, true,
                                                   std::move(handler));
}

void Menu::onExit() {
    // The callbacks hold a raw pointer to this menu, so they are removed before anything else. A
    // press still under way is then dropped without running its action.
    Engine::current().touches().removeTargetedHandler(this);
    forgetPressedIfRemoved();
    if (pressed_) {
        pressed_->unselected();
        pressed_ = nullptr;
    }
    Layer::onExit();
}

// The topmost enabled, visible item under the touch, tested in the menu's own space.
MenuItem* Menu::itemForTouch(const Touch& touch) const {
    Vec2 p = convertTouchToNodeSpace(touch);
    std::vector<Node*> children = childrenInDrawOrder();
    // Walked backwards because the last child drawn lies on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // An empty item (its picture is missing) has nothing to press, not even its edge.
        Rect box = item->boundingBox();
        if (box.size.width > 0 && box.size.height > 0 && box.containsPoint(p))
            return item;
    }
    return nullptr;
}

// An item taken out of the menu during a press is no longer ours to unselect or activate.
void Menu::forgetPressedIfRemoved() {
    if (pressed_ && !hasChild(*this, pressed_))
        pressed_ = nullptr;
}

bool Menu::touchBegan(Touch& touch) {
    // A touch that begins while an item is pressed is refused, so a second finger cannot take over
    // the press.
    if (pressed_ || !enabled_ || !isRunning() || !visibleWithAncestors(this))
        return false;
    pressed_ = itemForTouch(touch);
    if (!pressed_)
        return false;
    pressed_->selected();
    return true;
}

void Menu::touchMoved(Touch& touch) {
    forgetPressedIfRemoved();
    MenuItem* under = itemForTouch(touch);
    // Sliding off an item unselects it, and sliding onto another selects that one, which then
    // becomes the item that can be activated.
    if (under == pressed_)
        return;
    if (pressed_)
        pressed_->unselected();
    pressed_ = under;
    if (pressed_)
        pressed_->selected();
}

void Menu::touchEnded(Touch& touch) {
    forgetPressedIfRemoved();
    MenuItem* under = itemForTouch(touch);
    MenuItem* pressed = pressed_;
    // Cleared before the action runs, since the action may destroy this menu; no member is touched
    // after activate().
    pressed_ = nullptr;
    if (!pressed)
        return;
    // The action may remove the item or this menu: keep the item alive through it.
    std::shared_ptr<Node> hold = pressed->weak_from_this().lock();
    pressed->unselected();
    if (under == pressed)
        pressed->activate();
}

void Menu::touchCancelled(Touch&) {
    forgetPressedIfRemoved();
    if (pressed_)
        pressed_->unselected();
    pressed_ = nullptr;
}

} // namespace engine
