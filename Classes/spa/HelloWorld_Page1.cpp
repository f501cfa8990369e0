// Page 1 of the spa: the lotion jar, the mask applicator that paints the first mask, and the
// shower that washes it off; a wash ended by a drag finishes the page.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

// Pick-ups ---------------------------------------------------------------------------------

void HelloWorld::pickUpPage1() {
    // Three separate tests, not a chain, so one touch can reach more than one tool. The jar goes
    // first and may move the applicator, whose box is then tested at its new place. If both
    // applicator and shower are hit, the shower comes last and leaves flag_Painting false.
    if (img_LotionJar1->boundingBox().containsPoint(touch_Location))
        tapLotionJar1();
    if (img_Applicator1->boundingBox().containsPoint(touch_Location))
        pickUpApplicator1();
    if (img_Shower1->boundingBox().containsPoint(touch_Location))
        pickUpShower1();
}

void HelloWorld::tapLotionJar1() {
    stopBlinking();
    if (flag_TouchReady)
        playEffect("Play Button.mp3");
    // Reset before the hop, which has a zero offset and so ends where it began; repeated taps
    // can't make the applicator drift.
    img_Applicator1->setPosition(design(250, 150));
    img_Applicator1->runAction(JumpBy::create(0.5f, Vec2(0, 0), 10, 1));
    // Holds the spoken hint back for 2 s after it was asked for, so quick taps don't restart it.
    // Once the page is finished a tap still silences the other effects but no longer speaks.
    if (flag_VoiceMask1) {
        flag_VoiceMask1 = false;
        scheduleOnce(
            "newSound", [this](float) { flag_VoiceMask1 = true; }, 2.0f);
        if (sound_var) {
            stopAllEffects();
            if (!FlagForPageoneSpa)
                playEffect("apply the face mask.mp3");
        }
    }
}

void HelloWorld::pickUpApplicator1() {
    // Ends a move home that may still be running, which would pull the applicator away from the
    // finger, and the brush's endless rotation from earlier strokes.
    img_Applicator1->stopAllActions();
    img_Brush->stopAllActions();
    img_BrushDot->stopAllActions();
    commonPickUp();
    img_Applicator1->setTexture("Lotion-Character-Aplayer_01.png");
    // A move of 15 or less paints nothing and leaves the brush where it is, but the checkpoints
    // are still tested against its box. Starting at the finger keeps an old position from being
    // counted.
    img_Brush->setPosition(touch_Location);
    img_MaskLayer->setOpacity(255);
    // Set by the wash steps. Without a wash in between, the earlier strokes stay erased, so a mask
    // can be painted over several pick-ups.
    if (flag_RedrawFace1) {
        flag_RedrawFace1 = false;
        drawFace(false);
    }
    flag_MaskLoaded = true;
    img_Applicator1->setPosition(touch_Location + Vec2(70, 70));
    flag_Painting = true;
    flag_HoldApplicator1 = true;
}

void HelloWorld::pickUpShower1() {
    commonPickUp();
    flag_ShowerOn = true;
    flag_Painting = false;
    flag_HoldShower1 = true;
    // Hides the panel's shower while the hose stands in for it; the release scales it up again.
    img_Shower1->setScale(0);
    img_Shower1->setPosition(touch_Location + Vec2(-20, 250));
    makeHose(touch_Location);
    playEffect("shower.mp3", true);
}

// The hose and its spray, made anew at each shower pick-up; the previous hose goes.
void HelloWorld::makeHose(Vec2 touch) {
    // The spray is a child of the pipe and goes with it, so both pointers are cleared. If the new
    // spray can't be created, ps_Shower stays null and releaseShower1 skips it.
    replaceNode(img_Pipe);
    img_Pipe = nullptr;
    ps_Shower = nullptr;
    auto pipe = Sprite::create("pipe.png");
    img_Pipe = pipe.get();
    img_Pipe->setScale(scaleX(), scaleY());
    img_Pipe->setPosition(touch.x * scaleX() + 10, touch.y * scaleY() - 500);
    addChild(pipe, 100);
    if (auto spray = ParticleSystem::create("shower_view1_particle.plist")) {
        ps_Shower = spray.get();
        ps_Shower->setPosition(design(30, 1325));
        ps_Shower->setVisible(true);
        img_Pipe->addChild(spray, 100);
    }
    nameMembers();
}

// Painting the first mask --------------------------------------------------------------

HelloWorld::MaskStyle HelloWorld::mask1Style() {
    // Hands the shared painting code pointers to page 1's own flags, so paintMask writes them
    // directly. With a scaleY of 1, the 70 puts the brush 70 below the finger.
    return {1,
            70,
            &flag_Mask1Painted,
            &flag_Mask1Spot,
            &flag_Mask1Complete,
            SpaLayout::kCheckpointSize};
}

