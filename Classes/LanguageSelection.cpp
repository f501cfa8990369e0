#include "LanguageSelection.h"

#include "SharedState.h"
#include "WelCome_Scene.h"
#include "demoClass.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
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

std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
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
    winSize = Engine::current().director().getWinSize();
    sx = winSize.width / 768;
    sy = winSize.height / 1024;

    addBackground();
    addCloseButton();
    addLanguageButtons();
    return true;
}

void LanguageSelection::addBackground() {
    auto onPress = [this](MenuItem* item) { Button_TouchMethod(item); };
    // Being a menu item, the full-screen background takes every tap that misses the buttons, so
    // nothing under the popup reacts.
    auto background = MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", onPress);
    btn_PopupBackground = background.get();
    btn_PopupBackground->setName("btn_PopupBackground");
    btn_PopupBackground->setScale(sx, sy);
    btn_PopupBackground->setTag(kTagBackground);

    auto menu = Menu::create({background});
    menu_PopupBackground = menu.get();
    menu_PopupBackground->setName("menu_PopupBackground");
    menu_PopupBackground->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(menu);

    auto box = Sprite::create("PopUp_Box.png");
    box->setName("img_PopupBox");
    Size itemSize = btn_PopupBackground->getContentSize();
    box->setPosition(itemSize.width / 2, itemSize.height / 2);
    btn_PopupBackground->addChild(box);
}

void LanguageSelection::addCloseButton() {
    auto close = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png",
                                       [this](MenuItem* item) { Button_TouchMethod(item); });
    btn_Close = close.get();
    btn_Close->setName("btn_Close");
    btn_Close->setScale((sx + sy) / 2);
    btn_Close->setTag(kTagClose);

    auto menu = Menu::create({close});
    menu_Close = menu.get();
    menu_Close->setName("menu_Close");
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
        btn_Language[i]->setName(indexed("btn_Language", i));
        btn_Language[i]->setScale(0.6f * (sx + sy) / 2);
        btn_Language[i]->setTag(i);

        auto menu = Menu::create({item});
        menu_Language[i] = menu.get();
        menu_Language[i]->setName(indexed("menu_Language", i));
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
    Engine::current().director().replaceScene(WelCome_Scene::scene());
}

void LanguageSelection::recordTouch(const std::vector<Touch*>& touches) {
    if (!touches.empty() && touches.front())
        touchLocation = convertTouchToNodeSpace(*touches.front());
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
