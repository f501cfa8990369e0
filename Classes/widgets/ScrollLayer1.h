#pragma once

#include "widgets/PagedStrip.h"

#include <memory>
#include <vector>

// The makeup's item strip: it rests 240 below the window's bottom and publishes its page in
// `Which_PageDuplicate`.
class ScrollLayer1 : public PagedStrip {
public:
    static std::shared_ptr<ScrollLayer1>
    create(const std::vector<std::shared_ptr<engine::Node>>& pages, int offset, engine::Rect rect);
    ScrollLayer1();
};
