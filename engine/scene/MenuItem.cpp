#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    enabledChanged();
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The action may remove this item (or its menu) or give it a new callback: keep both alive.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    Callback callback = callback_;
    callback(this);
}

} // namespace engine
