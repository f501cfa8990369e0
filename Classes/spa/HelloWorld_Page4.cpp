// Page 4 of the spa: the powder jar and puff that dab powder on three spots of the face, and
// the steamer held over the face. Either order finishes the page.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

enum SoundState { kPowderSound = 5, kSteamSound = 6 };
// High enough to act as endless: at 0.5 s a run it would last over five days. The timer is
// therefore ended by unscheduling it.
constexpr unsigned kSoundRepeats = 1000000;

} // namespace

// Pick-ups -------------------------------------------------------------------------------------

void HelloWorld::pickUpPage4() {
    // The jar comes first because its tap moves the puff; the puff's test below then uses the new
    // position, and the same touch may pick it up.
    if (img_LotionJar3->boundingBox().containsPoint(touch_Location))
        tapLotionJar3();
    if (img_Puff->boundingBox().containsPoint(touch_Location))
        pickUpPuff();
    if (img_Steamer->boundingBox().containsPoint(touch_Location))
        pickUpSteamer();
}

void HelloWorld::tapLotionJar3() {
    stopBlinking();
    playEffect("Play Button.mp3");
    img_Puff->setPosition(design(250, 150));
    // A jump with no displacement makes the puff hop 5 points and land where it started.
    img_Puff->runAction(JumpBy::create(0.2f, Vec2(0, 0), 5, 1));
}

void HelloWorld::pickUpPuff() {
    stopBlinking();
    hideButtonsNextFrame();
    if (sound_var) {
        // The line is spoken at most once per 2.5 s. Other effects are cut off first only if the
        // steamer's own line isn't in its waiting time.
        if (flag_VoicePowder) {
            flag_VoicePowder = false;
            scheduleOnce(
                "callFlagforLotionThree", [this](float) { flag_VoicePowder = true; }, 2.5f);
            if (flag_VoiceSteamer)
                stopAllEffects();
            playEffect("hey i wana get ready today.mp3");
        }
        playEffect("Play Button.mp3");
    }
    flag_HoldApplicator3 = true;
    img_Puff->setPosition(touch_Location + Vec2(0, 30));
    // A new powder emitter at each pick-up; the previous one goes.
    replaceNode(ps_Powder);
    // Creation can fail, so the pointer is cleared beforehand and each use on this page checks it
    // for null.
    ps_Powder = nullptr;
    if (auto powder = ParticleSystem::create("pawder2.plist")) {
        ps_Powder = powder.get();
        // Relative to the puff, its parent, so the powder travels along with it. It stays hidden
        // until dragPuff finds a place to powder.
        ps_Powder->setPosition(20, 20);
        ps_Powder->setVisible(false);
        img_Puff->addChild(powder, 50);
    }
    nameMembers();
}

void HelloWorld::pickUpSteamer() {
    stopBlinking();
    hideButtonsNextFrame();
    if (sound_var) {
        if (flag_VoiceSteamer) {
            flag_VoiceSteamer = false;
            scheduleOnce(
                "callflagForSteamerVoice", [this](float) { flag_VoiceSteamer = true; }, 1.5f);
            if (flag_VoicePowder)
                stopAllEffects();
            playEffect("can i have the steam.mp3");
        }
        playEffect("Play Button.mp3");
    }
    flag_HoldSteamer = true;
    img_Steamer->setPosition(touch_Location);
    if (ps_Steam)
        ps_Steam->setVisible(true);
    // Looped and started whatever sound_var says; the stopAllEffects call in releaseSteamer ends
    // it.
    playEffect("stram mashine.mp3", true);
}

// Drags ------------------------------------------------------------------------------------------

