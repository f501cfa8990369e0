// The princess's side: her intro line, the idle glance of her eyes, the praise after every item
// she is given, and the celebration once all nine categories have been praised.

#include "makeup/Play_MakeUp.h"

#include "launch/DesignSpace.h"
#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kGlanceTag = 4401;
constexpr int kPulseTag = 4402;
constexpr int kZCelebration = 5000;

uint32_t randomNumber() {
    return Engine::current().random().next();
}

} // namespace

void Play_MakeUp::soundSchedule(float) {
    if (!sound_var)
        return;
    Engine::current().audio().playEffect(randomNumber() % 2 ? "hey i wana get ready today.mp3"
                                                            : "i want to look defferent.mp3");
}

// Idle glance ----------------------------------------------------------------------------------

void Play_MakeUp::IdleExpression(float) {
    const float step = 10 * win_Size.width / kDesignSize.width;
    const float dx = randomNumber() % 2 ? step : -step; // odd: to her right, even: to her left
    glance(img_EyeColorLeft, rest_EyeColorLeft, dx);
    glance(img_EyeColorRight, rest_EyeColorRight, dx);
}

void Play_MakeUp::glance(Sprite* pupil, Vec2 rest, float dx) {
    auto look = Sequence::create({
        MoveTo::create(0.5f, Vec2(rest.x + dx, rest.y)),
        DelayTime::create(1.0f),
        MoveTo::create(0.5f, rest),
    });
    look->setTag(kGlanceTag);
    pupil->runAction(look);
}

// A finger on the screen ends the glance at once, not only the next one.
void Play_MakeUp::stopGlance() {
    unschedule("IdleExpression");
    img_EyeColorLeft->stopActionByTag(kGlanceTag);
    img_EyeColorRight->stopActionByTag(kGlanceTag);
}

// Praise ---------------------------------------------------------------------------------------

void Play_MakeUp::SoundForHairAppreciation(float) {
    praise(praiseByPanel(1));
}
void Play_MakeUp::SoundForEyeLenseAppreciation(float) {
    praise(praiseByPanel(2));
}
void Play_MakeUp::SoundForEyeShadowAppreciation(float) {
    praise(praiseByPanel(3));
}
void Play_MakeUp::SoundForEyeLashesAppreciation(float) {
    praise(praiseByPanel(4));
}
void Play_MakeUp::SoundForEyeLinerAppreciation(float) {
    praise(praiseByPanel(5));
}
void Play_MakeUp::SoundForBlushAppreciation(float) {
    praise(praiseByPanel(6));
}
void Play_MakeUp::SoundForLipstickAppreciation(float) {
    praise(praiseByPanel(7));
}
void Play_MakeUp::SoundForEaringAppreciation(float) {
    praise(praiseByPanel(8));
}
void Play_MakeUp::SoundForNecklaceAppreciation(float) {
    praise(praiseByPanel(9));
}

// The tap sound always; a praise line only while the category's gate is open. All gates come
// back together through one re-arm: a line spoken while it is pending does not push it back.
void Play_MakeUp::praise(const Praise& p) {
    if (!sound_var)
        return;
    playAll(p.taps);
    if (p.flagBeforeGate)
        done_Flags[p.panel - 1] = true;
    if (!praise_Gates[p.panel - 1])
        return;
    setPraiseGate(p.panel, false);
    done_Flags[p.panel - 1] = true;
    scheduleOnce(
        "soundForhair_soundFlag", [this](float dt) { soundForhair_soundFlag(dt); }, p.rearmDelay);
    Engine::current().audio().stopAllEffects();
    playAll(p.lines[randomNumber() % 3]);
}

void Play_MakeUp::playAll(const std::vector<const char*>& sounds) const {
    AudioEngine& audio = Engine::current().audio();
    for (const char* sound : sounds)
        audio.playEffect(sound);
}

// Completion -----------------------------------------------------------------------------------

void Play_MakeUp::method_zoominout(float) {
    for (bool done : done_Flags)
        if (!done)
            return;
    celebrate();
}

// Once per nine praises: the burst, the next button's pulse, and a fresh count.
void Play_MakeUp::celebrate() {
    if (auto burst = ParticleSystem::create("PhaseCompleteParticle.plist")) {
        burst->setName("ps_PhaseComplete");
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(design(384, 512));
        setStandardScale(burst.get());
        addChild(burst, kZCelebration);
    }
    const float base = baseScale();
    auto pulse = RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, base * 1.1f), ScaleTo::create(0.5f, base)}));
    pulse->setTag(kPulseTag);
    // One pulse at a time: a second one would fight the first for the button's scale.
    btn_Next->stopActionByTag(kPulseTag);
    btn_Next->runAction(pulse);
    for (bool& done : done_Flags)
        done = false;
}
