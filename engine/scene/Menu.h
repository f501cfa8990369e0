#pragma once

#include "engine/scene/Layer.h"

#include <initializer_list>
#include <memory>

namespace engine {

class MenuItem;

// Holds menu items and presses them. While running, enabled and visible, a menu claims and
// swallows a touch that begins on one of its enabled, visible items; the item's action runs when
// the touch ends on the same item. A new menu is window-sized and sits at the window centre,
// with its items around its own origin.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(std::initializer_list<std::shared_ptr<MenuItem>> items);
    Menu();
    ~Menu() override;

    void addItem(std::shared_ptr<MenuItem> item);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch& touch) const;
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);
    void forgetPressedIfRemoved();

    bool enabled_ = true;
    MenuItem* pressed_ = nullptr;
};

} // namespace engine
