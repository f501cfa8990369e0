// The dress-up level's category buttons and thumbnail panel: a press asks for its category's
// panel on the next frame, the princess asks for that kind of item (at most once every 2 s),
// and the panel shows five thumbnails a page with arrows between the two pages.

#include "dressup/Play_DressUp.h"

#include "dressup/DressUpCategory.h"
#include "launch/DesignSpace.h"
#include "launch/SharedState.h"

#include "engine/action/Actions.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kRowsPerPage = 5;
constexpr float kColumnX = 700;
constexpr float kRowY[kRowsPerPage] = {800, 650, 500, 350, 200};
constexpr Vec2 kPanelOpen{675, 500};
constexpr Vec2 kArrowDownShown{600, 220};
constexpr Vec2 kArrowUpShown{600, 820};
// Window units, like the thumbnails' parking places.
constexpr Vec2 kArrowDownParked{2000, 2000};
constexpr Vec2 kArrowUpParked{10000, 1000};

constexpr float kLowerMenuLock = 0.3f;
constexpr float kClickOnAfterPress = 1.0f;
constexpr float kPromptRearm = 2.0f;
constexpr float kButtonBounceStep = 0.1f;
constexpr const char* kClick = "Play Button.mp3";

} // namespace

// Presses ------------------------------------------------------------------------------------

void Play_DressUp::menuAction(MenuItem* sender) {
    auto* item = dynamic_cast<MenuItemImage*>(sender);
    if (!item)
        return;
    int tag = item->getTag();
    if (tag > 100 && tag <= 100 + DressUp::kCategories) {
        pressCategory(tag - 100, item);
        return;
    }
    const DressUpCategory* category = DressUp::category(tag / 1000);
    int number = tag % 1000;
    // The purse's first thumbnail is her default purse: it has no case of its own.
    int first = category && category->number == DressUp::kPures ? 2 : 1;
    if (category && number >= first && number <= category->thumbnails)
        pressThumbnail(category->number, number, item);
}

void Play_DressUp::pressCategory(int category, MenuItemImage* button) {
    selected_Category = category;
    scheduleOnce(
        "MakemovetoSlidePannel", [this](float dt) { MakemovetoSlidePannel(dt); }, 0);
    // The purse and shoes panels take a moment to settle; their menu rests until EnableMenu.
    if (category == DressUp::kPures || category == DressUp::kShoes)
        menu_Lower->setEnabled(false);
    if (category != DressUp::kNecklace)
        scheduleOnce(
            "EnableMenu", [this](float dt) { EnableMenu(dt); }, kLowerMenuLock);
    playEffect(kClick);
    bounce(button, kButtonBounceStep);
}

// Five steps: swell, tall, wide, tall, rest; the same on buttons and thumbnails.
void Play_DressUp::bounce(Node* node, float step) {
    float base = baseScale();
    float sx = win_Size.width / kDesignSize.width, sy = win_Size.height / kDesignSize.height;
    node->runAction(Sequence::create({
        ScaleTo::create(step, base * 1.2f),
        ScaleTo::create(step, sx, sy * 1.2f),
        ScaleTo::create(step, sx * 1.2f, sy),
        ScaleTo::create(step, sx, sy * 1.2f),
        ScaleTo::create(step, base),
    }));
}

void Play_DressUp::MakemovetoSlidePannel(float) {
    // A category opened early turns the layer's touches on before the build's own timer
    // would; whichever comes first does it.
    scheduleOnce(
        "MakeClickon.press", [this](float dt) { MakeClickon(dt); }, kClickOnAfterPress);
    if (open_Category == selected_Category) {
        // The same button again leaves the panel as it is; the next press opens it anew.
        open_Category = 0;
        return;
    }
    const DressUpCategory* category = DressUp::category(selected_Category);
    if (!category)
        return;
    promptFor(*category);
    scheduleOpenFunction(category->number);
    open_Category = selected_Category;
}

void Play_DressUp::promptFor(const DressUpCategory& category) {
    bool& gate = prompt_Gates[category.promptGate];
    if (!sound_var || !gate)
        return;
    gate = false;
    schedulePromptRearm(category.number);
    AudioEngine& audio = Engine::current().audio();
    audio.stopAllEffects();
    audio.playEffect(category.prompt);
    playEffect(kClick);
}

void Play_DressUp::schedulePromptRearm(int category) {
    switch (category) {
    case DressUp::kBow:
        scheduleOnce(
            "soundbow", [this](float dt) { soundbow(dt); }, kPromptRearm);
        break;
    case DressUp::kDress:
        scheduleOnce(
            "sounddress", [this](float dt) { sounddress(dt); }, kPromptRearm);
        break;
    case DressUp::kEarring:
        scheduleOnce(
            "soundearing", [this](float dt) { soundearing(dt); }, kPromptRearm);
        break;
    case DressUp::kHair:
        scheduleOnce(
            "soundhair", [this](float dt) { soundhair(dt); }, kPromptRearm);
        break;
    case DressUp::kNecklace:
        scheduleOnce(
            "soundNecklace_Icon", [this](float dt) { soundNecklace_Icon(dt); }, kPromptRearm);
        break;
    case DressUp::kPures:
        scheduleOnce(
            "soundpurse", [this](float dt) { soundpurse(dt); }, kPromptRearm);
        break;
    default:
        scheduleOnce(
            "soundshoes", [this](float dt) { soundshoes(dt); }, kPromptRearm);
        break;
    }
}

