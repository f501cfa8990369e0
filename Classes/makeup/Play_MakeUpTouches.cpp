// The scene's own touches (the column's and the strip's arrows, home, the pupils that follow the
// finger) and the ways out: home, the back key and the next button.

#include "makeup/Play_MakeUp.h"

#include "launch/DesignSpace.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "widgets/ScrollLayer1.h"

#include "engine/action/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The finger's point is read this much lower than it lands, in points, whatever the screen.
constexpr float kTouchCorrection = 44;
constexpr float kLean = 0.005f;
constexpr float kIdleAfterTouch = 5.0f;

Touch* firstTouch(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches)
        if (touch)
            return touch;
    return nullptr;
}

} // namespace

// The correction comes first: every test below, and `touch_Location`, use the corrected point.
// Returns the point where the finger landed, before the correction.
Vec2 Play_MakeUp::recordTouch(const Touch& touch, bool intoNodeSpace) {
    Vec2 landed = intoNodeSpace ? convertTouchToNodeSpace(touch) : touch.getLocation();
    touch_Location = Vec2(landed.x, landed.y - kTouchCorrection);
    return landed;
}

// A button answers where the corrected point falls, as it always has, and also anywhere on its
// picture, where a child taps it.
bool Play_MakeUp::tappedOn(const Sprite* button, Vec2 landed) const {
    Rect drawn = button->boundingBox();
    return drawn.containsPoint(touch_Location) || drawn.containsPoint(landed);
}

void Play_MakeUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    Touch* touch = firstTouch(touches);
    if (!touch)
        return;
    const Vec2 landed = recordTouch(*touch, true);
    stopGlance();

    const bool columnOpen = panel_Category >= 1 && panel_Category <= kCategoryCount;
    if (columnOpen && tappedOn(img_ArrowDown, landed))
        pageColumnDown();
    if (columnOpen && tappedOn(img_ArrowUp, landed))
        pageColumnUp();
    pageToolStrip(landed);
    if (tappedOn(img_Home, landed))
        goHome();
}

// The page shown when the touch began decides which arrow goes away as the first or the last
// page comes up.
void Play_MakeUp::pageToolStrip(Vec2 landed) {
    if (tappedOn(img_PageNext, landed)) {
        img_PagePrev->setPosition(design(60, 140));
        if (Which_PageDuplicate == 4)
            img_PageNext->setPosition(2000, 20000);
        scroll_Tools->moveToNextPage();
    } else if (tappedOn(img_PagePrev, landed)) {
        if (Which_PageDuplicate == 2)
            img_PagePrev->setPosition(20000, 20000);
        if (Which_PageDuplicate == 5)
            img_PageNext->setPosition(design(720, 140));
        scroll_Tools->moveToPreviousPage();
    }
}

void Play_MakeUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    Touch* touch = firstTouch(touches);
    if (!touch)
        return;
    recordTouch(*touch, false);
    leanPupils();
}

// Inside the face area the pupils lean a little towards the finger; outside it they stay.
void Play_MakeUp::leanPupils() {
    const Vec2 at = touch_Location;
    const bool inFace = at.y > 300 * win_Size.height / kDesignSize.height && at.y < 1000 &&
                        at.x < 633 * win_Size.width / kDesignSize.width;
    if (!inFace)
        return;
    auto lean = [at](Vec2 rest) {
        return Vec2(rest.x + kLean * (at.x - rest.x), rest.y + kLean * (at.y - rest.y));
    };
    img_EyeColorLeft->setPosition(lean(rest_EyeColorLeft));
    img_EyeColorRight->setPosition(lean(rest_EyeColorRight));
}

void Play_MakeUp::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (Touch* touch = firstTouch(touches))
        recordTouch(*touch, false);
    img_EyeColorLeft->setPosition(rest_EyeColorLeft);
    img_EyeColorRight->setPosition(rest_EyeColorRight);
    scheduleIdleExpression(kIdleAfterTouch);
}

void Play_MakeUp::changeofClick(float) {
    setTouchEnabled(true);
}

// Ways out -------------------------------------------------------------------------------------

void Play_MakeUp::goHome() {
    playEffect("Play Button.mp3");
    img_Home->runAction(buttonBounce());
    SceneRoutes::openLevelScreen();
}

// Open at any time, finished or not; the makeup stays on for the dress-up.
void Play_MakeUp::goToDressUp() {
    playEffect("Play Button.mp3");
    btn_Next->runAction(buttonBounce());
    SceneRoutes::openLevelAfter(LevelId::MakeUp);
}

void Play_MakeUp::keyBackClicked() {
    SceneRoutes::openLevelScreen();
}
