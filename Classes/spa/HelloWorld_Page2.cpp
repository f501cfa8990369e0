// Page 2 of the spa: the cucumber slices laid on the eyes, the second mask and the second
// shower, which washes the mask off and takes the slices off the eyes.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

// Lets one set of methods serve both slices: the fields stand for the class's members, so writing
// slice.hold changes flag_HoldCucumber1 or its twin. Any number other than 1 gives the second
// slice.
HelloWorld::Slice HelloWorld::cucumber(int slice) {
    if (slice == 1)
        return {img_Cucumber1,
                img_BigCucumber1,
                flag_HoldCucumber1,
                flag_Cucumber1Available,
                flag_DragCucumber1,
                flag_Cucumber1InA,
                flag_Cucumber1InB,
                flag_Cucumber1OnEye,
                flag_Cucumber1Removed,
                "bigCukumber_01.png",
                421};
    return {img_Cucumber2,
            img_BigCucumber2,
            flag_HoldCucumber2,
            flag_Cucumber2Available,
            flag_DragCucumber2,
            flag_Cucumber2InA,
            flag_Cucumber2InB,
            flag_Cucumber2OnEye,
            flag_Cucumber2Removed,
            "bigCukumber_02.png",
            356};
}

HelloWorld::MaskStyle HelloWorld::mask2Style() {
    // Differs from the first mask in the deeper brush offset of 80, its own flags and its own size
    // for the last checkpoint.
    return {2,
            80,
            &flag_Mask2Painted,
            &flag_Mask2Spot,
            &flag_Mask2Complete,
            SpaLayout::kMask2LastCheckpointSize};
}

// Pick-ups -------------------------------------------------------------------------------------

void HelloWorld::pickUpPage2() {
    // One touch lifts at most one slice, and the first wins where the two overlap.
    if (!liftCucumber(1))
        liftCucumber(2);
    if (img_LotionJar2->boundingBox().containsPoint(touch_Location))
        tapLotionJar2();
    if (img_Applicator2->boundingBox().containsPoint(touch_Location))
        pickUpApplicator2();
    if (img_Shower2->boundingBox().containsPoint(touch_Location))
        pickUpShower2();
}

bool HelloWorld::liftCucumber(int n) {
    Slice slice = cucumber(n);
    if (!slice.small->boundingBox().containsPoint(touch_Location))
        return false;
    stopBlinking();
    hideButtonsNextFrame();
    // A slice that is in use still counts as hit, so the caller doesn't go on to try the other
    // one.
    if (!slice.available)
        return true;
    playEffect("Play Button.mp3");
    slice.hold = true;
    // The small slice vanishes and waits at the touched point while the large one follows the
    // finger; a release in mid-air sends it home from there.
    slice.small->setScale(0);
    slice.small->setPosition(touch_Location);
    // A lift makes a new large slice; the one of an earlier lift goes.
    replaceNode(slice.big);
    slice.big = addSprite(*this, slice.bigPicture, 100, touch_Location);
    slice.big->setScale(scaleX(), scaleY());
    slice.drag = true;
    // Forgets the eye of an earlier round. removeCucumber relies on at most one of the two being
    // true.
    slice.inA = slice.inB = false;
    nameMembers();
    return true;
}

void HelloWorld::tapLotionJar2() {
    stopBlinking();
    playEffect("Play Button.mp3");
    img_Applicator2->setPosition(img_LotionJar1->getPositionX() + 130, 150 * scaleY());
    img_Applicator2->runAction(JumpBy::create(0.25f, Vec2(0, 0), 10, 2));
}

void HelloWorld::pickUpApplicator2() {
    commonPickUp();
    img_MaskLayer->setOpacity(255);
    // Washing on page 2 sets this, so the new mask starts from an unerased face; otherwise the old
    // strokes would show it at once.
    if (flag_RedrawFace2) {
        flag_RedrawFace2 = false;
        drawFace(false);
    }
    flag_MaskLoaded = true;
    img_Applicator2->setTexture("Lotion-Character-Aplayr_02.png");
    img_Applicator2->setPosition(touch_Location + Vec2(40, 40));
    // As on page 1: a first short move must not mark checkpoints where the brush was left.
    img_Brush->setPosition(touch_Location);
    flag_HoldApplicator2 = true;
    img_Applicator2->setLocalZOrder(22);
    flag_Painting = true;
}

void HelloWorld::pickUpShower2() {
    commonPickUp();
    flag_ShowerOn = true;
    flag_HoldShower2 = true;
    img_Shower2->setScale(0);
    img_Shower2->setPosition(touch_Location);
    playEffect("shower.mp3", true);
    makeHose(touch_Location);
    // Replaces the position given above: the hidden shower is held 20 left of the finger and 100
    // above it, the same offset the drag uses.
    img_Shower2->setPosition(touch_Location + Vec2(-20, 100));
    flag_Painting = false;
}

// Drags ------------------------------------------------------------------------------------------

