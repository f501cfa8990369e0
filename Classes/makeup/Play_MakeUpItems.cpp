// Putting an item on the princess and taking it off: a thumbnail press compares with the
// category's appearance global (whoever wrote it), wears or removes, bursts and asks for praise.

#include "makeup/Play_MakeUp.h"

#include "launch/LevelPictures.h"
#include "launch/SharedState.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void Play_MakeUp::pressThumbnail(MenuItem* item) {
    const int request = item->getTag() / 100;
    const int n = item->getTag() - request * 100;
    const Category* category = categoryByRequest(request);
    if (!category || n < 1 || n > category->itemCount)
        return;

    // The worn item pressed again comes off, with no burst and no praise.
    if (*category->global == n) {
        takeOff(*category);
        *category->global = 0;
        return;
    }
    wear(*category, n);
    *category->global = n;
    // The dress-up shows her in it: its picture of the item is decoded before the next button.
    LevelPictures::decodeAheadLevelAfter(LevelId::MakeUp);
    item->runAction(buttonBounce());
    burst(*category, n);
    if (category->panel == 1)
        playEffect("Partical.mp3");
    Step praise = category->praise;
    scheduleOnce(
        category->praiseKey, [this, praise](float dt) { (this->*praise)(dt); }, 0);
}

// Shows item n through the texture cache: the sprites stay, only their pictures change.
void Play_MakeUp::wear(const Category& category, int n) {
    const std::string picture = numbered(category.picture, n);
    for (SpriteMember member : {category.worn, category.twin}) {
        if (!member)
            continue;
        Sprite* sprite = this->*member;
        sprite->setVisible(true);
        sprite->setTexture(picture);
    }
    if (category.standIn)
        (this->*category.standIn)->setVisible(false);
}

void Play_MakeUp::takeOff(const Category& category) {
    for (SpriteMember member : {category.worn, category.twin}) {
        if (!member)
            continue;
        Sprite* sprite = this->*member;
        // The hair and the pupils go back to their default pictures; the rest disappears.
        if (category.resetImage)
            sprite->setTexture(category.resetImage);
        else
            sprite->setVisible(false);
    }
    if (category.standIn)
        (this->*category.standIn)->setVisible(true);
}

// The sparkle where the item went on. The bursts are left to run out and then go by themselves,
// so a child changing items all afternoon does not fill the scene with finished ones.
void Play_MakeUp::burst(const Category& category, int n) {
    const std::vector<Vec2>& points =
        n == 1 && !category.firstItemBursts.empty() ? category.firstItemBursts : category.bursts;
    for (Vec2 at : points) {
        auto system = ParticleSystem::create(category.particle);
        if (!system)
            continue;
        system->setName(std::string("ps_") + category.name);
        system->setAutoRemoveOnFinish(true);
        system->setPosition(design(at));
        if (category.burstAtBaseScale)
            system->setScale(baseScale());
        addChild(system, category.burstZ);
    }
}
