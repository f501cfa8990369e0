// The dress-up level's build: the background, the princess with the makeup carried over and
// the outfit held in the appearance variables, the category buttons sliding in, the home button,
// the thumbnail panel with every thumbnail parked, the page arrows and the timers.

#include "dressup/Play_DressUp.h"

#include "dressup/DressUpCategory.h"
#include "launch/DesignSpace.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Passed to the menus as is, not scaled through design(), so the gap between buttons does not grow
// with the window.
constexpr float kButtonPadding = 5;
// In seconds. The slowest entrance animation ends after 2.5: 0.5 + 1 + 1 for the upper and lower
// menus, 0.7 + 0.8 + 1 for the hair button. Lengthening those animations means raising this too.
constexpr float kClickOnDelay = 3.0f;
// Seconds between two calls of method_zoominout, which init schedules as a repeating timer.
constexpr float kCompletionInterval = 1.0f;

// Hair thumbnails show only the part of their picture with the hairstyle: the top of the crop
// and its height, in the picture's pixels from its top edge, for items 1-9.
struct HairCrop {
    float y, height;
};
// Indexed by item - 1. Item 2, {15, 120}, keeps the rows from 15 to 135 of its picture; the width
// is never cut.
constexpr HairCrop kHairCrops[9] = {{10, 80},  {15, 120}, {10, 130}, {10, 130}, {20, 100},
                                    {10, 105}, {10, 105}, {10, 95},  {10, 95}};

Engine& theEngine() {
    return Engine::current();
}

// Shows a sprite when its appearance variable holds an item, with that item's picture.
void showChosen(Sprite* sprite, int chosen, const char* pattern) {
    // Zero means nothing chosen. The sprite then keeps whatever picture it was created with, but
    // hidden, so that picture is never seen.
    sprite->setVisible(chosen != 0);
    if (chosen != 0)
        sprite->setTexture(DressUp::picture(pattern, chosen));
}

// Gives a sprite that always shows the chosen item's picture when one is chosen.
void pictureChosen(Sprite* sprite, int chosen, const char* pattern) {
    // With zero the sprite stays visible in the picture addCharacter gave it, such as "Dress_
    // (10).png" for the dress; 4 turns that into "Dress_ (4).png".
    if (chosen != 0)
        sprite->setTexture(DressUp::picture(pattern, chosen));
}

} // namespace

// The scene is returned even when create() gives null; it is then simply empty, so callers get a
// scene either way.
std::shared_ptr<Scene> Play_DressUp::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

// Building takes two steps because init can report failure and a constructor cannot; on failure
// the half-built layer is released when the local pointer goes.
std::shared_ptr<Play_DressUp> Play_DressUp::create() {
    auto layer = std::make_shared<Play_DressUp>();
    if (!layer->init())
        return nullptr;
    return layer;
}

// The order matters: the window size is read before any builder runs, and effects are stopped
// before the opening line is played. The background, the princess, the category menus and the
// panel all share z 1, so only the order in which they are added decides which is in front.
bool Play_DressUp::init() {
    // The layer itself is set up by its constructor, which cannot fail.
    btnscaley = 0.85f;

    // Has to stay ahead of the playEffect call below, or it would cut off the princess's opening
    // line.
    theEngine().audio().stopAllEffects();
    open_Category = 0;
    selected_Category = 0;
    // The members start out false, so these two loops are what set every gate to true. There are
    // seven prompt gates but six praise gates, as hair has no entry among the latter.
    for (bool& gate : prompt_Gates)
        gate = true;
    for (bool& gate : praise_Gates)
        gate = true;

    // design() and baseScale() both read win_Size, so nothing may be placed or scaled before this
    // line.
    win_Size = theEngine().director().getWinSize();
    demoClass::NUVPromotion_HideMoreButton();

    addBackground();
    addCharacter();
    addCategoryButtons();
    addHomeButton();

    // The home button, the arrows and the pupils wait for the buttons to arrive; the category
    // buttons themselves work at once.
    setTouchEnabled(false);
    scheduleOnce(
        "MakeClickon", [this](float dt) { MakeClickon(dt); }, kClickOnDelay);

    addThumbnailPanel();
    playEffect("i want to look defferent.mp3");
    scheduleIdleExpression();
    addThumbnails();
    addArrows();

    // Squeezed towards the top edge, so the banner below leaves her head in place.
    setAnchorPoint(Vec2(0.5f, 1.0f));
    setScaleY(ScaleingRatio);

    setKeypadEnabled(true);
    demoClass::NUVPromotion_ShowHomeScreenPopup(false);
    // Unlike MakeClickon above, which runs once, this one repeats every second.
    schedule(
        "method_zoominout", [this](float dt) { method_zoominout(dt); }, kCompletionInterval);
    // Comes after all the builders, when the node members point at real nodes.
    nameMembers();
    return true;
}

