#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

#include <memory>
#include <vector>

namespace engine {
class MemberTable;
class Touch;
} // namespace engine

// A horizontal strip of pages, one window wide each, that slides a page at a time when its scene
// asks and publishes, every frame it rests exactly on a page, which page is showing. The spa's
// and the makeup's strips are the same strip with different numbers: their Style.
class PagedStrip : public engine::Layer {
public:
    // What tells one strip from the other. Heights are design units below the window's bottom
    // (scaled by the window's height / 1024 when used).
    struct Style {
        float restingDrop;        // where the strip rests
        float createdDrop;        // where it is placed when created
        float goToSlideDrop;      // where GoToPage slides to
        float goToPlaceDrop;      // where GoToPage places it at once
        int* publishedPage;       // the shared variable the page check writes
        engine::Size* windowSize; // the window size measured at creation, kept by the class
    };

    static constexpr float kSlideSeconds = 0.3f;
    static constexpr int kMaxPublishedPage = 11;

    PagedStrip(const Style& style);

    void moveToNextPage();
    void moveToPreviousPage();
    void moveToPage(int n);
    // Sets the page, starts the slide to it and also places the strip there at once.
    void GoToPage(int n);
    void SetTouchOff(bool off);
    void Page_CHeck(float dt);

    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    int pageWidth() const { return pageWidth_; }
    bool touchOffCheck() const { return TouchOffCheck; }

    void onEnter() override;
    void onExit() override;
    void listMembers(engine::MemberTable& table) override;

protected:
    bool initWithPages(const std::vector<std::shared_ptr<engine::Node>>& pages, int offset,
                       engine::Rect rect);

private:
    float dropToY(float drop) const;
    float pageX(int page) const;
    bool isPage(int page) const;
    void slideTo(int page, float drop);
    void recordTouchX(const engine::Touch& touch, int& into) const;

    Style style_;
    int pageWidth_ = 0;
    int currentPage_ = 1;
    int pageCount_ = 0;
    bool TouchOffCheck = false;
    int touchStartX_ = 0, touchMoveX_ = 0, touchEndX_ = 0;
    engine::Rect rect_;
};
