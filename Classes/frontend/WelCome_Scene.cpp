#include "frontend/WelCome_Scene.h"

#include "frontend/LanguageSelection.h"
#include "frontend/LevelScreen.h"
#include "launch/GoogleAnalytics.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "widgets/MyEffect.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <iterator>

using namespace engine;

namespace {

constexpr int kTagGear = 1000;
constexpr int kTagMusic = 1002;
constexpr int kTagShare = 1003;
constexpr int kTagLanguagePopup = 2373;
constexpr int kZLanguagePopup = 10000;
constexpr float kLanguagePopupY = -90;

constexpr const char* kScreenshotFile = "Image_Save.png";
constexpr const char* kButtonClick = "Play Button.mp3";
constexpr const char* kTitleVoice = "moonpetal.mp3";
constexpr const char* kPanelClick = "other button.mp3";

// Where the logo is put down before it drops onto the title.
const Vec2 kTitleStart(297, 932);
const Vec2 kTitleRest(297, 478);

// The jelly wobble of the logo and the play button, one 0.06 s scale step each: the x scales,
// and the y scales before the button's own vertical factor.
constexpr float kJellyX[] = {1.15f, 1.25f, 1.3f,  1.25f, 1.15f, 1, 1, 1, 1, 1, 1,
                             1,     1.15f, 1.25f, 1.2f,  1.15f, 1, 1, 1, 1, 1, 1};
constexpr float kJellyY[] = {1, 1, 1, 1, 1, 1, 1.1f, 1.2f, 1.25f, 1.2f, 1.1f,
                             1, 1, 1, 1, 1, 1, 1,    1.1f, 1.15f, 1.1f, 1};
constexpr int kJellySteps = int(std::size(kJellyX));
static_assert(kJellySteps == 22 && std::size(kJellyY) == 22, "the jelly has 22 steps");
constexpr float kJellyStepTime = 0.06f;

enum class JellyKind { Title, PlayButton };

// The play button keeps its squashed look through the wobble: its sixth step rounds out to
// 0.925 both ways and it snaps to its resting scale at the end.
std::shared_ptr<Sequence> jelly(JellyKind kind, float yFactor) {
    std::vector<std::shared_ptr<FiniteTimeAction>> steps;
    for (int i = 0; i < kJellySteps; ++i) {
        float x = kJellyX[i], y = kJellyY[i] * yFactor;
        bool playButton = kind == JellyKind::PlayButton;
        if (playButton && i == 5)
            x = y = 0.925f;
        if (playButton && i == kJellySteps - 1)
            steps.push_back(ScaleInstant::create(x, y));
        else
            steps.push_back(ScaleTo::create(kJellyStepTime, x, y));
    }
    return Sequence::create(std::move(steps));
}

// The buttons' idle wiggle: a wait, a shake, a wait, a spin, a wait, a little pulse.
std::shared_ptr<RepeatForever> wiggle(float firstWait, float restScaleX, float restScaleY) {
    return RepeatForever::create(Sequence::create({
        DelayTime::create(firstWait),
        RotateTo::create(0.15f, -15),
        RotateTo::create(0.15f, 15),
        RotateTo::create(0.5f, 0),
        DelayTime::create(2),
        RotateBy::create(0.2f, 360),
        DelayTime::create(2),
        ScaleTo::create(0.15f, 0.9f),
        ScaleTo::create(0.15f, restScaleX, restScaleY),
    }));
}

Engine& theEngine() {
    return Engine::current();
}

} // namespace

std::shared_ptr<Scene> WelCome_Scene::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<WelCome_Scene> WelCome_Scene::create() {
    auto layer = std::make_shared<WelCome_Scene>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool WelCome_Scene::init() {
    winSize = theEngine().director().getWinSize();

    chooseLanguage();
    GoogleAnalytics::sendScreen("Moonpetal_WelCome_Scene");
    SharedState::resetAppearanceSelections();
    flag_PanelOpen = false;

    setTouchEnabled(true);
    demoClass::NUVPromotion_ShowMoreButton();
    demoClass::NUVPromotion_ShowHomeScreenPopup(true);
    btnscalex = 1.0f;
    btnscaley = 0.85f;

    addBackground();
    addTitle();
    playTitleSound();
    addGirl();
    addPlayButton();
    addLanguageButton();

    // Touches stay off while the entry animations run.
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 2.8f);

    squeezeTowardsTop();
    setKeypadEnabled(true);

    create_SettingPanel();
    return true;
}

// Building -------------------------------------------------------------------------------------

