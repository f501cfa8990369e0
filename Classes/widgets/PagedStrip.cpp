#include "widgets/PagedStrip.h"
#include "launch/DesignSpace.h"

#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/MemberTable.h"

using namespace engine;

namespace {

constexpr int kSlideTag = 0x51de;
constexpr int kTouchPriority = 0;

} // namespace

PagedStrip::PagedStrip(const Style& style) : style_(style) {}

bool PagedStrip::initWithPages(const std::vector<std::shared_ptr<Node>>& pages, int offset,
                               Rect rect) {
    currentPage_ = 1;
    setTouchEnabled(true);

    *style_.windowSize = Engine::current().director().getWinSize();
    pageWidth_ = int(style_.windowSize->width) - offset;

    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i])
            continue;
        pages[i]->setAnchorPoint(Vec2(0, 0));
        pages[i]->setPosition(float(pageWidth_) * float(i), 0);
        addChild(pages[i]);
    }

    TouchOffCheck = true;
    pageCount_ = int(pages.size());
    rect_ = rect;
    setPosition(0, dropToY(style_.createdDrop));
    return true;
}

float PagedStrip::dropToY(float drop) const {
    return -style_.windowSize->height * drop / kDesignSize.height;
}

float PagedStrip::pageX(int page) const {
    return float(1 - page) * float(pageWidth_);
}

bool PagedStrip::isPage(int page) const {
    return page >= 1 && page <= pageCount_;
}

// Page operations ------------------------------------------------------------------------------

// The strip's own page decides, not the published one: that one changes only when a slide has
// landed, so a second arrow tap during a slide would otherwise run the strip off its pages.
void PagedStrip::moveToNextPage() {
    if (!isPage(currentPage_ + 1))
        return;
    ++currentPage_;
    slideTo(currentPage_, style_.restingDrop);
}

void PagedStrip::moveToPreviousPage() {
    if (!isPage(currentPage_ - 1))
        return;
    --currentPage_;
    slideTo(currentPage_, style_.restingDrop);
}

void PagedStrip::moveToPage(int n) {
    if (!isPage(n)) {
        log("paged strip: there is no page %d of %d; staying on page %d", n, pageCount_,
            currentPage_);
        return;
    }
    currentPage_ = n;
    slideTo(n, style_.restingDrop);
}

void PagedStrip::GoToPage(int n) {
    if (!isPage(n)) {
        log("paged strip: there is no page %d of %d; staying on page %d", n, pageCount_,
            currentPage_);
        return;
    }
    currentPage_ = n;
    slideTo(n, style_.goToSlideDrop);
    setPosition(pageX(n), dropToY(style_.goToPlaceDrop));
}

// A new slide replaces one still running, so the strip heads for the page it was last sent to.
void PagedStrip::slideTo(int page, float drop) {
    stopActionByTag(kSlideTag);
    auto slide =
        EaseBackOut::create(MoveTo::create(kSlideSeconds, Vec2(pageX(page), dropToY(drop))));
    slide->setTag(kSlideTag);
    runAction(slide);
}

void PagedStrip::SetTouchOff(bool off) {
    log("paged strip: touch %s", off ? "off" : "on");
    TouchOffCheck = !off;
}

// The page check ---------------------------------------------------------------------------------

void PagedStrip::Page_CHeck(float) {
    setPositionY(dropToY(style_.restingDrop));
    float x = getPositionX();
    float window = style_.windowSize->width;
    // Only a strip at rest exactly on a page says which page shows; between pages the last
    // published page stands.
    for (int k = 0; k < kMaxPublishedPage; ++k) {
        if (x == -float(k) * window) {
            *style_.publishedPage = k + 1;
            return;
        }
    }
}

// Stage ------------------------------------------------------------------------------------------

void PagedStrip::onEnter() {
    schedule("Page_CHeck", [this](float dt) { Page_CHeck(dt); });
    // Priority 0 and no swallowing: the scene's own touch handling still hears every touch.
    TargetedTouchHandler handler;
    handler.began = [this](Touch& t) {
        recordTouchX(t, touchStartX_);
        return true;
    };
    handler.moved = [this](Touch& t) { recordTouchX(t, touchMoveX_); };
    handler.ended = [this](Touch& t) { recordTouchX(t, touchEndX_); };
    handler.cancelled = [this](Touch& t) { recordTouchX(t, touchEndX_); };
    Engine::current().touches().addTargetedHandler(this, kTouchPriority, false, std::move(handler));
    Layer::onEnter();
}

void PagedStrip::onExit() {
    Engine::current().touches().removeTargetedHandler(this);
    Layer::onExit();
}

void PagedStrip::recordTouchX(const Touch& touch, int& into) const {
    Node* parent = getParent();
    Vec2 p = parent ? parent->convertTouchToNodeSpace(touch) : touch.getLocation();
    into = int(p.x);
}

void PagedStrip::listMembers(MemberTable& table) {
    table.value("page_Width", pageWidth_);
    table.value("current_Page", currentPage_);
    table.value("page_Count", pageCount_);
    table.value("TouchOffCheck", TouchOffCheck);
}