void HelloWorld::dragPuff(Vec2 at) {
    closeEyesAbove(at.y);
    img_Puff->setLocalZOrder(50);
    img_Puff->setPosition(at + Vec2(0, 30));
    // Taken after the move, so the tests below see where the puff is now.
    Rect puff = img_Puff->boundingBox();
    if (!puff.intersectsRect(img_MaskArea->boundingBox())) {
        // Off the face: the sound stops, the powder keeps showing until the release.
        unschedule("soundSchedule");
        return;
    }
    // Hidden first and shown again by the branches below. Inside the mask area but over neither a
    // spot nor the mask layer, it stays hidden.
    if (ps_Powder)
        ps_Powder->setVisible(false);
    // One spot a move: the first one under the puff not yet powdered, or else the first one
    // under it, so that a puff over a powdered spot still reaches the next.
    int spot = -1;
    // With spots 0 and 1 both under the puff and 0 already powdered, this loop picks 1. Once both
    // are powdered it finds none, and the next loop falls back to 0, which keeps powder and sound
    // going.
    for (int i = 0; i < kPowderSpots && spot < 0; ++i)
        if (!flag_PowderSpot[i] && powderSpot(i))
            spot = i;
    for (int i = 0; i < kPowderSpots && spot < 0; ++i)
        if (powderSpot(i))
            spot = i;
    if (spot >= 0) {
        flag_PowderSpot[spot] = true;
        if (ps_Powder)
            ps_Powder->setVisible(true);
        if (sound_var) {
            sound_State = kPowderSound;
            schedule(
                "soundSchedule", [this](float dt) { soundSchedule(dt); }, 0.5f, kSoundRepeats);
        }
    } else if (img_MaskLayer->boundingBox().containsPoint(at)) {
        if (ps_Powder)
            ps_Powder->setVisible(true);
    } else {
        unschedule("soundSchedule");
    }
    // Spots keep their flags between drags, so the three can be powdered in separate holds.
    if (flag_PowderSpot[0] && flag_PowderSpot[1] && flag_PowderSpot[2])
        flag_PowderDone = true;
    testPage4Done();
}

bool HelloWorld::powderSpot(int i) {
    Vec2 origin = design(SpaLayout::kPowderSpots[i].x, SpaLayout::kPowderSpots[i].y);
    // The layout point is the square's corner, not its centre, and the side length is used without
    // scaling.
    Rect spot(origin.x, origin.y, SpaLayout::kPowderSpotPoints, SpaLayout::kPowderSpotPoints);
    return img_Puff->boundingBox().intersectsRect(spot);
}

void HelloWorld::dragSteamer(Vec2 at) {
    if (ps_Steam)
        ps_Steam->setVisible(true);
    closeEyesAbove(at.y);
    img_Steamer->setLocalZOrder(100);
    img_Steamer->setPosition(at);
    if (img_Steamer->boundingBox().intersectsRect(img_MaskArea->boundingBox())) {
        // A single overlap with the mask area is enough; no holding time is required.
        flag_SteamDone = true;
        testPage4Done();
        if (sound_var) {
            // Puff and steamer share one timer name, and sound_State tells soundSchedule which
            // clip to play.
            sound_State = kSteamSound;
            schedule(
                "soundSchedule", [this](float dt) { soundSchedule(dt); }, 2.0f, kSoundRepeats);
        }
    } else {
        unschedule("soundSchedule");
    }
}

void HelloWorld::testPage4Done() {
    if (flag_PowderDone && flag_SteamDone)
        FlagForpageFOurSpa = true;
}

void HelloWorld::soundSchedule(float) {
    // Checked at each run, so switching the sound off silences a timer that is already going.
    if (!sound_var)
        return;
    if (sound_State == kPowderSound)
        playEffect("powder sponge.mp3");
    else if (sound_State == kSteamSound)
        playEffect("stram mashine.mp3");
}

// Releases -------------------------------------------------------------------------------------

void HelloWorld::releasePuff() {
    showButtonsNextFrame();
    // Cuts off a powder clip still playing; unscheduling alone would only prevent the next one.
    stopAllEffects();
    unschedule("soundSchedule");
    if (ps_Powder)
        ps_Powder->setVisible(false);
    img_Puff->setLocalZOrder(1);
    img_Puff->runAction(MoveTo::create(0.25f, toolAt(250, 150, 150)));
    lockTouchFor(0.25f);
}

void HelloWorld::releaseSteamer() {
    showButtonsNextFrame();
    if (ps_Steam)
        ps_Steam->setVisible(false);
    // Ends the looping steam sound. The repeating timer is unscheduled by onTouchesEnded once the
    // releases are done.
    stopAllEffects();
    img_Steamer->setLocalZOrder(1);
    img_Steamer->runAction(MoveTo::create(0.25f, toolAt(550, 190, 150)));
    // As long as the slide home, so the steamer can't be grabbed on its way.
    lockTouchFor(0.25f);
}