// Pairs each member with its own name, in the order the header declares them. Single nodes go
// through node, thumbnail arrays through nodes, and numbers, flags, sizes and points through
// value. A member added to the class needs its line here as well.
void Play_DressUp::listMembers(MemberTable& table) {
    table.value("done_Flags", done_Flags);
    table.value("panel_Page", panel_Page);
    table.value("panel_Category", panel_Category);
    table.node("img_ArrowDown", img_ArrowDown);
    table.node("img_ArrowUp", img_ArrowUp);
    table.node("img_Background", img_Background);
    table.node("img_Character", img_Character);
    table.node("img_ThumbPanel", img_ThumbPanel);
    table.node("img_Shoes", img_Shoes);
    table.node("img_Necklace", img_Necklace);
    table.node("img_Purse", img_Purse);
    table.node("img_Hair", img_Hair);
    table.node("img_Earring", img_Earring);
    table.node("img_Dress", img_Dress);
    table.node("img_Bow", img_Bow);
    table.node("img_EyeWhite", img_EyeWhite);
    table.node("img_EyeBrow", img_EyeBrow);
    table.node("img_EyeLashDefault", img_EyeLashDefault);
    table.node("img_LipsWhite", img_LipsWhite);
    table.node("img_LipsDefault", img_LipsDefault);
    table.node("img_EyeColorLeft", img_EyeColorLeft);
    table.node("img_EyeColorRight", img_EyeColorRight);
    table.node("img_Body", img_Body);
    table.node("img_EyeLiner", img_EyeLiner);
    table.node("img_EyeLinerDefault", img_EyeLinerDefault);
    table.node("img_EyeLash", img_EyeLash);
    table.node("img_Lips", img_Lips);
    table.node("img_Blush", img_Blush);
    table.node("img_EyeShadow", img_EyeShadow);
    table.node("btn_Bow", btn_Bow);
    table.node("btn_Dress", btn_Dress);
    table.node("btn_Earring", btn_Earring);
    table.node("btn_Hair", btn_Hair);
    table.node("btn_Necklace", btn_Necklace);
    table.node("btn_Shoes", btn_Shoes);
    table.node("btn_Pures", btn_Pures);
    table.node("menu_Upper", menu_Upper);
    table.node("menu_Hair", menu_Hair);
    table.node("menu_Lower", menu_Lower);
    table.nodes("thumb_Bow", thumb_Bow);
    table.nodes("thumb_Dress", thumb_Dress);
    table.nodes("thumb_Earring", thumb_Earring);
    table.nodes("thumb_Hair", thumb_Hair);
    table.nodes("thumb_Necklace", thumb_Necklace);
    table.nodes("thumb_Pures", thumb_Pures);
    table.nodes("thumb_Shoes", thumb_Shoes);
    table.value("open_Category", open_Category);
    table.value("selected_Category", selected_Category);
    table.node("menu_ThumbBow", menu_ThumbBow);
    table.node("menu_ThumbDress", menu_ThumbDress);
    table.node("menu_ThumbEarring", menu_ThumbEarring);
    table.node("menu_ThumbHair", menu_ThumbHair);
    table.node("menu_ThumbNecklace", menu_ThumbNecklace);
    table.node("menu_ThumbPures", menu_ThumbPures);
    table.node("menu_ThumbShoes", menu_ThumbShoes);
    table.value("prompt_Gates", prompt_Gates);
    table.value("praise_Gates", praise_Gates);
    table.value("win_Size", win_Size);
    table.node("img_Home", img_Home);
    table.value("touch_Location", touch_Location);
    table.value("rest_EyeColorLeft", rest_EyeColorLeft);
    table.value("rest_EyeColorRight", rest_EyeColorRight);
}

