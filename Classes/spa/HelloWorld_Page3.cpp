// Page 3 of the spa: the pimple remover, with hint markers on the pimples still there, and the
// tweezer that plucks the stray eyebrow hairs.

#include "spa/HelloWorld.h"

#include "spa/SpaLayout.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Where the remover's tip sits from the hand while it is dragged, in design units.
constexpr Vec2 kTipBesideHand(165 - 80, 30 - 10);

} // namespace

// Pick-ups -------------------------------------------------------------------------------------

void HelloWorld::pickUpPage3() {
    // The two hit tests are independent, so a touch inside both boxes picks up both tools.
    if (img_PimpleRemover->boundingBox().containsPoint(touch_Location))
        pickUpRemover();
    if (img_Tweezer->boundingBox().containsPoint(touch_Location))
        pickUpTweezer();
}

// The remover is two sprites that share one place: img_RemoverHand is shown while dragging, and
// img_PimpleRemover, scaled to 0 here, follows it unseen until releaseRemover gives it its size
// back.
void HelloWorld::pickUpRemover() {
    stopBlinking();
    hideButtonsNextFrame();
    if (sound_var) {
        // The flag is a 2 s latch. A second pick-up 1 s after the first gets only the button
        // sound, and once the pimples are done the line is no longer spoken.
        if (!FlagforpimpleCompletion && flag_VoicePimples) {
            flag_VoicePimples = false;
            scheduleOnce(
                "CAllflagForVOcalofPimples", [this](float) { flag_VoicePimples = true; }, 2.0f);
            // pickUpTweezer lowers this flag for 3 s, so a tweezer line that has just begun is not
            // cut off.
            if (flag_VoiceTweezer)
                stopAllEffects();
            playEffect("remove the pimples.mp3");
        }
        playEffect("Play Button.mp3");
    }
    flag_HoldRemover = true;
    img_RemoverHand->setScale(1.0f);
    img_PimpleRemover->setScale(0);
    img_PimpleRemover->runAction(RotateTo::create(0.1f, 150));
    img_RemoverHand->runAction(RotateTo::create(0.1f, 125));
    Vec2 held = touch_Location + Vec2(80, 40);
    img_PimpleRemover->setPosition(held);
    img_RemoverHand->setPosition(held);
    // A withdrawal left over from the last release ends in Hide, which would make the tip vanish
    // during the new hold.
    img_RemoverTip->stopAllActions();
    img_RemoverTip->setVisible(true);
    img_RemoverTip->setPosition(touch_Location.x * scaleX() + 90, touch_Location.y * scaleY() + 30);
}

void HelloWorld::pickUpTweezer() {
    stopBlinking();
    hideButtonsNextFrame();
    if (sound_var) {
        // Works as the remover's latch does, but for 3 s. The flag drops even when the hairs are
        // done and no line is spoken.
        if (flag_VoiceTweezer) {
            if (flag_VoicePimples)
                stopAllEffects();
            flag_VoiceTweezer = false;
            scheduleOnce(
                "callFLAGFORVOCALOFTWEEZER", [this](float) { flag_VoiceTweezer = true; }, 3.0f);
            if (!Flagforeyesbrow)
                playEffect("remove the unwanted hair.mp3");
        }
        playEffect("Play Button.mp3");
    }
    flag_HoldTweezer = true;
    // Three new sprites at each pick-up; those of the previous pick-up go.
    replaceNode(img_TweezerTip);
    replaceNode(img_TweezerOpen);
    replaceNode(img_TweezerFlip);
    // The dot is the tool's probe: pluckHairsUnderTip tests its box against the hairs, not the box
    // of the tweezer picture.
    img_TweezerTip = addSprite(*this, "red_dot.png", -5000, touch_Location);
    img_Tweezer->setScale(0);
    img_TweezerOpen = addSprite(*this, "testing.png", 100, touch_Location);
    img_TweezerFlip = addSprite(*this, "testing.png", 100, touch_Location);
    img_TweezerFlip->setFlippedX(true);
    showTweezerImage();
    nameMembers();
}

// The red dot's side of the window picks the tweezer image; the dot stays at x 0, so the
// unmirrored one shows.
void HelloWorld::showTweezerImage() {
    bool mirrored = img_RedDot->getPositionX() > win_Size.width / 2;
    // Both images follow the finger together. Scaling one of them to 0 is what chooses the side,
    // so neither has to be moved or hidden.
    img_TweezerFlip->setScale(mirrored ? averageScale() : 0);
    img_TweezerOpen->setScale(mirrored ? 0 : averageScale());
}

// Remover --------------------------------------------------------------------------------------