void Play_DressUp::scheduleOpenFunction(int category) {
    switch (category) {
    case DressUp::kBow:
        scheduleOnce(
            "callForBow_Button", [this](float dt) { callForBow_Button(dt); }, 0);
        break;
    case DressUp::kDress:
        scheduleOnce(
            "callForDress_Button", [this](float dt) { callForDress_Button(dt); }, 0);
        break;
    case DressUp::kEarring:
        scheduleOnce(
            "callForEarring_Button", [this](float dt) { callForEarring_Button(dt); }, 0);
        break;
    case DressUp::kHair:
        scheduleOnce(
            "callForHair_Button", [this](float dt) { callForHair_Button(dt); }, 0);
        break;
    case DressUp::kNecklace:
        scheduleOnce(
            "callForNecklace_Button", [this](float dt) { callForNecklace_Button(dt); }, 0);
        break;
    case DressUp::kPures:
        scheduleOnce(
            "callForPures_Button", [this](float dt) { callForPures_Button(dt); }, 0);
        break;
    default:
        scheduleOnce(
            "callForShoes_Button", [this](float dt) { callForShoes_Button(dt); }, 0);
        break;
    }
}

void Play_DressUp::EnableMenu(float) {
    menu_Upper->setTouchEnabled(true);
    menu_Hair->setTouchEnabled(true);
    menu_Lower->setEnabled(true);
}

void Play_DressUp::MakeClickon(float) {
    setTouchEnabled(true);
}

void Play_DressUp::soundbow(float) {
    prompt_Gates[DressUp::category(DressUp::kBow)->promptGate] = true;
}
void Play_DressUp::sounddress(float) {
    prompt_Gates[DressUp::category(DressUp::kDress)->promptGate] = true;
}
void Play_DressUp::soundearing(float) {
    prompt_Gates[DressUp::category(DressUp::kEarring)->promptGate] = true;
}
void Play_DressUp::soundhair(float) {
    prompt_Gates[DressUp::category(DressUp::kHair)->promptGate] = true;
}
void Play_DressUp::soundNecklace_Icon(float) {
    prompt_Gates[DressUp::category(DressUp::kNecklace)->promptGate] = true;
}
void Play_DressUp::soundpurse(float) {
    prompt_Gates[DressUp::category(DressUp::kPures)->promptGate] = true;
}
void Play_DressUp::soundshoes(float) {
    prompt_Gates[DressUp::category(DressUp::kShoes)->promptGate] = true;
}

// The panel ----------------------------------------------------------------------------------

void Play_DressUp::callForBow_Button(float) {
    openPanel(DressUp::kBow);
}
void Play_DressUp::callForDress_Button(float) {
    openPanel(DressUp::kDress);
}
void Play_DressUp::callForEarring_Button(float) {
    openPanel(DressUp::kEarring);
}
void Play_DressUp::callForHair_Button(float) {
    openPanel(DressUp::kHair);
}
void Play_DressUp::callForNecklace_Button(float) {
    openPanel(DressUp::kNecklace);
}
void Play_DressUp::callForPures_Button(float) {
    openPanel(DressUp::kPures);
}
void Play_DressUp::callForShoes_Button(float) {
    openPanel(DressUp::kShoes);
}

// Page 1 of a category: nothing above it to turn back to, so the up arrow an earlier page turn
// left showing goes where turning back to page 1 puts it.
void Play_DressUp::openPanel(int category) {
    hide_all_scroll();
    img_ThumbPanel->setPosition(design(kPanelOpen.x, kPanelOpen.y));
    img_ArrowDown->setPosition(design(kArrowDownShown.x, kArrowDownShown.y));
    if (panel_Page == 2)
        img_ArrowUp->setPosition(kArrowUpParked);
    panel_Page = 1;
    panel_Category = category;
    showPage(category, 1);
}

// Item n of a page sits in its n-th row: page 1 holds items 1-5 (the purse's 2-5 from the
// second row down), page 2 items 6 onwards.
void Play_DressUp::showPage(int number, int page) {
    const DressUpCategory* category = DressUp::category(number);
    if (!category)
        return;
    MenuItemImage** thumbnails = thumbnailsOf(number);
    int first = page == 1 ? category->firstOnPageOne : kRowsPerPage + 1;
    int last = page == 1 ? kRowsPerPage : category->thumbnails;
    for (int item = first; item <= last; ++item) {
        int row = (item - 1) % kRowsPerPage;
        thumbnails[item - 1]->setPosition(design(kColumnX, kRowY[row]));
    }
}

void Play_DressUp::parkThumbnails(int number) {
    const DressUpCategory* category = DressUp::category(number);
    MenuItemImage** thumbnails = thumbnailsOf(number);
    // The purse's first thumbnail is never shown, so it is never parked again either.
    int first = number == DressUp::kPures ? 2 : 1;
    for (int item = first; item <= category->thumbnails; ++item)
        thumbnails[item - 1]->setPosition(category->parking);
    thumbnailMenuOf(number)->setPosition(0, 0);
}

void Play_DressUp::hide_all_scroll() {
    for (int category = 1; category <= DressUp::kCategories; ++category)
        parkThumbnails(category);
}

void Play_DressUp::turnPageDown() {
    if (panel_Category < 1 || panel_Category > DressUp::kCategories || panel_Page != 1)
        return;
    hide_all_scroll();
    panel_Page = 2;
    img_ArrowUp->setPosition(design(kArrowUpShown.x, kArrowUpShown.y));
    showPage(panel_Category, 2);
    img_ArrowDown->setPosition(kArrowDownParked);
}

// Only page 2 turns back to page 1; on page 1 the arrow leaves the column as it is rather than
// emptying it.
void Play_DressUp::turnPageUp() {
    if (panel_Category < 1 || panel_Category > DressUp::kCategories || panel_Page != 2)
        return;
    hide_all_scroll();
    panel_Page = 1;
    img_ArrowDown->setPosition(design(kArrowDownShown.x, kArrowDownShown.y));
    img_ArrowUp->setPosition(kArrowUpParked);
    showPage(panel_Category, 1);
}
