// The thumbnail column on the right: the 89 thumbnails built once and afterwards only moved, the
// opening of a category with its prompt voice, the column's three pages and its arrows.

#include "makeup/Play_MakeUp.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kRawAway = 20000;
constexpr float kSlotX = 700;
constexpr float kSlotY[] = {870, 720, 570, 420}; // top to bottom
constexpr int kSlotsPerPage = 4;
constexpr int kZThumbnailMenu = 50;
constexpr float kOpenTouchDelay = 0.5f;
constexpr int kEyeColourRequest = 2;

} // namespace

// Building -------------------------------------------------------------------------------------

void Play_MakeUp::callForHairmenu() {
    buildThumbnails(1);
}
void Play_MakeUp::callForEyesmenu() {
    buildThumbnails(2);
}
void Play_MakeUp::callForEyeshadow_BOX() {
    buildThumbnails(3);
}
void Play_MakeUp::callForEyeLash() {
    buildThumbnails(4);
}
void Play_MakeUp::callForEyeliner_Box() {
    buildThumbnails(5);
}
void Play_MakeUp::callForBlush_Box() {
    buildThumbnails(6);
}
void Play_MakeUp::callForLipstick() {
    buildThumbnails(7);
}
void Play_MakeUp::callForEaring() {
    buildThumbnails(8);
}
void Play_MakeUp::callForNecklace() {
    buildThumbnails(9);
}

MenuItemImage** Play_MakeUp::thumbnailsOf(int panel) {
    MenuItemImage** const arrays[kCategoryCount] = {
        thumb_Hair,  thumb_Eyes,     thumb_EyeShadow, thumb_EyeLash,  thumb_EyeLiner,
        thumb_Blush, thumb_Lipstick, thumb_Earring,   thumb_Necklace,
    };
    return arrays[panel - 1];
}

Menu*& Play_MakeUp::thumbnailMenuOf(int panel) {
    Menu** const menus[kCategoryCount] = {
        &menu_ThumbHair,     &menu_ThumbEyes,     &menu_ThumbEyeShadow,
        &menu_ThumbEyeLash,  &menu_ThumbEyeLiner, &menu_ThumbBlush,
        &menu_ThumbLipstick, &menu_ThumbEarring,  &menu_ThumbNecklace,
    };
    return *menus[panel - 1];
}

void Play_MakeUp::buildThumbnails(int panel) {
    const Category& category = categoryByPanel(panel);
    auto menu = Menu::create();
    thumbnailMenuOf(panel) = menu.get();
    addChild(menu, kZThumbnailMenu);
    menu->setPosition(0, 0);

    MenuItemImage** thumbnails = thumbnailsOf(panel);
    for (int i = 1; i <= category.itemCount; ++i) {
        std::string picture = numbered(category.thumbnail, i);
        auto item = MenuItemImage::create(picture, picture,
                                          [this](MenuItem* pressed) { menuAction(pressed); });
        thumbnails[i - 1] = item.get();
        item->setTag(category.request * 100 + i);
        item->setPosition(kRawAway, kRawAway);
        // The hair's thumbnails follow the window's size; the others keep their own.
        if (panel == 1)
            item->setScale(baseScale());
        menu->addChild(item, 0);
    }
}

// Opening a category -----------------------------------------------------------------------------

void Play_MakeUp::MakemovetoSlidePannel(float) {
    scheduleOnce(
        "changeofClick", [this](float dt) { changeofClick(dt); }, kOpenTouchDelay);
    // The column's own click sounds even with the sound switch off.
    Engine::current().audio().playEffect("Play Button.mp3");

    // A second press on the open category's tool only marks it closed; the next one reopens it.
    if (selected_Category == open_Category) {
        open_Category = 0;
        return;
    }
    const Category* category = categoryByRequest(selected_Category);
    if (!category)
        return;
    promptCategory(*category);
    openColumn(*category);
    open_Category = selected_Category;
}

// The princess asks for the category, unless she asked for it only a moment ago.
bool Play_MakeUp::promptCategory(const Category& category) {
    if (!sound_var)
        return false;
    auto rearm = [this, &category] {
        Step step = category.rearm;
        scheduleOnce(
            category.rearmKey, [this, step](float dt) { (this->*step)(dt); }, category.rearmDelay);
    };
    // The eye colour's gate is re-armed on every request, open or not.
    if (category.request == kEyeColourRequest)
        rearm();
    if (!prompt_Gates[category.panel - 1])
        return false;
    setPromptGate(category.panel, false);
    rearm();
    AudioEngine& audio = Engine::current().audio();
    audio.stopAllEffects();
    audio.playEffect("Play Button.mp3");
    audio.playEffect(category.promptVoice);
    return true;
}

