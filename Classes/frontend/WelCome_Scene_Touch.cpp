/*
 * Turns the title's touches and back key into actions. Each touch event stores the first finger's
 * position in touchLocation; a new touch is then tested against the language button, the play
 * button and the logo. An action that answers a tap switches the layer's touch off and schedules
 * "clickEnable", while "ChangeScene" carries the move to the next scene. The back key depends on
 * isOpenMultiLanguage, which opening the popup sets.
 */
#include "frontend/WelCome_Scene.h"

#include "frontend/LanguageSelection.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "widgets/MyEffect.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

// The title's touches and back key: the language button opens the popup, the play button leads
// to the level screen, the logo replays the spoken title.

using namespace engine;

namespace {

// openLanguagePopup attaches the popup under this tag and keyBackClicked removes it by the same
// tag, so no pointer to it has to be kept.
constexpr int kTagLanguagePopup = 2373;
constexpr int kZLanguagePopup = 10000;
constexpr float kLanguagePopupY = -90;

} // namespace

// Five steps of 0.1 s, half a second in all, ending at scale 1 so that repeats join without a
// jump. Each call builds a new sequence.
std::shared_ptr<Sequence> WelCome_Scene::pressEffect() {
    return Sequence::create({
        ScaleTo::create(0.1f, 1.2f),
        ScaleTo::create(0.1f, 1, 1.2f),
        ScaleTo::create(0.1f, 1.2f, 1),
        ScaleTo::create(0.1f, 1, 1.2f),
        ScaleTo::create(0.1f, 1),
    });
}

void WelCome_Scene::playEffect(const std::string& file) {
    if (sound_var)
        Engine::current().audio().playEffect(file);
}

void WelCome_Scene::recordTouch(const std::vector<Touch*>& touches) {
    // An empty list or a null first touch leaves the previous location in place.
    if (!touches.empty() && touches.front())
        touchLocation = convertTouchToNodeSpace(*touches.front());
}

void WelCome_Scene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front())
        return;
    recordTouch(touches);
    Vec2 location = touchLocation;

    if (img_LanguageButton->boundingBox().containsPoint(location))
        openLanguagePopup();
    if (img_PlayButton->boundingBox().containsPoint(location))
        pressPlay();
    pressTitle(location);
}

void WelCome_Scene::onTouchesMoved(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

void WelCome_Scene::onTouchesEnded(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

void WelCome_Scene::openLanguagePopup() {
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);
    auto popup = LanguageSelection::create();
    isFromMainScreen = true;
    // Makes the next back key close the popup instead of calling the Java side's getInstance.
    isOpenMultiLanguage = true;
    if (popup) {
        popup->setPositionY(kLanguagePopupY);
        addChild(popup, kZLanguagePopup, kTagLanguagePopup);
    }
    MyEffect::ShakingJelly(img_LanguageButton, 0.1f, 0.1f);
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 0.5f);
    playEffect(kButtonClick);
}

void WelCome_Scene::pressPlay() {
    MyEffect::ShakingJelly(img_PlayButton, 0.1f, 0.1f);
    setTouchEnabled(false);
    // Due one second after "ChangeScene", so a second tap cannot start the play action again while
    // the change is pending.
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 2);
    scheduleOnce(
        "ChangeScene", [this](float dt) { ChangeScene(dt); }, 1);
    playEffect(kButtonClick);
    // The burst is decoration: if it cannot be created, the scene change scheduled above still
    // goes ahead.
    if (auto burst = ParticleSystem::create("myscene1.plist")) {
        ps_Burst = burst.get();
        burst->setPosition(img_PlayButton->getPosition());
        addChild(burst, 10);
        nameMembers();
    }
    playEffect("Partical.mp3");
}

void WelCome_Scene::pressTitle(Vec2 location) {
    if (!flag_TitleSound)
        return;
    // Any tap uses up the ready flag, so the spoken title cannot be started over and over.
    flag_TitleSound = false;
    scheduleOnce(
        "callFortitle_sound", [this](float dt) { callFortitle_sound(dt); }, 3.5f);
    if (!img_Title->boundingBox().containsPoint(location))
        return;
    // Four rounds of half a second make two seconds of bouncing, while "clickEnable" is due after
    // 0.5 s.
    img_Title->runAction(Repeat::create(pressEffect(), 4));
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 0.5f);
    playEffect(kTitleVoice);
}

void WelCome_Scene::keyBackClicked() {
    // With the popup open, the key undoes what opening it did and stops there. Otherwise the press
    // goes to the Java side.
    if (isOpenMultiLanguage) {
        isOpenMultiLanguage = false;
        removeChildByTag(kTagLanguagePopup);
        demoClass::NUVPromotion_ShowHomeScreenPopup(true);
        demoClass::NUVPromotion_ShowMoreButton();
        return;
    }
    demoClass::GetInstance();
}
