#pragma once

#include "widgets/PagedStrip.h"

#include <memory>
#include <vector>

// The spa's tool strip: it rests 180 below the window's bottom and publishes its page in
// `Which_Page`.
class ScrollLayer : public PagedStrip {
public:
    static std::shared_ptr<ScrollLayer>
    create(const std::vector<std::shared_ptr<engine::Node>>& pages, int offset, engine::Rect rect);
    ScrollLayer();
};
