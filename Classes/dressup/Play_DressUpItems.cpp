// The dress-up level's thumbnails: a press puts the item on the princess with a burst and her
// praise, or takes it off again when she already wears it. The choice is kept in the shared
// appearance variables, whoever wrote them last (the makeup level writes hair, earrings and
// necklace too).

#include "dressup/Play_DressUp.h"

#include "dressup/DressUpCategory.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kThumbnailBounceStep = 0.1f;
// The second purse bursts with the necklace's sparkle.
constexpr int kPurseWithNecklaceBurst = 2;
// The last two purses neither stop nor bounce their thumbnail.
constexpr int kFirstStillPurse = 9;

} // namespace

void Play_DressUp::pressThumbnail(int number, int item, MenuItemImage* thumbnail) {
    const DressUpCategory& category = *DressUp::category(number);
    bool still = number == DressUp::kPures && item >= kFirstStillPurse;
    if (category.stopsBeforeBounce && !still)
        thumbnail->stopAllActions();

    Sprite* sprite = wornSpriteOf(number);
    sprite->setTexture(DressUp::picture(category.wornPicture, item));
    if (category.showsWhenWorn)
        sprite->setVisible(true);
    if (!still)
        bounce(thumbnail, kThumbnailBounceStep);

    if (*category.worn == item)
        takeOff(category);
    else
        wear(category, item);
}

void Play_DressUp::takeOff(const DressUpCategory& category) {
    Sprite* sprite = wornSpriteOf(category.number);
    if (category.removed) {
        sprite->setTexture(category.removed);
        sprite->setVisible(true);
    } else {
        sprite->setVisible(false);
    }
    *category.worn = 0;
}

void Play_DressUp::wear(const DressUpCategory& category, int item) {
    addBursts(category, item);
    schedulePraise(category.number);
    *category.worn = item;
}

void Play_DressUp::addBursts(const DressUpCategory& category, int item) {
    const char* file = category.burst;
    if (category.number == DressUp::kPures && item == kPurseWithNecklaceBurst)
        file = DressUp::category(DressUp::kNecklace)->burst;
    for (int i = 0; i < category.bursts; ++i) {
        auto burst = ParticleSystem::create(file);
        if (!burst)
            continue;
        burst->setName(std::string("ps_") + category.name);
        // Left to run out, it goes by itself: item after item does not fill the scene.
        burst->setAutoRemoveOnFinish(true);
        Vec2 at = design(category.burstAt[i].x, category.burstAt[i].y);
        burst->setPosition(at.x, at.y + category.burstLift);
        addChild(burst, category.burstZ);
    }
}

void Play_DressUp::schedulePraise(int category) {
    switch (category) {
    case DressUp::kBow:
        scheduleOnce(
            "SoundForEyeLenseAppreciation", [this](float dt) { SoundForEyeLenseAppreciation(dt); },
            0);
        break;
    case DressUp::kDress:
        scheduleOnce(
            "SoundForEyeLinerAppreciation", [this](float dt) { SoundForEyeLinerAppreciation(dt); },
            0);
        break;
    case DressUp::kEarring:
        scheduleOnce(
            "SoundForEaringAppreciation", [this](float dt) { SoundForEaringAppreciation(dt); }, 0);
        break;
    case DressUp::kHair:
        scheduleOnce(
            "SoundForHairAppreciation", [this](float dt) { SoundForHairAppreciation(dt); }, 0);
        break;
    case DressUp::kNecklace:
        scheduleOnce(
            "SoundForBlushAppreciation", [this](float dt) { SoundForBlushAppreciation(dt); }, 0);
        break;
    case DressUp::kPures:
        scheduleOnce(
            "SoundForLipstickAppreciation", [this](float dt) { SoundForLipstickAppreciation(dt); },
            0);
        break;
    default:
        scheduleOnce(
            "SoundForNecklaceAppreciation", [this](float dt) { SoundForNecklaceAppreciation(dt); },
            0);
        break;
    }
}
