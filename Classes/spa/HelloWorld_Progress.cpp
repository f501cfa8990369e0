// The spa scene's progression: the page watcher that sets the face up for the page coming into
// view, page 2's completion, the spa's completion with its saved unlock and celebration, and the
// blinking.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/LevelTable.h"
#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

// Page watcher ---------------------------------------------------------------------------------

void HelloWorld::changeofPages(float) {
    runLeavingResets();
    if (Which_Page == last_Page)
        return;
    last_Page = Which_Page;
    switch (Which_Page) {
    case 1:
        enterPage1();
        break;
    case 2:
        enterPage2();
        break;
    case 3:
        enterPage3();
        break;
    default:
        break; // page 4 keeps whatever was done on it
    }
}

// Runs on every frame its condition holds, not only when the page changes.
void HelloWorld::runLeavingResets() {
    if (Which_Page != 1) {
        flag_MaskJustDone = false;
        flag_Mask1Painted = false;
    }
    if (Which_Page != 2) {
        flag_Mask2Painted = false;
        // A slice left on an eye comes off as soon as page 2 is out of view.
        if (flag_Cucumber2OnEye)
            scheduleOnce(
                "cucu_2Remove", [this](float dt) { cucu_2Remove(dt); }, 0);
        if (flag_Cucumber1OnEye)
            scheduleOnce(
                "cucu_1Remove", [this](float dt) { cucu_1Remove(dt); }, 0);
    }
}

// Unfinished page-2 work is lost when page 1 or 3 comes into view. The second mask's latch and
// checkpoints go with its wash, or that mask could never complete again in this visit.
void HelloWorld::forgetUnfinishedPage2() {
    if (FlagForPagetwoSpa)
        return;
    flag_Cucumber1Removed = flag_Cucumber2Removed = false;
    FlagForSHowerAfterMask2 = false;
    FlagMaskWash2 = false;
    flag_Mask2Complete = false;
    for (bool& spot : flag_Mask2Spot)
        spot = false;
}

void HelloWorld::enterPage1() {
    forgetUnfinishedPage2();
    if (img_EyesClosed->getOpacity() == 255)
        img_EyesClosed->setOpacity(0);
    img_MaskLayer->setVisible(true);
    img_MaskLayer->setTexture("Mask_1.png");
    drawFace(true);
    restorePimples();
    // Held back until the greeting of the build has been heard.
    if (flag_EntryDone && sound_var) {
        stopAllEffects();
        if (!FlagForPageoneSpa)
            playEffect("apply the face mask.mp3");
    }
}

void HelloWorld::enterPage2() {
    if (!FlagForSHowerAfterMask)
        FlagMaskWash = false;
    restorePimples();
    img_MaskLayer->setVisible(true);
    img_MaskLayer->setTexture("Mask_2.png");
    drawFace(true);
    if (sound_var) {
        stopAllEffects();
        if (!FlagForPagetwoSpa)
            playEffect("can i have the mask.mp3");
    }
}

void HelloWorld::enterPage3() {
    forgetUnfinishedPage2();
    if (img_EyesClosed->getOpacity() == 255)
        img_EyesClosed->setOpacity(0);
    img_MaskLayer->setVisible(false);
    rt_Face->clear(0, 0, 0, 0);
    restorePimples();

    uint32_t draw = Engine::current().random().next();
    if (draw & 1u) {
        if (sound_var && flag_VoiceHair && flag_HairsLeft)
            flag_VoiceHair = false;
    } else if (sound_var) {
        if (flag_PimplesLeft) {
            stopAllEffects();
        } else if (flag_VoiceHair && flag_HairsLeft) {
            flag_VoiceHair = false;
            stopAllEffects();
            playEffect("remove the unwanted hair.mp3");
        }
    }
}

// Completion -------------------------------------------------------------------------------------

void HelloWorld::callForSpaLevel2(float) {
    if (flag_Cucumber1Removed && flag_Cucumber2Removed && FlagForSHowerAfterMask2)
        FlagForPagetwoSpa = true;
}

