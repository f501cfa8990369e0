// The two masks' painting and washing, shared by pages 1 and 2: the brush erases the face
// texture, which shows the mask under it, until the checkpoints are covered; the shower's wash
// steps fade the mask out, through the drag or through the 0.2 s timer.

#include "spa/HelloWorld.h"

#include "spa/BrushPath.h"
#include "spa/SpaLayout.h"

#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// A finger move shorter than this paints nothing.
constexpr float kShortestStroke = 15;

} // namespace

// Painting ----------------------------------------------------------------------------------

void HelloWorld::paintMask(const MaskStyle& style, Vec2 at, Vec2 previous) {
    closeEyesAbove(at.y);
    wash_Counter = 0;
    if (flag_Painting) {
        drawBrushStroke(style, at, previous);
        testBrushSound();
        // The second mask hides the pimples it paints over at once.
        if (style.page == 2)
            hidePimplesUnderBrush();
        bool covered = true;
        for (bool spot : *style.spots)
            covered = covered && spot;
        // Once per cycle: the wash clears the latch.
        if (covered && !*style.complete) {
            if (style.page == 1)
                completeMask1();
            else
                completeMask2();
        }
    }
    if (style.page == 1)
        placeApplicator1(at);
    else
        placeApplicator2(at);
}

// Draws the brush into the face texture once per point of the move, from the finger's place
// back to where it was, which erases the face there and shows the mask under it. The points that
// cannot reach the face or a checkpoint are skipped, so a finger reported far outside the screen
// costs no more than one across the face; the brush still ends where the whole stroke ends.
void HelloWorld::drawBrushStroke(const MaskStyle& style, Vec2 at, Vec2 previous) {
    rt_Face->begin();
    float d = std::hypot(at.x - previous.x, at.y - previous.y);
    if (d > kShortestStroke) {
        img_Applicator1->stopAllActions();
        img_Brush->stopAllActions();
        img_BrushDot->stopAllActions();
        BrushPath path(Vec2(at.x + 100, at.y - style.brushDrop * scaleY()), previous - at, d);
        if (path.stampCount() >= 1) {
            BrushPath::Range reach = path.stampsWithin(brushReach());
            for (long k = 0; k < reach.count; ++k)
                stampBrush(style, path.stamp(reach.first + double(k)));
            placeBrush(path.lastStamp());
            // One turn for the whole stroke: the brush spins the same however long it was.
            img_Brush->runAction(RepeatForever::create(RotateTo::create(1, 36010)));
            *style.painted = true;
        }
    }
    rt_Face->end();
}

void HelloWorld::placeBrush(Vec2 at) {
    img_BrushDot->setPosition(at);
    img_Brush->setPosition(at);
}

// The paint and the checkpoints it counts are one and the same: each point the brush is drawn
// at marks the checkpoints its box meets, and the second mask covers the pimples there.
void HelloWorld::stampBrush(const MaskStyle& style, Vec2 at) {
    placeBrush(at);
    rt_Face->drawNode(*img_Brush);
    markCheckpoints(style);
    if (style.page == 2)
        hidePimplesUnderBrush();
}

// Where the brush's centre must be for its box to meet the face texture (whose pixels are the
// layer's points from the origin) or a checkpoint; a little wider, for the box's own rounding.
Rect HelloWorld::brushReach() const {
    Size face = rt_Face->getTexture() ? rt_Face->getTexture()->size() : Size();
    float minX = 0, minY = 0, maxX = face.width, maxY = face.height;
    for (Vec2 corner : SpaLayout::kCheckpoints) {
        Rect spot =
            designRect(corner.x, corner.y, SpaLayout::kCheckpointSize, SpaLayout::kCheckpointSize);
        minX = std::min(minX, spot.minX());
        minY = std::min(minY, spot.minY());
        maxX = std::max(maxX, spot.maxX());
        maxY = std::max(maxY, spot.maxY());
    }
    const float margin = 2;
    Rect box = img_Brush->boundingBox();
    Vec2 centre = img_Brush->getPosition();
    float left = centre.x - box.minX(), right = box.maxX() - centre.x;
    float below = centre.y - box.minY(), above = box.maxY() - centre.y;
    return Rect(minX - right - margin, minY - above - margin,
                maxX - minX + left + right + 2 * margin, maxY - minY + below + above + 2 * margin);
}

void HelloWorld::testBrushSound() {
    if (img_Brush->boundingBox().intersectsRect(img_MaskLayer->boundingBox())) {
        schedule(
            "img_dotimgSoundEffect", [this](float dt) { img_dotimgSoundEffect(dt); }, 0.3f);
    } else {
        stopAllEffects();
        unschedule("img_dotimgSoundEffect");
    }
}

void HelloWorld::img_dotimgSoundEffect(float) {
    playEffect("brus.mp3");
}

void HelloWorld::hidePimplesUnderBrush() {
    Rect brush = img_Brush->boundingBox();
    for (int i = 0; i < kPimples; ++i) {
        Vec2 face = SpaLayout::kPimples[i].face;
        if (pimplePresent(i) && brush.containsPoint(design(face.x, face.y)))
            img_Pimple[i]->setOpacity(0);
    }
}

void HelloWorld::markCheckpoints(const MaskStyle& style) {
    Rect brush = img_Brush->boundingBox();
    for (int k = 0; k < kCheckpoints; ++k) {
        Vec2 corner = SpaLayout::kCheckpoints[k];
        float size = k == kCheckpoints - 1 ? style.lastCheckpointSize : SpaLayout::kCheckpointSize;
        if (brush.intersectsRect(designRect(corner.x, corner.y, size, size)))
            (*style.spots)[k] = true;
    }
}

// Wash --------------------------------------------------------------------------------------

// The same numbers for the drags of both pages and for the timer; only the end differs.
void HelloWorld::washStep(WashEnd end) {
    switch (wash_Counter) {
    case 15:
        img_MaskLayer->setOpacity(150);
        restorePimples();
        break;
    case 30:
        img_MaskLayer->setOpacity(100);
        break;
    case 60:
        img_MaskLayer->setOpacity(50);
        break;
    case 90:
        if (end == WashEnd::Page1Drag)
            endWashInPage1Drag();
        else if (end == WashEnd::Page2Drag)
            endWashInPage2Drag();
        else
            endWashByTimer();
        break;
    default:
        break;
    }
}

// The timer's wash takes the mask off but finishes nothing: page 1 wants a wash in a drag.
void HelloWorld::endWashByTimer() {
    img_MaskLayer->setOpacity(0);
    if (Which_Page == 1)
        flag_Mask1Painted = false;
    flag_MaskLoaded = flag_ShowerOn = false;
    wash_Counter = 0;
    addBurst("showerOver.plist", "ps_ShowerOver", design(427, 723), 100);
    playEffect("Partical.mp3");
    // On page 2 the mask stays painted, so the timer would go on washing (and fading the mask
    // in again) while the shower is held.
    if (Which_Page == 2)
        unschedule("removeMask");
}

void HelloWorld::removeMask(float) {
    if (Which_Page == 1 && flag_Mask1Painted) {
        flag_RedrawFace1 = true;
        ++wash_Counter;
        washStep(WashEnd::Timer);
    } else if (Which_Page == 2 && flag_Mask2Painted) {
        flag_RedrawFace2 = true;
        ++wash_Counter;
        washStep(WashEnd::Timer);
    }
}
