/*
 * Supplies the drops and shared variables that set a PagedStrip up for the spa; create()
 * constructs the strip first, then has initWithPages() place the pages.
 */
#include "widgets/ScrollLayer.h"

#include "launch/SharedState.h"

namespace {

PagedStrip::Style style() {
    PagedStrip::Style style;
    style.restingDrop = 180;
    // Starts level with the window's bottom; Page_CHeck() lowers it to restingDrop when it first
    // runs.
    style.createdDrop = 0;
    style.goToSlideDrop = 180;
    style.goToPlaceDrop = 0;
    style.publishedPage = &Which_Page;
    style.windowSize = &PagedStrips::s;
    return style;
}

} // namespace

ScrollLayer::ScrollLayer() : PagedStrip(style()) {}

std::shared_ptr<ScrollLayer>
ScrollLayer::create(const std::vector<std::shared_ptr<engine::Node>>& pages, int offset,
                    engine::Rect rect) {
    auto strip = std::make_shared<ScrollLayer>();
    if (!strip->initWithPages(pages, offset, rect))
        return nullptr;
    return strip;
}
