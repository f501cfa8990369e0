/*
 * Configures a PagedStrip with a page variable and window size separate from ScrollLayer's, so
 * neither strip overwrites the other's.
 */
#include "widgets/ScrollLayer1.h"

#include "launch/SharedState.h"

namespace {

PagedStrip::Style style() {
    PagedStrip::Style style;
    style.restingDrop = 240;
    style.createdDrop = 240;
    // GoToPage() slides towards height 0, but Page_CHeck() puts the strip back at restingDrop each
    // time it runs.
    style.goToSlideDrop = 0;
    style.goToPlaceDrop = 240;
    style.publishedPage = &Which_PageDuplicate;
    style.windowSize = &PagedStrips::sDuplicate;
    return style;
}

} // namespace

ScrollLayer1::ScrollLayer1() : PagedStrip(style()) {}

std::shared_ptr<ScrollLayer1>
ScrollLayer1::create(const std::vector<std::shared_ptr<engine::Node>>& pages, int offset,
                     engine::Rect rect) {
    auto strip = std::make_shared<ScrollLayer1>();
    if (!strip->initWithPages(pages, offset, rect))
        return nullptr;
    return strip;
}