void HelloWorld::CallFOUSerDefault(float) {
    if (flag_SpaCompleted)
        return;
    if (!(FlagForPageoneSpa && FlagForPagetwoSpa && flagforPageThreeSpa && FlagForpageFOurSpa))
        return;
    completeSpa();
}

void HelloWorld::completeSpa() {
    showButtonsNextFrame();
    flag_SpaCompleted = true;

    SettingsStore& settings = Engine::current().settings();
    settings.setBoolForKey(Keys::ENTRY, true);
    settings.flush();
    // Every level that a fresh install keeps shut opens with the spa.
    for (const Level& level : Levels::all()) {
        if (level.openOnFirstInstall)
            continue;
        settings.setIntegerForKey(level.lockKey, 1);
        settings.flush();
    }

    if (!flag_NextPulsing) {
        flag_NextPulsing = true;
        float s = averageScale();
        img_NextLevel->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.5f, s * 1.1f), ScaleTo::create(0.5f, s)})));
    }
    endHoldForCompletion();
    scheduleOnce(
        "img_MenuButtonAction", [this](float dt) { img_MenuButtonAction(dt); }, 0.33f);
}

// The tool still held when the spa completes goes back at once; the hold itself lasts until the
// finger lifts, whose release then sends the tool on to its rest place.
void HelloWorld::endHoldForCompletion() {
    if (flag_HoldShower1) {
        stopAllEffects();
        withdrawHose();
        unschedule("removeMask");
        img_Shower1->runAction(Sequence::create({
            MoveTo::create(0.2f, Vec2(600 * scaleX(), 100 * scaleY() + 150)),
            ScaleInstant::create(averageScale(), averageScale()),
        }));
        lockTouchFor(0.2f);
        if (ps_Shower)
            ps_Shower->setVisible(false);
    } else if (flag_HoldRemover) {
        unschedule("showPimple");
        hideShownHints();
        img_PimpleRemover->setLocalZOrder(1);
        Vec2 to = design(150, 150);
        img_RemoverHand->runAction(
            Sequence::create({MoveTo::create(0.25f, to), ScaleInstant::create(0, 0)}));
        img_RemoverHand->runAction(RotateTo::create(0.25f, 0));
        img_PimpleRemover->runAction(Sequence::create(
            {MoveTo::create(0.25f, to), ScaleInstant::create(averageScale(), averageScale())}));
        img_PimpleRemover->runAction(RotateTo::create(0.25f, 0));
        withdrawRemoverTip(to);
        lockTouchFor(0.25f);
    } else if (flag_HoldApplicator3) {
        stopAllEffects();
        unschedule("soundSchedule");
        img_Puff->setLocalZOrder(1);
        img_Puff->runAction(MoveTo::create(0.25f, design(250, 150)));
        lockTouchFor(0.25f);
    }
}

void HelloWorld::img_MenuButtonAction(float) {
    if (ParticleSystem* burst =
            addBurst("PhaseCompleteParticle.plist", "ps_PhaseComplete", design(384, 512), 5000))
        burst->setScale(scaleX(), scaleY());
    // Pulses for as long as the scene runs, leading the player back to the level screen.
    img_Home->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(0.5f, scaleX() * 0.5f, scaleY() * 0.5f * 0.85f),
        ScaleTo::create(0.5f, scaleX(), scaleY() * 0.85f),
    })));
}

// Blinking -------------------------------------------------------------------------------------

// A blink already pending keeps its own delay, so the eyes blink 4 to 5 s after the last blink.
void HelloWorld::callforRandom(float) {
    float delay = 4.0f + float(Engine::current().random().next() & 1u);
    scheduleOnce(
        "callforRandomBlink", [this](float dt) { callforRandomBlink(dt); }, delay);
}

void HelloWorld::callforRandomBlink(float) {
    img_EyesClosed->setOpacity(255);
    scheduleOnce(
        "callforBlinkOpen", [this](float dt) { callforBlinkOpen(dt); }, 0.5f);
}

void HelloWorld::callforBlinkOpen(float) {
    img_EyesClosed->setOpacity(0);
}