void HelloWorld::dragRemover(Vec2 at) {
    closeEyesAbove(at.y);
    // The hints start with the first drag and are refreshed every 0.2 s until the remover is
    // released or the spa completes.
    schedule(
        "showPimple", [this](float dt) { showPimple(dt); }, 0.2f);
    img_PimpleRemover->setLocalZOrder(50);
    img_RemoverTip->setVisible(true);
    img_RemoverTip->setPosition(at.x * scaleX() + 165 * scaleX(), at.y * scaleY() + 30 * scaleY());
    // With both scales 1 and the finger at (300, 400), the hand is at (380, 410) and the tip at
    // (465, 430). The difference, (85, 20), is kTipBesideHand; change these offsets together or
    // the tip will shift against the hand on its way back.
    Vec2 held(at.x + 80 * scaleX(), at.y + 10 * scaleY());
    img_PimpleRemover->setPosition(held);
    img_RemoverHand->setPosition(held);
    img_RemoverHand->setLocalZOrder(100);
    // Tested before the picking, so the last pimple completes the job on the next move.
    testPimplesDone();
    pickPimplesUnderTip();
}

// Judges by opacity, which the second mask also sets to 0 on pimples it covers, so zero alone does
// not mean that a pimple was picked.
void HelloWorld::testPimplesDone() {
    for (int i = 0; i < kPimples; ++i)
        if (img_Pimple[i]->getOpacity() != 0)
            return;
    // Every later drag gets this far too, since the opacities stay 0. The pending flag lets the
    // celebration run once.
    if (!flag_PimplesPending)
        return;
    FlagforpimpleCompletion = true;
    // The pimples and the hairs can be finished in either order; whichever comes second completes
    // the page.
    if (Flagforeyesbrow)
        flagforPageThreeSpa = true;
    flag_PimplesLeft = flag_PimplesPending = false;
    if (sound_var) {
        playEffect("pimple pik.mp3");
        stopAllEffects();
        playEffect("looking beautiful.mp3");
    }
    addBurst("facial.plist", "ps_Facial", design(366, 522), 100);
    playEffect("Partical.mp3");
}

void HelloWorld::pickPimplesUnderTip() {
    Rect tip = img_RemoverTip->boundingBox();
    for (int i = 0; i < kPimples; ++i) {
        Vec2 face = SpaLayout::kPimples[i].face;
        if (!pimplePresent(i) || !tip.containsPoint(design(face.x, face.y)))
            continue;
        // The jab ends at the angles pickUpRemover set, 125 for the hand and 150 for the remover.
        // They are absolute, so repeated picks do not add up to a drift.
        img_RemoverHand->runAction(
            Sequence::create({RotateTo::create(0.25f, 165), RotateTo::create(0.25f, 125)}));
        img_PimpleRemover->runAction(
            Sequence::create({RotateTo::create(0.25f, 165), RotateTo::create(0.25f, 150)}));
        playEffect("pimple pik.mp3");
        img_Pimple[i]->setOpacity(0);
        flag_PimpleGone[i] = true;
        // The member keeps only the newest burst, so the previous one is let go before its pointer
        // is overwritten. Several pimples can be picked in one move.
        letBurstGo(ps_PimplePop);
        ps_PimplePop = addBurst("newpip.plist", "ps_PimplePop", img_Hint[i]->getPosition(), 50,
                                BurstKept::ByMember);
        nameMembers();
    }
}

void HelloWorld::showPimple(float) {
    for (int i = 0; i < kPimples; ++i) {
        if (pimplePresent(i)) {
            Vec2 hint = SpaLayout::kPimples[i].hint;
            img_Hint[i]->setVisible(true);
            img_Hint[i]->setPosition(design(hint.x, hint.y));
            img_Hint[i]->setOpacity(255);
        } else {
            // A picked pimple loses its hint at the next tick, not at the moment of picking.
            img_Hint[i]->setOpacity(0);
        }
    }
}

void HelloWorld::hideShownHints() {
    // Relies on showPimple setting exactly 255; a hint at any other opacity is left as it is.
    for (Sprite* hint : img_Hint)
        if (hint->getOpacity() == 255) {
            hint->setVisible(false);
            hint->setOpacity(0);
        }
}

// Tweezer --------------------------------------------------------------------------------------

void HelloWorld::dragTweezer(Vec2 at) {
    closeEyesAbove(at.y);
    float y = at.y - 100 * scaleY();
    img_TweezerOpen->setPosition(at.x + 100, y);
    img_TweezerFlip->setPosition(at.x - 120, y);
    img_TweezerOpen->setLocalZOrder(100);
    img_TweezerFlip->setLocalZOrder(100);
    showTweezerImage();
    // The tip has one offset for both images. With scales of 1 and the finger at (300, 500), the
    // open tweezer is at (400, 400) and the tip at (500, 420).
    img_TweezerTip->setPosition(at.x + 200 * scaleX(), at.y - 80 * scaleY());
    // As with the remover, the test comes before the plucking, so the last hair completes the job
    // on the next move.
    testHairsDone();
    pluckHairsUnderTip();
}