void WelCome_Scene::chooseLanguage() {
    SettingsStore& settings = theEngine().settings();
    if (settings.getBoolForKey(Keys::IsLocalAppLanguage)) {
        LanguageID = settings.getIntegerForKey(Keys::MyMultiLanguageID);
        log("LanguageID IsLocalAppLanguage true %d", LanguageID);
        return;
    }
    static const char* const kDeviceCodes[] = {"zh", "fr", "de", "es", "ru",
                                               "ko", "ja", "nl", "ar", "hi"};
    const std::string& device = theEngine().deviceLanguage();
    LanguageID = 10;
    for (int i = 0; i < int(std::size(kDeviceCodes)); ++i)
        if (device == kDeviceCodes[i])
            LanguageID = i;
    log("LanguageID IsLocalAppLanguage false %d", LanguageID);
}

const char* WelCome_Scene::titleLogoFor(int languageId) {
    // By language index; French (1) has no logo of its own and shows the English one, as does
    // English (10).
    static const char* const kLogos[] = {"chi.png",     "engl.png",   "Ger.png",   "Spanish.png",
                                         "Russian.png", "Korean.png", "Japan.png", "Du.png",
                                         "arab.png",    "Hind.png"};
    if (languageId < 0 || languageId >= int(std::size(kLogos)))
        return "engl.png";
    return kLogos[languageId];
}

void WelCome_Scene::addBackground() {
    auto background = Sprite::create("bg.png");
    img_Background = background.get();
    img_Background->setName("img_Background");
    img_Background->setPosition(winSize.width / 2, winSize.height / 2);
    img_Background->setScale(1, 1.5f);
    addChild(background, 1);
}

void WelCome_Scene::addTitle() {
    auto title = Sprite::create(titleLogoFor(LanguageID));
    img_Title = title.get();
    img_Title->setName("img_Title");
    img_Title->setScale(1, 1);
    img_Title->setPosition(kTitleStart);
    img_Title->setScale(0);
    addChild(title, 1);

    img_Title->runAction(Spawn::create({ScaleTo::create(0.5f, 1, 1), RotateTo::create(0.5f, 720)}));
    img_Title->setAnchorPoint(Vec2(0.5f, 0));
    // The logo drops from where it was put down onto its resting place in one hop: half a
    // second, 60 high. Nothing else moves the logo, so the offset is known when it is built.
    img_Title->runAction(Sequence::create({
        DelayTime::create(0.5f),
        JumpBy::create(0.5f, kTitleRest - kTitleStart, 60, 1),
        jelly(JellyKind::Title, 1),
    }));
}

void WelCome_Scene::playTitleSound() {
    if (!sound_var)
        return;
    theEngine().audio().playEffect(kTitleVoice);
    flag_TitleSound = false;
    scheduleOnce(
        "callFortitle_sound", [this](float dt) { callFortitle_sound(dt); }, 3);
}

void WelCome_Scene::addGirl() {
    auto girl = Sprite::create("girl.png");
    img_Girl = girl.get();
    img_Girl->setName("img_Girl");
    img_Girl->setScale(1);
    addChild(girl, 1);

    auto eyeLash = Sprite::create("Eye-Lash.png");
    img_EyeLash = eyeLash.get();
    img_EyeLash->setName("img_EyeLash");
    img_EyeLash->setPosition(255, 799);
    img_Girl->addChild(eyeLash, 1);

    auto eyesClosed = Sprite::create("eye.png");
    img_EyesClosed = eyesClosed.get();
    img_EyesClosed->setName("img_EyesClosed");
    img_EyesClosed->setPosition(255, 802);
    img_EyesClosed->setOpacity(0);
    img_Girl->addChild(eyesClosed, 1);

    flag_BlinkPending = false;
    schedule(
        "Randomcall", [this](float dt) { Randomcall(dt); }, 0);

    img_Girl->setPosition(1230, 548);
    img_Girl->runAction(Sequence::create({
        DelayTime::create(0.15f),
        EaseBounceOut::create(MoveTo::create(1.2f, Vec2(574, 380))),
    }));
}

void WelCome_Scene::addPlayButton() {
    auto play = Sprite::create("play-button.png");
    img_PlayButton = play.get();
    img_PlayButton->setName("img_PlayButton");
    img_PlayButton->setPosition(-500, 359);
    img_PlayButton->setScale(0);
    addChild(play, 5);

    img_PlayButton->runAction(Spawn::create({
        MoveTo::create(0.7f, Vec2(274, 320)),
        ScaleTo::create(0.8f, 1, 0.85f),
        RotateTo::create(0.7f, 1440),
    }));
    img_PlayButton->runAction(
        Sequence::create({DelayTime::create(1), jelly(JellyKind::PlayButton, btnscaley)}));
    img_PlayButton->runAction(wiggle(4, 1.0f, 1.0f));
}

