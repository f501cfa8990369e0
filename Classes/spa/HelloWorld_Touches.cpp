// The spa scene's touch dispatch: the page arrows, the home and next-level buttons, picking a
// tool up from the page showing, dragging it and letting it go, and the back key.

#include "spa/HelloWorld.h"

#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "widgets/ScrollLayer.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The tool strip rests this far below the window's bottom; touches on it are lifted to match.
constexpr float kStripDrop = 180;
constexpr int kLastPage = HelloWorld::kPages;

} // namespace

void HelloWorld::onEnter() {
    Layer::onEnter();
    // Hears the end of every touch even while a touch lock has taken the layer's own handler
    // away, so that a tool held when the lock began is still let go when its finger lifts.
    TargetedTouchHandler handler;
    handler.began = [](Touch&) { return true; };
    handler.ended = [this](Touch& touch) { releaseLockedTouch(touch); };
    handler.cancelled = [this](Touch& touch) { releaseLockedTouch(touch); };
    Engine::current().touches().addTargetedHandler(this, 0, false, std::move(handler));
}

void HelloWorld::onExit() {
    Engine::current().touches().removeTargetedHandler(this);
    Layer::onExit();
}

void HelloWorld::releaseLockedTouch(Touch& touch) {
    if (!flag_TouchDown || touch.getId() != touch_DownId || isTouchEnabled())
        return;
    onTouchesEnded({&touch});
}

// Touch began ------------------------------------------------------------------------------------

void HelloWorld::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return;
    Touch& touch = *touches.front();
    flag_TouchDown = true;
    touch_DownId = touch.getId();
    touch_Location = convertTouchToNodeSpace(touch);

    // None of these stops the handler: the tools of the page showing are tested as well.
    tapPageArrows(touch_Location);
    tapHome(touch_Location);
    tapNextLevel(touch_Location);

    touch_Location.y += kStripDrop;
    pickUpToolsOfPage();
}

bool HelloWorld::tapPageArrows(Vec2 at) {
    // The arrows are parked by the strip's own page, which changes as a slide starts; the
    // published page lags behind a slide, and a second tap during one would leave an arrow
    // showing at the end of the strip.
    int page = scroll_Pages->currentPage();
    if (img_PageNext->boundingBox().containsPoint(at)) {
        img_PagePrev->setPosition(design(100, 300));
        if (page == kLastPage - 1)
            img_PageNext->setPosition(2000, 20000);
        scroll_Pages->moveToNextPage();
        return true;
    }
    if (img_PagePrev->boundingBox().containsPoint(at)) {
        if (page == 2)
            img_PagePrev->setPosition(20000, 20000);
        if (page == kLastPage)
            img_PageNext->setPosition(design(700, 300));
        scroll_Pages->moveToPreviousPage();
        return true;
    }
    return false;
}

bool HelloWorld::tapHome(Vec2 at) {
    if (!img_Home->boundingBox().containsPoint(at))
        return false;
    // Looping sounds end with the spa; the click still plays.
    stopAllEffects();
    playEffect("Play Button.mp3");
    bounce(img_Home);
    SceneRoutes::openLevelScreen();
    return true;
}

bool HelloWorld::tapNextLevel(Vec2 at) {
    if (!img_NextLevel->boundingBox().containsPoint(at))
        return false;
    stopAllEffects();
    bounce(img_NextLevel);
    SceneRoutes::openLevelAfter(LevelId::Spa);
    playEffect("Play Button.mp3");
    return true;
}

void HelloWorld::bounce(Sprite* button) {
    float s = averageScale();
    button->runAction(Sequence::create({
        ScaleTo::create(0.05f, s * 1.2f),
        ScaleTo::create(0.05f, scaleX(), scaleY() * 1.2f),
        ScaleTo::create(0.05f, scaleX() * 1.2f, scaleY()),
        ScaleTo::create(0.05f, scaleX(), scaleY() * 1.2f),
        ScaleTo::create(0.05f, s),
        ScaleInstant::create(1, 1),
    }));
}

void HelloWorld::pickUpToolsOfPage() {
    if (Which_Page == 1)
        pickUpPage1();
    if (Which_Page == 2)
        pickUpPage2();
    if (Which_Page == 3)
        pickUpPage3();
    if (Which_Page == 4)
        pickUpPage4();
}

// Touch moved ------------------------------------------------------------------------------------

void HelloWorld::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return;
    Touch& touch = *touches.front();
    // Engine coordinates, without the strip's lift: the tools are dragged in their page's
    // space from this point, so they are drawn below the finger.
    touch_Location = touch.getLocation();
    dragHeldTool(touch_Location, touch.getPreviousLocation());
}

void HelloWorld::dragHeldTool(Vec2 at, Vec2 previous) {
    if (flag_HoldApplicator1) {
        paintMask(mask1Style(), at, previous);
        return;
    }
    if (Which_Page == 1) {
        if (flag_HoldShower1)
            dragShower1(at);
        return;
    }
    if (flag_HoldRemover)
        dragRemover(at);
    else if (flag_HoldCucumber1)
        dragCucumber(1, at);
    else if (flag_HoldCucumber2)
        dragCucumber(2, at);
    else if (flag_HoldTweezer)
        dragTweezer(at);
    else if (flag_HoldApplicator3)
        dragPuff(at);
    else if (flag_HoldSteamer)
        dragSteamer(at);
    else if (flag_HoldApplicator2)
        paintMask(mask2Style(), at, previous);
    else if (flag_HoldShower2)
        dragShower2(at);
}

// Touch ended ------------------------------------------------------------------------------------

void HelloWorld::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return;
    touch_Location = touches.front()->getLocation();
    flag_TouchDown = false;
    img_EyesClosed->setOpacity(0);
    schedule("callforRandom", [this](float dt) { callforRandom(dt); });
    releaseHeldTools();

    flag_HoldTweezer = flag_HoldShower2 = flag_HoldApplicator2 = flag_HoldSteamer = false;
    flag_HoldApplicator3 = flag_HoldApplicator1 = flag_HoldShower1 = flag_HoldRemover = false;
    unschedule("soundSchedule");
}

// A touch the system takes away ends like a lifted finger: the tool goes home and its looping
// sound stops, instead of staying held with nobody holding it.
void HelloWorld::onTouchesCancelled(const std::vector<Touch*>& touches) {
    onTouchesEnded(touches);
}

void HelloWorld::releaseHeldTools() {
    if (flag_HoldApplicator1)
        releaseApplicator1();
    if (flag_HoldShower1)
        releaseShower1();
    if (flag_HoldRemover)
        releaseRemover();
    if (flag_HoldApplicator3)
        releasePuff();
    if (flag_HoldSteamer)
        releaseSteamer();
    if (flag_HoldApplicator2)
        releaseApplicator2();
    if (flag_HoldShower2)
        releaseShower2();
    if (flag_DragCucumber2)
        releaseLiftedCucumber(2);
    if (flag_DragCucumber1)
        releaseLiftedCucumber(1);
    // While a slice lies on an eye, every touch end stops the sound effects.
    for (bool onEye : {flag_Cucumber2OnEye, flag_Cucumber1OnEye})
        if (onEye) {
            showButtonsNextFrame();
            stopAllEffects();
        }
    if (flag_HoldTweezer)
        releaseTweezer();
}

// Back key -------------------------------------------------------------------------------------

void HelloWorld::keyBackClicked() {
    // At any time, touches locked or not; the looping sounds end with the spa.
    stopAllEffects();
    SceneRoutes::openLevelScreen();
}