void HelloWorld::dragCucumber(int n, Vec2 at) {
    Slice slice = cucumber(n);
    closeEyesAbove(at.y);
    // Needs the large slice that liftCucumber made, so a drag must follow a successful lift.
    slice.big->setLocalZOrder(100);
    slice.small->setLocalZOrder(50);
    slice.big->setPosition(at);
    // One eye per slice: target B is tried only when target A did not take it.
    if (!layCucumberOn(n, true))
        layCucumberOn(n, false);
}

bool HelloWorld::layCucumberOn(int n, bool targetA) {
    Slice slice = cucumber(n);
    // The two slots are shared by both slices: an eye taken by one refuses the other until the
    // first is removed.
    bool& free = targetA ? flag_EyeSlotAFree : flag_EyeSlotBFree;
    const SpaLayout::EyeTarget& target = targetA ? SpaLayout::kEyeTargetA : SpaLayout::kEyeTargetB;
    Rect box = designRect(target.corner.x, target.corner.y, SpaLayout::kEyeTargetSize,
                          SpaLayout::kEyeTargetSize);
    // An overlap is enough; the slice need not be centred, as it snaps to the target's rest
    // position.
    if (!free || !slice.big->boundingBox().intersectsRect(box))
        return false;
    showButtonsNextFrame();
    // Blocks a new lift of the slice until removeCucumber or a release off the eye makes it
    // available again.
    slice.available = false;
    img_EyesClosed->setOpacity(255);
    slice.big->setPosition(design(target.rest.x, target.rest.y));
    slice.hold = false;
    slice.onEye = true;
    // The slot is closed here, and inA or inB records which one it was, so the removal can free
    // the same one.
    free = false;
    playEffect("Cucumber pik.mp3");
    (targetA ? slice.inA : slice.inB) = true;
    return true;
}

void HelloWorld::completeMask2() {
    flag_Mask2Complete = true;
    FlagMaskWash = true;
    flag_MaskJustDone = true;
    // Tells endWashInPage2Drag that a complete mask, not a few strokes, is being washed.
    FlagMaskWash2 = true;
    flag_VoiceEyeMask = true;
    addBurst("showerOver.plist", "ps_ShowerOver", design(427, 723), 100);
    playEffect("Partical.mp3");
}

void HelloWorld::placeApplicator2(Vec2 at) {
    img_Applicator2->setLocalZOrder(51);
    img_Applicator2->setPosition(at.x + 70 * scaleX(), at.y + 100 * scaleY());
    // A slice lies at z 100, above the applicator's normal 51. With one on target A the applicator
    // goes to 100 + 20 = 120 and passes over it.
    if (flag_Cucumber1InA && img_BigCucumber1)
        img_Applicator2->setLocalZOrder(img_BigCucumber1->getLocalZOrder() + 20);
    if (flag_Cucumber2InA && img_BigCucumber2)
        img_Applicator2->setLocalZOrder(img_BigCucumber2->getLocalZOrder() + 20);
}

void HelloWorld::dragShower2(Vec2 at) {
    if (at.y >= 800 * scaleY())
        return;
    closeEyesAbove(at.y);
    img_ShowerSensor->setPosition(at.x * scaleX() - 100, at.y * scaleY() + 150);
    img_Pipe->setLocalZOrder(100);
    img_Pipe->setPosition(at.x * scaleX() + 10, at.y * scaleY() - 500);
    img_Shower2->setLocalZOrder(50);
    img_Shower2->setPosition(at + Vec2(-20, 100));

    // The slices react to the hose's own box, while the mask reacts to the sensor. This comes
    // before the mask test, so slices can be rinsed off with no mask painted.
    Rect hose = img_Pipe->boundingBox();
    if (flag_Cucumber2OnEye && img_BigCucumber2 &&
        hose.intersectsRect(img_BigCucumber2->boundingBox()))
        scheduleOnce(
            "cucu_2Remove", [this](float dt) { cucu_2Remove(dt); }, 0);
    if (flag_Cucumber1OnEye && img_BigCucumber1 &&
        hose.intersectsRect(img_BigCucumber1->boundingBox()))
        scheduleOnce(
            "cucu_1Remove", [this](float dt) { cucu_1Remove(dt); }, 0);

    if (!(flag_Mask2Painted && flag_ShowerOn && flag_MaskLoaded))
        return;
    if (img_ShowerSensor->boundingBox().intersectsRect(img_MaskLayer->boundingBox())) {
        // Both pages paint on the same face texture, so either applicator has to refill it after
        // this wash.
        flag_RedrawFace2 = flag_RedrawFace1 = true;
        schedule(
            "removeMask", [this](float dt) { removeMask(dt); }, 0.2f);
        // Same counter and stages as on page 1: opacity 150 at 15, 100 at 30, 50 at 60, and the
        // end at 90.
        ++wash_Counter;
        washStep(WashEnd::Page2Drag);
    } else {
        unschedule("removeMask");
    }
}

