// The dress-up level's own touches and the princess's reactions: the page arrows and the home
// button, pupils that lean towards the finger and glance about when left alone, a sparkle and
// (two times in three) a compliment for every item put on, and a celebration each time all
// seven categories have been praised.

#include "dressup/Play_DressUp.h"

#include "dressup/DressUpCategory.h"
#include "dressup/DressUpPraise.h"
#include "launch/DesignSpace.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kIdleInterval = 5.0f;
constexpr float kHomeBounceStep = 0.05f;
constexpr float kPupilLean = 0.005f;
constexpr float kPraiseRearm = 2.0f;
constexpr int kHairPromptGate = 3;

Engine& theEngine() {
    return Engine::current();
}

} // namespace

// Touches --------------------------------------------------------------------------------------

Vec2 Play_DressUp::layerPointOf(const std::vector<Touch*>& touches) const {
    for (const Touch* touch : touches)
        if (touch)
            return convertTouchToNodeSpace(*touch);
    return touch_Location;
}

void Play_DressUp::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty())
        return;
    touch_Location = layerPointOf(touches);
    // A glance already under way finishes; the next one waits for the finger to lift.
    unschedule("IdleExpression");

    if (img_ArrowDown->boundingBox().containsPoint(touch_Location))
        turnPageDown();
    else if (img_ArrowUp->boundingBox().containsPoint(touch_Location))
        turnPageUp();

    if (img_Home->boundingBox().containsPoint(touch_Location))
        leaveForLevelScreen();
}

// She leaves at once: the bounce starts, but the level screen replaces her before it shows.
void Play_DressUp::leaveForLevelScreen() {
    playEffect("Play Button.mp3");
    bounce(img_Home, kHomeBounceStep);
    SceneRoutes::openLevelScreen();
}

// The pupils lean a little towards a finger over the princess's side of the screen. The finger
// is in the layer's space and the rest positions in the character's pixels, as the lean was
// first tuned.
void Play_DressUp::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty())
        return;
    touch_Location = layerPointOf(touches);
    if (touch_Location.x >= win_Size.width * 633 / kDesignSize.width)
        return;
    img_EyeColorLeft->setPosition(rest_EyeColorLeft +
                                  (touch_Location - rest_EyeColorLeft) * kPupilLean);
    img_EyeColorRight->setPosition(rest_EyeColorRight +
                                   (touch_Location - rest_EyeColorRight) * kPupilLean);
}

void Play_DressUp::onTouchesEnded(const std::vector<Touch*>&) {
    img_EyeColorLeft->setPosition(rest_EyeColorLeft);
    img_EyeColorRight->setPosition(rest_EyeColorRight);
    // Afresh, so the first glance comes a full interval after the finger lifts.
    unschedule("IdleExpression");
    scheduleIdleExpression();
}

void Play_DressUp::keyBackClicked() {
    SceneRoutes::openLevelScreen();
}

// The idle glance --------------------------------------------------------------------------------

void Play_DressUp::scheduleIdleExpression() {
    schedule(
        "IdleExpression", [this](float dt) { IdleExpression(dt); }, kIdleInterval);
}

void Play_DressUp::IdleExpression(float) {
    bool toTheRight = (theEngine().random().next() & 1u) != 0;
    float offset = win_Size.width * 5 / kDesignSize.width * (toTheRight ? 1 : -1);
    glance(img_EyeColorLeft, rest_EyeColorLeft, offset);
    glance(img_EyeColorRight, rest_EyeColorRight, offset);
}

// In the character's own pixels, where the pupils live.
void Play_DressUp::glance(Sprite* pupil, Vec2 rest, float offset) {
    pupil->runAction(Sequence::create({
        MoveTo::create(0.5f, Vec2(rest.x + offset, rest.y)),
        DelayTime::create(1.0f),
        MoveTo::create(0.5f, rest),
    }));
}

// Praise -----------------------------------------------------------------------------------------

void Play_DressUp::SoundForHairAppreciation(float) {
    praise(DressUp::kPraiseTable[0]);
}
void Play_DressUp::SoundForEyeLenseAppreciation(float) {
    praise(DressUp::kPraiseTable[1]);
}
void Play_DressUp::SoundForEyeLinerAppreciation(float) {
    praise(DressUp::kPraiseTable[2]);
}
void Play_DressUp::SoundForEaringAppreciation(float) {
    praise(DressUp::kPraiseTable[3]);
}
void Play_DressUp::SoundForBlushAppreciation(float) {
    praise(DressUp::kPraiseTable[4]);
}
void Play_DressUp::SoundForLipstickAppreciation(float) {
    praise(DressUp::kPraiseTable[5]);
}
void Play_DressUp::SoundForNecklaceAppreciation(float) {
    praise(DressUp::kPraiseTable[6]);
}

// The hair shares its gate with the hair prompt, so the two keep each other quiet; every other
// category has a praise gate of its own.
bool& Play_DressUp::praiseGateOf(const DressUpPraise& row) {
    long index = &row - DressUp::kPraiseTable;
    if (index == 0)
        return prompt_Gates[kHairPromptGate];
    return praise_Gates[index - 1];
}

void Play_DressUp::praise(const DressUpPraise& row) {
    long index = &row - DressUp::kPraiseTable;
    if (done_Flags[index] == 0)
        done_Flags[index] = 1;
    if (!sound_var)
        return;
    AudioEngine& audio = theEngine().audio();
    audio.playEffect(row.sparkle);
    bool& gate = praiseGateOf(row);
    if (!gate)
        return;
    gate = false;
    scheduleOnce(
        "soundForhair_soundFlag", [this](float dt) { soundForhair_soundFlag(dt); }, kPraiseRearm);
    // Her line cuts the sparkle just played.
    audio.stopAllEffects();
    switch (theEngine().random().next() % 3) {
    case 0:
        audio.playEffect(row.firstLine);
        audio.playEffect(row.sparkle);
        break;
    case 1:
        audio.playEffect(row.secondLine);
        audio.playEffect(row.sparkle);
        audio.playEffect(row.sparkle);
        break;
    default:
        audio.playEffect(row.sparkle);
        break;
    }
}

// Every gate comes back together, whichever line closed it.
void Play_DressUp::soundForhair_soundFlag(float) {
    for (bool& gate : praise_Gates)
        gate = true;
    prompt_Gates[kHairPromptGate] = true;
}

// Completion -------------------------------------------------------------------------------------

void Play_DressUp::method_zoominout(float) {
    for (int done : done_Flags)
        if (done != 1)
            return;
    celebrate();
}

// A burst over the whole princess and a home button that pulses for good; the flags start over,
// so seven new praises celebrate again.
void Play_DressUp::celebrate() {
    if (auto burst = ParticleSystem::create("PhaseCompleteParticle.plist")) {
        burst->setName("ps_PhaseComplete");
        burst->setAutoRemoveOnFinish(true);
        burst->setScale(win_Size.width / kDesignSize.width, win_Size.height / kDesignSize.height);
        burst->setPosition(design(384, 512));
        addChild(burst, 5000);
    }
    float base = baseScale();
    img_Home->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(0.5f, base * 1.1f),
        ScaleTo::create(0.5f, base),
    })));
    for (int& done : done_Flags)
        done = 0;
}
