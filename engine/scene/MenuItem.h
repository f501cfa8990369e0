#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Something a menu can press. Its action runs when a touch that began on it ends on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Called by the menu.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    // The item's box in its parent's space, used for hit tests.
    Rect rect() const { return boundingBox(); }

protected:
    virtual void enabledChanged() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace engine