// A category opens on its first page, so there is nothing above it to page up to: the up arrow
// an earlier category left showing goes where paging back to the first page puts it.
void Play_MakeUp::openColumn(const Category& category) {
    hide_all_scroll();
    img_ThumbPanel->setPosition(design(677, 627));
    img_ArrowDown->setPosition(design(600, 350));
    if (panel_Page > 1)
        img_ArrowUp->setPosition(design(2000, 2000));
    panel_Category = category.panel;
    panel_Page = 1;
    showColumnItems(1, 4);
}

// Puts items first..last of the open category into the slots, top first.
void Play_MakeUp::showColumnItems(int first, int last) {
    const Category& category = categoryByPanel(panel_Category);
    MenuItemImage** thumbnails = thumbnailsOf(panel_Category);
    for (int n = first; n <= last && n <= category.itemCount; ++n) {
        int slot = (n - first) % kSlotsPerPage;
        thumbnails[n - 1]->setPosition(design(kSlotX, kSlotY[slot]));
    }
}

void Play_MakeUp::hide_all_scroll() {
    for (int panel = 1; panel <= kCategoryCount; ++panel) {
        MenuItemImage** thumbnails = thumbnailsOf(panel);
        for (int i = 0; i < categoryByPanel(panel).itemCount; ++i)
            thumbnails[i]->setPosition(kRawAway, kRawAway);
        thumbnailMenuOf(panel)->setPosition(0, 0);
    }
}

// Column pages ---------------------------------------------------------------------------------

// From page 1 the down arrow goes to page 2 only, from page 2 to page 3 only. An arrow with no
// page to go to leaves the column as it is rather than emptying it.
void Play_MakeUp::pageColumnDown() {
    if (panel_Page == 1) {
        hide_all_scroll();
        panel_Page = 2;
        img_ArrowUp->setPosition(design(600, 930));
        showColumnItems(5, 8);
    } else if (panel_Page == 2) {
        hide_all_scroll();
        panel_Page = 3;
        showColumnItems(9, 10);
        img_ArrowDown->setPosition(kRawAway, kRawAway);
    }
}

void Play_MakeUp::pageColumnUp() {
    if (panel_Page == 3) {
        hide_all_scroll();
        panel_Page = 2;
        img_ArrowDown->setPosition(design(600, 350));
        showColumnItems(5, 8);
    } else if (panel_Page == 2) {
        hide_all_scroll();
        panel_Page = 1;
        img_ArrowUp->setPosition(design(2000, 2000));
        showColumnItems(1, 4);
    }
}

// Voice gates ----------------------------------------------------------------------------------

// The hair's prompt gate and its praise gate are one flag, kept equal in both arrays.
void Play_MakeUp::setPromptGate(int panel, bool open) {
    prompt_Gates[panel - 1] = open;
    if (panel == 1)
        praise_Gates[0] = open;
}

void Play_MakeUp::setPraiseGate(int panel, bool open) {
    praise_Gates[panel - 1] = open;
    if (panel == 1)
        prompt_Gates[0] = open;
}

void Play_MakeUp::soundForhair_soundFlag(float) {
    for (int panel = 1; panel <= kCategoryCount; ++panel)
        setPraiseGate(panel, true);
}

void Play_MakeUp::soundForeyeLenses_soundFlag(float) {
    setPromptGate(2, true);
}
void Play_MakeUp::soundEyeshadow_BOX(float) {
    setPromptGate(3, true);
}
void Play_MakeUp::soundEyelash_Box(float) {
    setPromptGate(4, true);
}
void Play_MakeUp::soundEyeliner_Box(float) {
    setPromptGate(5, true);
}
void Play_MakeUp::soundBlush_Box(float) {
    setPromptGate(6, true);
}
void Play_MakeUp::soundLipstick(float) {
    setPromptGate(7, true);
}
void Play_MakeUp::soundEarring_Icon(float) {
    setPromptGate(8, true);
}
void Play_MakeUp::soundNecklace_Icon(float) {
    setPromptGate(9, true);
}