// Layout ---------------------------------------------------------------------------------------

float Play_DressUp::baseScale() const {
    // The mean of the two axis ratios, used where a picture must keep its proportions. With a 768
    // x 1280 window it is (1 + 1.25) / 2 = 1.125 for both width and height.
    return (win_Size.width / kDesignSize.width + win_Size.height / kDesignSize.height) / 2;
}

// Each axis is scaled by its own ratio: in a 1536 x 2048 window design(70, 730) is (140, 1460).
// Nothing is clamped, so points outside the frame stay outside, which the parked arrows and the
// sliding menus rely on.
Vec2 Play_DressUp::design(float x, float y) const {
    return Vec2(x * win_Size.width / kDesignSize.width, y * win_Size.height / kDesignSize.height);
}

// The switch is read at each call, so turning sound off silences the next effect but does not stop
// one already playing.
void Play_DressUp::playEffect(const std::string& file) {
    if (sound_var)
        theEngine().audio().playEffect(file);
}

// Building -------------------------------------------------------------------------------------

void Play_DressUp::addBackground() {
    auto background = Sprite::create("DressUp_Background.png");
    // The member is a plain pointer that owns nothing. The child list filled by addChild keeps the
    // sprite alive once the local shared pointer is gone; the other builders work the same way.
    img_Background = background.get();
    img_Background->setPosition(win_Size.width / 2, win_Size.height / 2);
    // The extra 0.5 applies to height only: in a 768 x 1024 window the picture is drawn at 1 by
    // 1.5.
    img_Background->setScale(win_Size.width / kDesignSize.width,
                             win_Size.height / kDesignSize.height + 0.5f);
    addChild(background, 1);
}

// The position is in the character picture's own pixels, so it must not go through design(); the
// character's scale already covers the window size. img_Character has to exist first, and it owns
// the new sprite.
Sprite* Play_DressUp::addToCharacter(const char* picture, Vec2 at, int z) {
    auto sprite = Sprite::create(picture);
    sprite->setPosition(at);
    img_Character->addChild(sprite, z);
    return sprite.get();
}

