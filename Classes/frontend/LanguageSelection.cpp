#include "frontend/LanguageSelection.h"

#include "launch/DesignSpace.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr int kTagBackground = 1000;
constexpr int kTagClose = 1001;
constexpr const char* kButtonClick = "Play Button.mp3";

// Three columns, filled row by row; the last row holds only Hindi and English.
const Vec2 kLanguageSlots[LanguageSelection::kLanguages] = {
    {180, 740}, {380, 740}, {580, 740}, {180, 570}, {380, 570}, {580, 570},
    {180, 400}, {380, 400}, {580, 400}, {180, 240}, {380, 240},
};

// Far beyond any window: once a language is picked the popup must neither show nor take taps
// during the frame before the new title takes over.
const Vec2 kOutOfSight(100000, 100000);

void playEffect(const char* file) {
    if (sound_var)
        Engine::current().audio().playEffect(file);
}

} // namespace

std::shared_ptr<Scene> LanguageSelection::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<LanguageSelection> LanguageSelection::create() {
    auto layer = std::make_shared<LanguageSelection>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool LanguageSelection::init() {
    setName("layer_LanguagePopup");
    demoClass::NUVPromotion_HideMoreButton();
    setTouchEnabled(true);
    win_Size = Engine::current().director().getWinSize();
    sx = win_Size.width / kDesignSize.width;
    sy = win_Size.height / kDesignSize.height;

    addBackground();
    addCloseButton();
    addLanguageButtons();
    nameMembers();
    return true;
}

void LanguageSelection::listMembers(MemberTable& table) {
    table.node("btn_PopupBackground", btn_PopupBackground);
    table.node("menu_PopupBackground", menu_PopupBackground);
    table.node("img_PopupBox", img_PopupBox);
    table.node("btn_Close", btn_Close);
    table.node("menu_Close", menu_Close);
    table.nodes("btn_Language", btn_Language);
    table.nodes("menu_Language", menu_Language);
    table.value("win_Size", win_Size);
    table.value("touch_Location", touch_Location);
}

void LanguageSelection::addBackground() {
    auto onPress = [this](MenuItem* item) { Button_TouchMethod(item); };
    // Being a menu item, the full-screen background takes every tap that misses the buttons, so
    // nothing under the popup reacts.
    auto background = MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", onPress);
    btn_PopupBackground = background.get();
    btn_PopupBackground->setScale(sx, sy);
    btn_PopupBackground->setTag(kTagBackground);

    auto menu = Menu::create({background});
    menu_PopupBackground = menu.get();
    menu_PopupBackground->setPosition(win_Size.width / 2, win_Size.height / 2);
    addChild(menu);

    auto box = Sprite::create("PopUp_Box.png");
    img_PopupBox = box.get();
    Size itemSize = btn_PopupBackground->getContentSize();
    box->setPosition(itemSize.width / 2, itemSize.height / 2);
    btn_PopupBackground->addChild(box);
}

void LanguageSelection::addCloseButton() {
    auto close = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png",
                                       [this](MenuItem* item) { Button_TouchMethod(item); });
    btn_Close = close.get();
    btn_Close->setScale((sx + sy) / 2);
    btn_Close->setTag(kTagClose);

    auto menu = Menu::create({close});
    menu_Close = menu.get();
    menu_Close->setPosition(675, 850);
    addChild(menu);
}

void LanguageSelection::addLanguageButtons() {
    for (int i = 0; i < kLanguages; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "Language_%d.png", i);
        auto item = MenuItemImage::create(
            picture, picture, [this](MenuItem* pressed) { Button_TouchMethod(pressed); });
        btn_Language[i] = item.get();
        btn_Language[i]->setScale(0.6f * (sx + sy) / 2);
        btn_Language[i]->setTag(i);

        auto menu = Menu::create({item});
        menu_Language[i] = menu.get();
        menu_Language[i]->setPosition(kLanguageSlots[i]);
        addChild(menu);
    }
}

void LanguageSelection::Button_TouchMethod(MenuItem* item) {
    int tag = item->getTag();
    if (tag == kTagClose)
        close();
    else if (tag >= 0 && tag < kLanguages)
        pickLanguage(tag);
    // The background (kTagBackground) only keeps taps away from the screen below.
}

void LanguageSelection::close() {
    // Removing the popup from its parent would release it while its own button is still being
    // pressed; hold on to it until this press is over.
    auto keepAlive = shared_from_this();
    demoClass::NUVPromotion_ShowMoreButton();
    isOpenMultiLanguage = false;
    removeFromParent();
    if (isFromMainScreen)
        demoClass::NUVPromotion_ShowHomeScreenPopup(true);
    playEffect(kButtonClick);
}

void LanguageSelection::pickLanguage(int language) {
    playEffect(kButtonClick);
    // The choice's own chime is not behind the sound switch, unlike every other sound here.
    Engine::current().audio().playEffect("setting button.mp3");

    LanguageID = language;
    SettingsStore& settings = Engine::current().settings();
    settings.setBoolForKey(Keys::IsLocalAppLanguage, true);
    settings.flush();
    settings.setIntegerForKey(Keys::MyMultiLanguageID, language);
    settings.flush();

    isOpenMultiLanguage = false;
    setPosition(kOutOfSight);

    demoClass::My_LanguageCodeIs(language);
    // Whichever screen opened the popup, a new language always starts from the title.
    SceneRoutes::openTitle();
}

void LanguageSelection::recordTouch(const std::vector<Touch*>& touches) {
    if (!touches.empty() && touches.front())
        touch_Location = convertTouchToNodeSpace(*touches.front());
}

void LanguageSelection::onTouchesBegan(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

void LanguageSelection::onTouchesMoved(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}

void LanguageSelection::onTouchesEnded(const std::vector<Touch*>& touches) {
    recordTouch(touches);
}
