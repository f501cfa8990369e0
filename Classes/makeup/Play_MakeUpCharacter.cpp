// The princess as the build puts her together, dressed from the appearance globals, and the
// buttons around her: home, next, the strip's page arrows and the column's arrows.

#include "makeup/Play_MakeUp.h"

#include "launch/DesignSpace.h"
#include "launch/SharedState.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr float kRawAway = 20000; // a raw position far outside the screen
// In design units, so it goes through design() and grows with the window, unlike kRawAway.
constexpr float kDesignAway = 2000;

} // namespace

// The pattern must hold exactly one %d and no other conversion. "Lips_ (%d).png" with 1 gives
// "Lips_ (1).png"; a result beyond 255 characters is cut off.
std::string Play_MakeUp::numbered(const char* pattern, int n) {
    char name[256];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Places a picture at a design point with the window's scales. The layer takes the shared pointer
// as its child, and the returned raw pointer is for the members, which own nothing; it is valid as
// long as the sprite stays a child.
Sprite* Play_MakeUp::addSprite(const char* picture, int z, Vec2 at, bool shown) {
    auto sprite = Sprite::create(picture);
    Sprite* raw = sprite.get();
    raw->setPosition(design(at));
    setStandardScale(raw);
    raw->setVisible(shown);
    addChild(sprite, z);
    return raw;
}

void Play_MakeUp::addCharacter() {
    img_Background = addSprite("BackgroundMakeup.png", 1, Vec2(384, 512));
    // Replaces the height scale addSprite() has just set, so it must follow that call. A ratio of
    // 1.0 becomes 1.5.
    img_Background->setScaleY(win_Size.height / kDesignSize.height + 0.5f);
    img_Character = addSprite("Character_01.png", 1, Vec2(373, 440));
    img_EyeWhite = addSprite("Eye-wight-Posan.png", 2, Vec2(375, 537));
    img_EyeColorLeft = addSprite("D-Folt.png", 2, Vec2(273, 595));
    img_EyeColorRight = addSprite("D-Folt.png", 2, Vec2(468, 595));
    // The rest positions are read back after placing, so they are in window units, and before
    // anything can move the pupils.
    rest_EyeColorLeft = img_EyeColorLeft->getPosition();
    rest_EyeColorRight = img_EyeColorRight->getPosition();
    img_CharacterTop = addSprite("character new.png", 2, Vec2(373, 440));
    img_Hair = addSprite("Hair_ (10).png", 10, Vec2(386, 470));
    img_SpaDress = addSprite("Spa-Dress.png", 2, Vec2(384, 127));
    img_LipsWhite = addSprite("Lips-wight.png", 2, Vec2(367, 534));
    img_LipsDefault = addSprite("Lips_D-Folt.png", 2, Vec2(375, 537));
    // Sprites passed false exist from the start but stay hidden, with one item's picture as a
    // filler; the default lips, eyeliner and eyelashes show meanwhile.
    img_Lips = addSprite("Lips_ (1).png", 2, Vec2(368, 435), false);
    img_EyeBrow = addSprite("Eyebrows_D-folt_00.png", 2, Vec2(369, 536));
    img_EyeShadow = addSprite("Eye Shadow_ (1).png", 3, Vec2(370, 612), false);
    img_EyeLinerDefault = addSprite("Eyeliner_D-Fplt.png", 3, Vec2(375, 536));
    img_EyeLiner = addSprite("Makeup_Eyeliner_ (1).png", 3, Vec2(370, 600), false);
    img_EyeLashDefault = addSprite("Eyelash_D-Folt.png", 4, Vec2(375, 538));
    img_EyeLash = addSprite("Makeup_Eyelash_ (1).png", 4, Vec2(367, 603), false);
    img_Earring = addSprite("Earring_ (1).png", 10, Vec2(372, 441), false);
    // Blush and necklace are stretched only in height.
    img_Blush = addSprite("Blush_ (6).png", 2, Vec2(371, 469), false);
    img_Blush->setScaleX(1);
    img_Necklace = addSprite("Necklace_ (1).png", 2, Vec2(357, 165), false);
    img_Necklace->setScaleX(1);
    // Has to come last: wear() works on sprites named by member pointers in the category table,
    // and these are null until created above.
    dressFromGlobals();
}

// What was chosen before, here or in the dress-up, is worn again.
void Play_MakeUp::dressFromGlobals() {
    for (int panel = 1; panel <= kCategoryCount; ++panel) {
        const Category& category = categoryByPanel(panel);
        // Zero means nothing was chosen, and the default look stays. A Hair_var of 3 puts hair
        // item 3 on again.
        if (*category.global != 0)
            wear(category, *category.global);
    }
}

// Only the position follows the window; the picture keeps its own scale. Its z of 20 lies above
// hair and earrings at 10 and below the buttons at 50.
void Play_MakeUp::addThumbPanel() {
    auto panel = Sprite::create("Thumb Panel.png");
    img_ThumbPanel = panel.get();
    img_ThumbPanel->setPosition(design(860, 627));
    addChild(panel, 20);
}

void Play_MakeUp::addHomeAndNext() {
    const float sx = win_Size.width / kDesignSize.width;
    // btnscaley is 0.85 by now, set in resetSceneState(), so a height ratio of 1.0 gives 0.85.
    const float sy = win_Size.height / kDesignSize.height * btnscaley;

    auto home = Sprite::create("Menu.png");
    img_Home = home.get();
    img_Home->setPosition(design(67, 900));
    img_Home->setScale(sx, sy);
    addChild(home, 50);

    auto next = MenuItemImage::create("Arrow_Next.png", "Arrow_Next.png",
                                      [this](MenuItem* item) { menuAction(item); });
    btn_Next = next.get();
    // menuAction() recognises the button by this tag alone.
    btn_Next->setTag(kNextTag);
    btn_Next->setPosition(design(67, 850));
    auto menu = Menu::create({next});
    menu_Next = menu.get();
    menu_Next->setPosition(0, 0);
    // The scale is set on the menu and not on the item, so it also affects the item's offset
    // within the menu and leaves the item's own scale untouched.
    menu_Next->setScale(sx, sy);
    addChild(menu, 50);
}

// Only the next-page arrow starts on screen, as the strip opens on page 1. The other three are
// parked far outside instead of being made invisible. For two of them the design point is a mere
// placeholder that the raw position then replaces.
void Play_MakeUp::addArrows() {
    img_PageNext = addSprite("Arrow_Next.png", 100, Vec2(720, 140));
    img_PagePrev = addSprite("Arrow_Back.png", 100, Vec2());
    img_PagePrev->setPosition(kRawAway, kRawAway);
    img_ArrowDown = addSprite("Arrow_down.png", 100, Vec2(kDesignAway, kDesignAway));
    img_ArrowUp = addSprite("Arrow_up.png", 100, Vec2());
    img_ArrowUp->setPosition(kRawAway, kRawAway);
}