// Every face, body and outfit sprite hangs on the character, placed in her picture's pixels, so
// they scale and move with her.
void Play_DressUp::addCharacter() {
    auto character = Sprite::create("Character_00.png");
    img_Character = character.get();
    // Only the character herself is placed in design units; her parts below are relative to her.
    img_Character->setPosition(design(370, 540));
    img_Character->setScale(baseScale());
    addChild(character, 1);

    // Sprites with the same z are told apart by the order they are added: the eye white comes
    // before the two pupils, all at z 2, so the pupils lie over it. Across z values, the shoes
    // (19) are behind the dress (20), and the purse (22) is in front of everything.
    img_EyeWhite = addToCharacter("DressUp_Eye-wight-Posan.png", Vec2(221, 783), 2);
    img_EyeColorLeft = addToCharacter("Dressup_Eyecolor_ (1).png", Vec2(198, 800), 2);
    img_EyeColorRight = addToCharacter("Dressup_Eyecolor_ (1).png", Vec2(248, 800), 2);
    img_Body = addToCharacter("MakeUp_Character_Body.png", Vec2(177, 445), 2);
    img_EyeLiner = addToCharacter("dDressup_Eyeliner_ (1).png", Vec2(222, 801), 3);
    img_EyeLinerDefault = addToCharacter("DressUp_Eyeliner_D-Fplt.png", Vec2(222, 782), 3);
    img_EyeShadow = addToCharacter("dressupEye_shadow_ (1).png", Vec2(221, 804), 3);
    img_EyeLashDefault = addToCharacter("DressUp_Eyelash_D-Folt.png", Vec2(221, 783), 20);
    img_EyeLash = addToCharacter("DressUp_Eyelash_ (1).png", Vec2(225, 805), 3);
    img_EyeBrow = addToCharacter("DressUp_Eyebrows_D-folt_00.png", Vec2(221, 781), 20);
    // Hair, dress and shoes offer items 1 to 9, so picture 10 is the default look that remains
    // while their variable is 0.
    img_Hair = addToCharacter("DressUp_Hair_ (10).png", Vec2(219, 775), 21);
    img_Earring = addToCharacter("DressUp_Earring_ (1).png", Vec2(221, 766), 21);
    img_Dress = addToCharacter("Dress_ (10).png", Vec2(215, 391), 20);
    img_Purse = addToCharacter("Pures_ (1).png", Vec2(19, 434), 22);
    img_Necklace = addToCharacter("DressUp_Necklace_ (1).png", Vec2(218, 692), 20);
    img_Shoes = addToCharacter("Shoes_ (10).png", Vec2(229, 73), 19);
    // Picture 9 is just a starting picture. carryOverAppearance hides the bow while Bow_var is 0
    // and otherwise swaps in the chosen item.
    img_Bow = addToCharacter("DressUp_Bow_ (9).png", Vec2(231, 863), 21);
    img_LipsWhite = addToCharacter("DressUp_Lips-wight.png", Vec2(223, 778), 20);
    img_LipsDefault = addToCharacter("DressUp_Lips_D-Folt.png", Vec2(222, 782), 20);
    img_Lips = addToCharacter("dressupLips_ (1).png", Vec2(222, 759), 20);
    img_Blush = addToCharacter("dressupBlush_ (1).png", Vec2(223, 768), 2);

    // Taken from the sprites rather than written out again, so moving a pupil above moves its rest
    // point too. Both are in the character's pixels, like the positions above.
    rest_EyeColorLeft = img_EyeColorLeft->getPosition();
    rest_EyeColorRight = img_EyeColorRight->getPosition();
    // Must follow the creation of all the sprites, since it reaches every one of them through the
    // table's member pointers.
    carryOverAppearance();
}

const std::vector<Play_DressUp::CarriedOver>& Play_DressUp::carriedOver() {
    // Built once, on the first call, and shared by every instance. It holds pointers to members
    // and the addresses of the appearance variables, not their values, so each use sees the
    // current choices. Both pupils follow the same variable.
    static const std::vector<CarriedOver> table = {
        {&Play_DressUp::img_EyeColorLeft, &EyeLense_var, "Dressup_Eyecolor_ (%d).png", false},
        {&Play_DressUp::img_EyeColorRight, &EyeLense_var, "Dressup_Eyecolor_ (%d).png", false},
        {&Play_DressUp::img_EyeLiner, &EyeLiner_var, "dDressup_Eyeliner_ (%d).png", true},
        {&Play_DressUp::img_EyeShadow, &EyeShadow_var, "dressupEye_shadow_ (%d).png", true},
        {&Play_DressUp::img_EyeLash, &EyeLash_var, "DressUp_Eyelash_ (%d).png", true},
        {&Play_DressUp::img_Hair, &Hair_var, "DressUp_Hair_ (%d).png", false},
        {&Play_DressUp::img_Earring, &EarRing_var, "DressUp_Earring_ (%d).png", true},
        {&Play_DressUp::img_Dress, &Dress_var, "Dress_ (%d).png", false},
        {&Play_DressUp::img_Purse, &Purse_var, "Pures_ (%d).png", false},
        {&Play_DressUp::img_Necklace, &Nackless_var, "DressUp_Necklace_ (%d).png", true},
        {&Play_DressUp::img_Shoes, &Show_var, "Shoes_ (%d).png", false},
        {&Play_DressUp::img_Bow, &Bow_var, "DressUp_Bow_ (%d).png", true},
        {&Play_DressUp::img_Lips, &LipStick_var, "dressupLips_ (%d).png", true},
        {&Play_DressUp::img_Blush, &blush_var, "dressupBlush_ (%d).png", true},
    };
    return table;
}