void HelloWorld::completeMask1() {
    flag_Mask1Complete = true;
    FlagMaskWash = true;
    // Saves the spoken request for the shower until the applicator is let go, when
    // releaseApplicator1 plays it once.
    flag_MaskJustDone = true;
    addBurst("showerOver.plist", "ps_ShowerOver", design(427, 723), 100);
    playEffect("Partical.mp3");
    hidePimplesUnderBrush();
}

void HelloWorld::placeApplicator1(Vec2 at) {
    img_Applicator1->setLocalZOrder(50);
    img_Applicator1->setPosition(at.x + 40 * scaleX(), at.y + 70 * scaleY());
}

// Shower ------------------------------------------------------------------------------------

void HelloWorld::dragShower1(Vec2 at) {
    // From this height up the move is ignored: the hose stays where it was and the wash counter
    // does not advance.
    if (at.y >= 800 * scaleY())
        return;
    closeEyesAbove(at.y);
    img_Pipe->setLocalZOrder(100);
    img_Shower1->setLocalZOrder(50);
    // This sensor, not the finger, decides whether the mask is hit. With scales of 1, a finger at
    // (400, 300) puts it at (300, 450).
    img_ShowerSensor->setPosition(at.x * scaleX() - 100, at.y * scaleY() + 150);
    img_Pipe->setPosition(at.x * scaleX() + 10, at.y * scaleY() - 500);
    img_Shower1->setPosition(at.x * scaleX() + 140, at.y * scaleY() - 200);
    if (!(flag_Mask1Painted && flag_MaskLoaded && flag_ShowerOn))
        return;
    if (img_ShowerSensor->boundingBox().intersectsRect(img_MaskLayer->boundingBox())) {
        // Lets the wash go on while the finger rests: at 0.2 s a step, 90 steps take 18 s without
        // any move. Moves and timer raise the same counter by one and test it each time, so no
        // stage is skipped. Whichever reaches 90 picks the ending, and the drag's is the one that
        // finishes the page.
        schedule(
            "removeMask", [this](float dt) { removeMask(dt); }, 0.2f);
        flag_RedrawFace1 = true;
        ++wash_Counter;
        washStep(WashEnd::Page1Drag);
    } else {
        unschedule("removeMask");
    }
}

void HelloWorld::endWashInPage1Drag() {
    img_MaskLayer->setOpacity(0);
    flag_MaskLoaded = flag_ShowerOn = false;
    wash_Counter = 0;
    addBurst("showerOver.plist", "ps_ShowerOver", design(427, 723), 100);
    flag_Mask1Painted = false;
    for (int k = 0; k < SpaLayout::kCheckpointsClearedByWash; ++k)
        flag_Mask1Spot[k] = false;
    flag_Mask1Complete = false;
    // True once a full mask was painted. Washing a partial one takes it off but leaves the page
    // unfinished.
    if (FlagMaskWash)
        FlagForSHowerAfterMask = true;
    if (FlagForSHowerAfterMask) {
        FlagForPageoneSpa = true;
        img_FaceSpots->setVisible(false);
        // With the spots hidden and the mask at opacity 0, emptying the texture reveals the plain
        // face at z 10.
        rt_Face->clear(0, 0, 0, 0);
    }
    if (flag_HoldShower1) {
        releaseShower1();
        // Later moves of the same touch must not drag the shower that went home.
        flag_HoldShower1 = false;
    }
    // Played after releaseShower1, which stops all effects and would cut this sound off.
    if (sound_var) {
        stopAllEffects();
        playEffect("Partical.mp3");
    }
}

// Releases ----------------------------------------------------------------------------------

void HelloWorld::releaseApplicator1() {
    showButtonsNextFrame();
    // The brush sound ends with the stroke.
    unschedule("img_dotimgSoundEffect");
    if (flag_MaskJustDone) {
        flag_MaskJustDone = false;
        playEffect("shower plz.mp3");
    }
    img_Applicator1->setLocalZOrder(1);
    img_Applicator1->runAction(MoveTo::create(0.2f, toolAt(250, 150, 150)));
    img_Applicator1->setTexture("Lotion-Aplayer_01.png");
    // As long as the move home, so the applicator can't be caught on its way.
    lockTouchFor(0.2f);
}

void HelloWorld::releaseShower1() {
    showButtonsNextFrame();
    stopAllEffects();
    withdrawHose();
    unschedule("removeMask");
    // The shower is still at scale 0 during the move and appears only on arrival.
    img_Shower1->runAction(Sequence::create({
        MoveTo::create(0.2f, home_Shower1),
        ScaleInstant::create(averageScale(), averageScale()),
    }));
    lockTouchFor(0.2f);
    if (ps_Shower)
        ps_Shower->setVisible(false);
}

// Shared by both showers. The pipe is moved away and scaled to 0 but stays in the scene until
// makeHose replaces it; before the first shower there is none.
void HelloWorld::withdrawHose() {
    if (!img_Pipe)
        return;
    img_Pipe->runAction(
        Sequence::create({MoveTo::create(0.2f, Vec2(600, -500)), ScaleInstant::create(0, 0)}));
}