void HelloWorld::endWashInPage2Drag() {
    img_MaskLayer->setOpacity(0);
    if (FlagMaskWash2)
        FlagForSHowerAfterMask2 = true;
    flag_Mask2Painted = flag_MaskLoaded = flag_ShowerOn = false;
    wash_Counter = 0;
    addBurst("showerOver.plist", "ps_ShowerOver", design(427, 723), 100);
    if (flag_HoldShower2) {
        // Cleared before the shower goes home, so later moves of this touch don't drag it back.
        // The sound follows the release because that stops all effects.
        flag_HoldShower2 = false;
        releaseShower2();
        playEffect("Partical.mp3");
    }
}

// Taking the slices off --------------------------------------------------------------------------

void HelloWorld::cucu_1Remove(float) {
    removeCucumber(1);
}

void HelloWorld::cucu_2Remove(float) {
    removeCucumber(2);
}

void HelloWorld::removeCucumber(int n) {
    Slice slice = cucumber(n);
    slice.removed = true;
    slice.available = true;
    flag_VoiceShowerPlease = true;
    if (n == 2)
        slice.drag = false;
    // The rest is for a slice lying on an eye. A repeated call finds onEye false and starts no
    // second animation.
    if (!slice.onEye)
        return;
    playEffect("Cucumber pik out.mp3");
    Vec2 plate = toolAt(slice.plateX, 179, 150);
    // The large slice glides to the plate, vanishes, and is then parked below the screen at y =
    // -200.
    if (slice.big)
        slice.big->runAction(Sequence::create({
            MoveTo::create(0.5f, plate),
            ScaleInstant::create(0, 0),
            Place::create(design(slice.plateX, -200)),
        }));
    // Travels unseen at scale 0 for the same 0.5 s and appears just as the large slice vanishes,
    // so the two look like one.
    slice.small->runAction(Sequence::create({
        MoveTo::create(0.5f, plate),
        ScaleInstant::create(averageScale(), averageScale()),
    }));
    slice.onEye = false;
    // Frees the eye this slice held. The order of the tests doesn't matter, since dragCucumber
    // tries target B only when A refused.
    if (slice.inB) {
        flag_EyeSlotBFree = true;
        slice.inB = false;
    } else if (slice.inA) {
        flag_EyeSlotAFree = true;
        slice.inA = false;
    }
    slice.drag = false;
}

// Releases -------------------------------------------------------------------------------------

void HelloWorld::releaseApplicator2() {
    showButtonsNextFrame();
    unschedule("img_dotimgSoundEffect");
    img_Applicator2->setLocalZOrder(1);
    // The flag is raised when the mask is completed, so the line is spoken once, at the first
    // release after that.
    if (flag_VoiceEyeMask) {
        flag_VoiceEyeMask = false;
        playEffect("aha the eye mask.mp3");
    }
    img_Applicator2->setTexture("Lotion-Aplayr_02.png");
    img_Applicator2->runAction(
        MoveTo::create(0.25f, Vec2(img_LotionJar1->getPositionX() + 130, 150 * scaleY() + 150)));
    lockTouchFor(0.25f);
}

void HelloWorld::releaseShower2() {
    showButtonsNextFrame();
    stopAllEffects();
    unschedule("removeMask");
    withdrawHose();
    // Move first, scale second: the shower stays hidden until it is back at the place saved by
    // addPage2Tools.
    img_Shower2->runAction(Sequence::create({
        MoveTo::create(0.2f, home_Shower2),
        ScaleInstant::create(averageScale(), averageScale()),
    }));
    lockTouchFor(0.2f);
}

void HelloWorld::releaseLiftedCucumber(int n) {
    Slice slice = cucumber(n);
    showButtonsNextFrame();
    // A slice dropped off the eyes can be lifted again at once; one on an eye stays locked until
    // it is rinsed off.
    if (!slice.onEye)
        slice.available = true;
    stopAllEffects();
    // Asks for the shower once both eyes are covered, and not again until a slice has been
    // removed.
    if (flag_VoiceShowerPlease && !flag_EyeSlotAFree && !flag_EyeSlotBFree) {
        flag_VoiceShowerPlease = false;
        playEffect("shower plz.mp3");
    }
    // A laid slice stays where it is; going on would send it back to the plate.
    if (slice.onEye) {
        img_EyesClosed->setOpacity(255);
        return;
    }
    // Dropped off the eyes: the large slice disappears at once and moves below the screen, while
    // the small one shows immediately and returns to its own side of the tray, x 421 or 356.
    if (slice.big) {
        slice.big->setScale(0);
        slice.big->runAction(MoveTo::create(0.25f, design(slice.plateX, -200)));
    }
    slice.small->setScale(averageScale());
    slice.small->runAction(MoveTo::create(0.25f, toolAt(slice.plateX, 179, 150)));
    slice.drag = false;
    slice.hold = false;
}