// The makeup and the outfit chosen so far in this run. A chosen eyeliner, eyelash or lipstick
// replaces its default, never joins it.
void Play_DressUp::carryOverAppearance() {
    // Resolves each row's member pointer against this layer, then picks one of two treatments for
    // a zero choice: hide the sprite, or leave its default picture showing.
    for (const CarriedOver& carried : carriedOver()) {
        Sprite* sprite = this->*carried.sprite;
        if (carried.hiddenUntilChosen)
            showChosen(sprite, *carried.chosen, carried.pattern);
        else
            pictureChosen(sprite, *carried.chosen, carried.pattern);
    }
    // With EyeLiner_var at 3, the loop has shown "dDressup_Eyeliner_ (3).png" and this hides the
    // default; at 0 it is the other way round. The same holds for eyelashes and lips.
    img_EyeLinerDefault->setVisible(EyeLiner_var == 0);
    img_EyeLashDefault->setVisible(EyeLash_var == 0);
    img_LipsDefault->setVisible(LipStick_var == 0);
}

// The menu passed in owns the button; the returned pointer is only for the btn_ members. One
// picture serves both the normal and the pressed state.
MenuItemImage* Play_DressUp::addCategoryButton(Menu& menu, const DressUpCategory& category) {
    auto button = MenuItemImage::create(category.button, category.button,
                                        [this](MenuItem* sender) { menuAction(sender); });
    // Gives 101 to 107, well below the lowest thumbnail tag, 1001, so menuAction can tell the two
    // kinds of sender apart by tag alone.
    button->setTag(100 + category.number);
    button->setScale(baseScale());
    menu.addItem(button);
    return button.get();
}

void Play_DressUp::addCategoryButtons() {
    using namespace DressUp;
    // category() returns null outside 1 to 7; the dereferences here hold because the enum
    // constants all lie in that range.
    auto upper = Menu::create();
    menu_Upper = upper.get();
    btn_Bow = addCategoryButton(*menu_Upper, *category(kBow));
    btn_Dress = addCategoryButton(*menu_Upper, *category(kDress));
    btn_Earring = addCategoryButton(*menu_Upper, *category(kEarring));
    // Runs after the three buttons are added and scaled, because it arranges the items the menu
    // holds at that moment. The hair menu has a single item and needs no such step.
    menu_Upper->alignItemsVerticallyWithPadding(kButtonPadding);

    auto hair = Menu::create();
    menu_Hair = hair.get();
    btn_Hair = addCategoryButton(*menu_Hair, *category(kHair));

    auto lower = Menu::create();
    menu_Lower = lower.get();
    btn_Necklace = addCategoryButton(*menu_Lower, *category(kNecklace));
    btn_Pures = addCategoryButton(*menu_Lower, *category(kPures));
    btn_Shoes = addCategoryButton(*menu_Lower, *category(kShoes));
    menu_Lower->alignItemsVerticallyWithPadding(kButtonPadding);

    addChild(upper, 1);
    addChild(hair, 1);
    addChild(lower, 1);
    // Also gives the three menus their positions, which nothing above has set.
    animateCategoryMenus();
}