void HelloWorld::testHairsDone() {
    for (Sprite* hair : img_BrowHair)
        if (hair->isVisible())
            return;
    // Tells enterPage3 to stop asking for the hairs. It is set on each pass, while the latch below
    // guards what may happen only once.
    flag_HairsLeft = false;
    if (!flag_HairsPending)
        return;
    Flagforeyesbrow = true;
    if (FlagforpimpleCompletion)
        flagforPageThreeSpa = true;
    flag_HairsPending = false;
    addBurst("facial.plist", "ps_Facial", design(366, 522), 100);
    if (sound_var) {
        playEffect("Partical.mp3");
        stopAllEffects();
        playEffect("Partical.mp3");
        playEffect("looking beautiful.mp3");
    }
}

void HelloWorld::pluckHairsUnderTip() {
    Rect tip = img_TweezerTip->boundingBox();
    for (int group : SpaLayout::kPluckOrder)
        for (int n = 0; n < 7; ++n) {
            // Each group has seven hairs in a row: group 2, n 3 is hair 17.
            Sprite* hair = img_BrowHair[group * 7 + n];
            // Plucked hairs are invisible and are skipped, so none is plucked twice, though one
            // move may take several.
            if (!hair->isVisible() || !hair->boundingBox().intersectsRect(tip))
                continue;
            addBurst("eyebrowcut.plist", "ps_EyebrowCut", hair->getPosition() - Vec2(0, 10), 100);
            // A timer already running keeps its remaining runs.
            schedule(
                "changeoftwesor", [this](float dt) { changeoftwesor(dt); }, 0.1f, 3);
            hair->setVisible(false);
            playEffect("Scissor.mp3");
        }
}

// Four runs snap the tweezer closed and open twice.
void HelloWorld::changeoftwesor(float) {
    // One run plus three repeats makes an even number of flips, so both flags end as they began.
    flag_TweezerPhase2 = !flag_TweezerPhase2;
    img_TweezerOpen->setTexture(flag_TweezerPhase2 ? "testing.png" : "testing1.png");
    flag_TweezerPhase1 = !flag_TweezerPhase1;
    img_TweezerFlip->setTexture(flag_TweezerPhase1 ? "testing.png" : "testing1.png");
}

// Releases -------------------------------------------------------------------------------------

void HelloWorld::releaseRemover() {
    showButtonsNextFrame();
    unschedule("showPimple");
    hideShownHints();
    img_PimpleRemover->setLocalZOrder(1);
    Vec2 rest = toolAt(150, 150, 130);
    // The hand flies home and shrinks to 0 just as the resting remover, moving along with it,
    // regains its size. The rotations are separate actions so that they run during the flight.
    img_RemoverHand->runAction(
        Sequence::create({MoveTo::create(0.25f, rest), ScaleInstant::create(0, 0)}));
    img_RemoverHand->runAction(RotateTo::create(0.25f, 0));
    img_PimpleRemover->runAction(Sequence::create(
        {MoveTo::create(0.25f, rest), ScaleInstant::create(averageScale(), averageScale())}));
    img_PimpleRemover->runAction(RotateTo::create(0.25f, 0));
    withdrawRemoverTip(rest);
    // As long as the flight.
    lockTouchFor(0.25f);
}

// The pink tip is part of the remover in the hand: it flies back with the hand and goes with
// it, rather than staying behind on the face.
void HelloWorld::withdrawRemoverTip(Vec2 handGoesTo) {
    Vec2 besideHand(handGoesTo.x + kTipBesideHand.x * scaleX(),
                    handGoesTo.y + kTipBesideHand.y * scaleY());
    img_RemoverTip->stopAllActions();
    img_RemoverTip->runAction(
        Sequence::create({MoveTo::create(0.25f, besideHand), Hide::create()}));
}

void HelloWorld::releaseTweezer() {
    showButtonsNextFrame();
    // Lets enterPage3 speak the hair reminder again, which lowers this flag.
    flag_VoiceHair = true;
    for (Sprite* tweezer : {img_TweezerOpen, img_TweezerFlip}) {
        tweezer->setTexture("testing.png");
        tweezer->runAction(Sequence::create({
            MoveTo::create(0.5f, design(550, 150)),
            ScaleInstant::create(0, 0),
            Place::create(design(550, -1500)),
        }));
    }
    // Waits out the 0.5 s flight, so the resting tweezer appears as the held one vanishes.
    img_Tweezer->runAction(Sequence::create(
        {DelayTime::create(0.5f), ScaleInstant::create(averageScale(), averageScale())}));
    // Covers the 0.5 s flight and the swap, with 0.2 s to spare.
    lockTouchFor(0.7f);
}
