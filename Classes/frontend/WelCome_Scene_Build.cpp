#include "frontend/WelCome_Scene.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <iterator>

// The title's build: the language, the background, the logo that drops in, the princess, and
// the play and language buttons with their entry and idle animations.

using namespace engine;

namespace {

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

} // namespace

void WelCome_Scene::chooseLanguage() {
    SettingsStore& settings = Engine::current().settings();
    if (settings.getBoolForKey(Keys::IsLocalAppLanguage)) {
        LanguageID = settings.getIntegerForKey(Keys::MyMultiLanguageID);
        log("LanguageID IsLocalAppLanguage true %d", LanguageID);
        return;
    }
    static const char* const kDeviceCodes[] = {"zh", "fr", "de", "es", "ru",
                                               "ko", "ja", "nl", "ar", "hi"};
    const std::string& device = Engine::current().deviceLanguage();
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
    img_Background->setPosition(winSize.width / 2, winSize.height / 2);
    img_Background->setScale(1, 1.5f);
    addChild(background, 1);
}

void WelCome_Scene::addTitle() {
    auto title = Sprite::create(titleLogoFor(LanguageID));
    img_Title = title.get();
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
    Engine::current().audio().playEffect(kTitleVoice);
    flag_TitleSound = false;
    scheduleOnce(
        "callFortitle_sound", [this](float dt) { callFortitle_sound(dt); }, 3);
}

void WelCome_Scene::addGirl() {
    auto girl = Sprite::create("girl.png");
    img_Girl = girl.get();
    img_Girl->setScale(1);
    addChild(girl, 1);

    auto eyeLash = Sprite::create("Eye-Lash.png");
    img_EyeLash = eyeLash.get();
    img_EyeLash->setPosition(255, 799);
    img_Girl->addChild(eyeLash, 1);

    auto eyesClosed = Sprite::create("eye.png");
    img_EyesClosed = eyesClosed.get();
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