// The upper buttons drop in from above and the lower ones jump up from below, both landing with
// a bounce; the hair button slides in from the left and squashes as it lands.
void Play_DressUp::animateCategoryMenus() {
    // Starts above the 1024-high frame, falls 50 past its resting height to 730, then settles at
    // 780.
    menu_Upper->setPosition(design(70, 2000));
    menu_Upper->runAction(Sequence::create({
        DelayTime::create(0.5f),
        EaseBounceOut::create(MoveTo::create(1, design(70, 730))),
        EaseBounceOut::create(MoveTo::create(1, design(70, 780))),
    }));

    // The slide moves the menu while the squash scales the button inside it, so the two actions
    // work on different nodes and do not disturb each other. The menu arrives at 0.5 seconds; the
    // squash starts at 0.7, flattening the button to 0.3 of its height before it springs back to
    // baseScale().
    menu_Hair->setPosition(design(-270, 552));
    menu_Hair->runAction(MoveTo::create(0.5f, design(70, 532)));
    btn_Hair->runAction(Sequence::create({
        DelayTime::create(0.7f),
        EaseBounceOut::create(ScaleTo::create(0.8f, win_Size.width / kDesignSize.width * 1.1f,
                                              win_Size.height / kDesignSize.height * 0.3f)),
        EaseBounceOut::create(ScaleTo::create(1, baseScale())),
    }));

    // The mirror of the upper menu: from below the frame up to 335, 45 past its resting height,
    // then back down to 290.
    menu_Lower->setPosition(design(70, -300));
    menu_Lower->runAction(Sequence::create({
        DelayTime::create(0.5f),
        EaseBounceOut::create(MoveTo::create(1, design(70, 335))),
        EaseBounceOut::create(MoveTo::create(1, design(70, 290))),
    }));
}

void Play_DressUp::addHomeButton() {
    auto home = Sprite::create("Menu.png");
    // A plain sprite rather than a menu item, so it has no callback of its own and depends on the
    // layer's touch handling, which init leaves off at first.
    img_Home = home.get();
    img_Home->setPosition(design(707, 950));
    // btnscaley is set to 0.85 at the top of init, so in a 768 x 1024 window the button is drawn
    // at 1 by 0.85.
    img_Home->setScale(win_Size.width / kDesignSize.width,
                       win_Size.height / kDesignSize.height * btnscaley);
    addChild(home, 48);
}

// The backdrop waits off to the right until a category opens.
void Play_DressUp::addThumbnailPanel() {
    auto panel = Sprite::create("Thumb Panel.png");
    img_ThumbPanel = panel.get();
    // The centre, 860, lies beyond the 768-wide frame.
    img_ThumbPanel->setPosition(design(860, 540));
    img_ThumbPanel->setScale(win_Size.width / kDesignSize.width,
                             win_Size.height / kDesignSize.height);
    addChild(panel, 1);
}

// Every thumbnail is made once, here, and only moved afterwards; the purse's first thumbnail is
// the purse she carries by default and is never shown.
void Play_DressUp::addThumbnails() {
    for (const DressUpCategory& category : DressUp::kCategoryTable) {
        auto menu = Menu::create();
        // With the menu at the origin, a thumbnail's position inside it is also its position in
        // the layer, so thumbnails can be placed directly in layer coordinates.
        menu->setPosition(0, 0);
        // thumbnailMenuOf returns a reference to the member itself, which is why it can be
        // assigned here.
        thumbnailMenuOf(category.number) = menu.get();
        addChild(menu, 50);

        // Points at the first slot of a fixed array of 9 or 10. The table's thumbnails count must
        // not exceed the array's length in the header, or the loop below writes past its end.
        MenuItemImage** thumbnails = thumbnailsOf(category.number);
        for (int item = 1; item <= category.thumbnails; ++item) {
            std::string file = DressUp::picture(category.thumbnail, item);
            auto thumbnail =
                MenuItemImage::create(file, file, [this](MenuItem* sender) { menuAction(sender); });
            // Earring item 10 becomes 3010: dividing by 1000 gives the category and the remainder
            // the item.
            thumbnail->setTag(1000 * category.number + item);
            thumbnail->setScale(baseScale());
            // Already in window units, so it is used without design().
            thumbnail->setPosition(category.parking);
            menu->addItem(thumbnail);
            thumbnails[item - 1] = thumbnail.get();
        }
    }
    // Needs the finished hair buttons, so it waits until the main loop is done. The 9 has to match
    // both thumb_Hair and kHairCrops.
    for (int item = 1; item <= 9; ++item)
        cutHairThumbnail(*thumb_Hair[item - 1], item);
}