void WelCome_Scene::addLanguageButton() {
    auto language = Sprite::create("multi.png");
    img_LanguageButton = language.get();
    img_LanguageButton->setName("img_LanguageButton");
    img_LanguageButton->setPosition(274, 329);
    img_LanguageButton->setScale(0);
    addChild(language, 3);

    img_LanguageButton->runAction(Sequence::create({
        DelayTime::create(1),
        ScaleInstant::create(1, 1),
        MoveTo::create(0.3f, Vec2(143, 270)),
        DelayTime::create(0.2f),
        MoveTo::create(0.3f, Vec2(75, 211)),
        ScaleInstant::create(1, 0.85f),
    }));
    img_LanguageButton->runAction(wiggle(2, 1, 0.85f));
}

void WelCome_Scene::squeezeTowardsTop() {
    // The title squeezes itself towards the top of the screen so the banner fits below it.
    setAnchorPoint(Vec2(0.5f, 1.0f));
    setScaleY(ScaleingRatio);
}

// Scheduled steps ------------------------------------------------------------------------------

void WelCome_Scene::clickEnable(float) {
    setTouchEnabled(true);
}

void WelCome_Scene::TouchEnable(float) {
    setTouchEnabled(true);
}

void WelCome_Scene::ChangeScene(float) {
    theEngine().director().replaceScene(LevelScreen::scene());
}

void WelCome_Scene::callFortitle_sound(float) {
    flag_TitleSound = true;
}

void WelCome_Scene::Randomcall(float) {
    if (flag_BlinkPending)
        return;
    flag_BlinkPending = true;
    float delay = 4.0f + float(theEngine().random().next() % 2);
    scheduleOnce(
        "Callforblink", [this](float dt) { Callforblink(dt); }, delay);
}

void WelCome_Scene::Callforblink(float) {
    img_EyesClosed->setOpacity(255);
    scheduleOnce(
        "CallforCloseblink", [this](float dt) { CallforCloseblink(dt); }, 0.5f);
}

void WelCome_Scene::CallforCloseblink(float) {
    img_EyesClosed->setOpacity(0);
    flag_BlinkPending = false;
}

void WelCome_Scene::More_delay(float) {
    demoClass::NUVPromotion_ShowMoreButton();
}

// Touches and the back key ---------------------------------------------------------------------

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
        theEngine().audio().playEffect(file);
}

void WelCome_Scene::recordTouch(const std::vector<Touch*>& touches) {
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
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 2);
    scheduleOnce(
        "ChangeScene", [this](float dt) { ChangeScene(dt); }, 1);
    playEffect(kButtonClick);
    if (auto burst = ParticleSystem::create("myscene1.plist")) {
        burst->setName("ps_Burst");
        burst->setPosition(img_PlayButton->getPosition());
        addChild(burst, 10);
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
    img_Title->runAction(Repeat::create(pressEffect(), 4));
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 0.5f);
    playEffect(kTitleVoice);
}

void WelCome_Scene::keyBackClicked() {
    if (isOpenMultiLanguage) {
        isOpenMultiLanguage = false;
        removeChildByTag(kTagLanguagePopup);
        demoClass::NUVPromotion_ShowHomeScreenPopup(true);
        demoClass::NUVPromotion_ShowMoreButton();
        return;
    }
    demoClass::GetInstance();
}

// Settings panel -------------------------------------------------------------------------------

void WelCome_Scene::create_SettingPanel() {
    auto onPress = [this](MenuItem* item) { ActionOnSettingPanel(item); };
    const char* musicPicture = music == 1 ? "Sound_On.png" : "Sound_Off.png";
    auto gear = MenuItemImage::create("Setting.png", "Setting.png", onPress);
    auto musicButton = MenuItemImage::create(musicPicture, musicPicture, onPress);
    auto share = MenuItemImage::create("Share.png", "Share.png", onPress);
    btn_Setting = gear.get();
    btn_Music = musicButton.get();
    btn_Share = share.get();

    struct Button {
        MenuItemImage* item;
        int tag;
        const char* name;
    };
    for (const Button& b :
         {Button{btn_Setting, kTagGear, "btn_Setting"}, Button{btn_Music, kTagMusic, "btn_Music"},
          Button{btn_Share, kTagShare, "btn_Share"}}) {
        b.item->setTag(b.tag);
        b.item->setName(b.name);
        b.item->setScale(1, 0.8f);
        b.item->setPosition(150, 20);
    }

    // The gear comes last so it draws over the two buttons folded under it.
    auto menu = Menu::create({musicButton, share, gear});
    menu_Setting = menu.get();
    menu_Setting->setName("menu_Setting");
    addChild(menu, 50000);
    menu_Setting->setPosition(-100, 950);

    DisabledPanel();
    flag_PanelOpen = false;
}