void Play_DressUp::cutHairThumbnail(MenuItemImage& thumbnail, int item) {
    const HairCrop& crop = kHairCrops[item - 1];
    std::string file = DressUp::picture("thumb_dressup_Hair_ (%d).png", item);
    // The width is read while the full picture is still in place, before either image is replaced.
    // For item 1 the cut starts 10 pixels down and is 80 high.
    Rect cut(0, crop.y, thumbnail.getContentSize().width, crop.height);
    // Both states are replaced; otherwise the uncut picture would appear while the thumbnail is
    // pressed.
    thumbnail.setNormalImage(Sprite::create(file, cut));
    thumbnail.setSelectedImage(Sprite::create(file, cut));
}

void Play_DressUp::addArrows() {
    auto down = Sprite::create("Arrow_down.png");
    img_ArrowDown = down.get();
    img_ArrowDown->setScale(win_Size.width / kDesignSize.width,
                            win_Size.height / kDesignSize.height);
    // Outside the frame on both axes, so the arrow is present but out of view. At z 100 it lies
    // over the thumbnails, whose menus are at 50.
    img_ArrowDown->setPosition(design(2000, 2000));
    addChild(down, 100);

    auto up = Sprite::create("Arrow_up.png");
    img_ArrowUp = up.get();
    img_ArrowUp->setScale(win_Size.width / kDesignSize.width, win_Size.height / kDesignSize.height);
    img_ArrowUp->setPosition(10000, 1000); // window units, as its later parking
    addChild(up, 100);
}

// Per category -------------------------------------------------------------------------------

MenuItemImage** Play_DressUp::thumbnailsOf(int category) {
    // The arrays differ in length, and the returned pointer does not carry it; callers must take
    // the limit from the category's thumbnails count. Any number outside 1 to 6 falls through to
    // the shoes.
    switch (category) {
    case DressUp::kBow:
        return thumb_Bow;
    case DressUp::kDress:
        return thumb_Dress;
    case DressUp::kEarring:
        return thumb_Earring;
    case DressUp::kHair:
        return thumb_Hair;
    case DressUp::kNecklace:
        return thumb_Necklace;
    case DressUp::kPures:
        return thumb_Pures;
    default:
        return thumb_Shoes;
    }
}

// Returned by reference so that addThumbnails can fill the member in. It must map categories just
// as thumbnailsOf does, with the same fallback to shoes.
Menu*& Play_DressUp::thumbnailMenuOf(int category) {
    switch (category) {
    case DressUp::kBow:
        return menu_ThumbBow;
    case DressUp::kDress:
        return menu_ThumbDress;
    case DressUp::kEarring:
        return menu_ThumbEarring;
    case DressUp::kHair:
        return menu_ThumbHair;
    case DressUp::kNecklace:
        return menu_ThumbNecklace;
    case DressUp::kPures:
        return menu_ThumbPures;
    default:
        return menu_ThumbShoes;
    }
}

// The sprite on the princess, not a thumbnail. Null until addCharacter has run; a new category
// needs a case here and in both switches above.
Sprite* Play_DressUp::wornSpriteOf(int category) const {
    switch (category) {
    case DressUp::kBow:
        return img_Bow;
    case DressUp::kDress:
        return img_Dress;
    case DressUp::kEarring:
        return img_Earring;
    case DressUp::kHair:
        return img_Hair;
    case DressUp::kNecklace:
        return img_Necklace;
    case DressUp::kPures:
        return img_Purse;
    default:
        return img_Shoes;
    }
}