void WelCome_Scene::ActionOnSettingPanel(MenuItem* item) {
    switch (item->getTag()) {
    case kTagGear:
        toggleSettingPanel();
        break;
    case kTagMusic:
        switchMusic();
        break;
    case kTagShare:
        shareScreenshot();
        break;
    default:
        break;
    }
}

void WelCome_Scene::EnabledPanel() {
    btn_Music->setEnabled(true);
    btn_Share->setEnabled(true);
}

void WelCome_Scene::DisabledPanel() {
    btn_Music->setEnabled(false);
    btn_Share->setEnabled(false);
}

void WelCome_Scene::ShowSettingPanel() {
    btn_Setting->setVisible(true);
    btn_Music->setVisible(true);
    btn_Share->setVisible(true);
}

void WelCome_Scene::HideSettingPanel() {
    btn_Setting->setVisible(false);
    btn_Music->setVisible(false);
    btn_Share->setVisible(false);
}

void WelCome_Scene::playPanelClick() {
    AudioEngine& audio = theEngine().audio();
    if (panelClickSound != 0)
        audio.stopEffect(panelClickSound);
    if (sound_var)
        panelClickSound = audio.playEffect(kPanelClick);
}

void WelCome_Scene::toggleSettingPanel() {
    if (flag_PanelOpen)
        closeSettingPanel();
    else
        openSettingPanel();
}

void WelCome_Scene::openSettingPanel() {
    playPanelClick();
    flag_PanelOpen = true;
    DisabledPanel();
    unschedule("EnabledPanel");
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, 1);

    Vec2 gear = btn_Setting->getPosition();
    MenuItemImage* fanned[] = {btn_Music, btn_Share};
    for (int k = 1; k <= 2; ++k) {
        MenuItemImage* button = fanned[k - 1];
        button->stopAllActions();
        button->setScale(1, 0.8f);
        float step = button->boundingBox().size.width + 15;
        Vec2 target(gear.x + k * step, gear.y);
        button->runAction(EaseBackOut::create(MoveTo::create(1, target)));
    }
}

void WelCome_Scene::closeSettingPanel() {
    unschedule("EnabledPanel");
    playPanelClick();
    flag_PanelOpen = false;
    for (MenuItemImage* button : {btn_Music, btn_Share}) {
        button->stopAllActions();
        button->setScale(1, 0.8f);
        button->setEnabled(false);
        button->runAction(MoveTo::create(1, Vec2(150, 20)));
    }
}

void WelCome_Scene::switchMusic() {
    playPanelClick();
    const char* picture;
    if (music == 1) {
        music = 0;
        theEngine().audio().setBackgroundMusicVolume(0);
        picture = "sound-off-button.png";
    } else {
        music = 1;
        theEngine().audio().setBackgroundMusicVolume(1.0f);
        picture = "sound-on-button.png";
    }
    btn_Music->setNormalImage(picture);
    btn_Music->setSelectedImage(picture);
}

void WelCome_Scene::shareScreenshot() {
    demoClass::NUVPromotion_HideMoreButton();
    DisabledPanel();
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, 2);
    scheduleOnce(
        "More_delay", [this](float dt) { More_delay(dt); }, 0.5f);
    setTouchEnabled(false);
    scheduleOnce(
        "TouchEnable", [this](float dt) { TouchEnable(dt); }, 2);
    if (sound_var)
        panelClickSound = theEngine().audio().playEffect(kPanelClick);

    bool saved = captureTitle();
    ShowSettingPanel();
    if (!saved) {
        // Nothing was written, so there is nothing to hand to the share sheet.
        log("Image capture failed: %s was not written", kScreenshotFile);
        return;
    }
    log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

bool WelCome_Scene::captureTitle() {
    Engine& e = theEngine();
    e.textureCache().removeAllTextures();

    auto rt = RenderTexture::create(768, 1024);
    if (!rt)
        return false;
    rt->setPosition(384, 512);
    img_PlayButton->setVisible(false);
    img_LanguageButton->setVisible(false);
    HideSettingPanel();
    rt->begin();
    if (Scene* running = e.director().getRunningScene())
        rt->drawNode(*running);
    rt->end();
    img_PlayButton->setVisible(true);
    img_LanguageButton->setVisible(true);
    return rt->saveToFile(kScreenshotFile);
}
