#include "frontend/WelCome_Scene.h"

#include "launch/GoogleAnalytics.h"
#include "launch/SceneRoutes.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/Random.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

// The title's creation, its members, its timers and the princess's blinking. The build is in
// WelCome_Scene_Build.cpp, touches and the back key in WelCome_Scene_Touch.cpp, the settings
// panel and the share in WelCome_Scene_SettingPanel.cpp.

using namespace engine;

std::shared_ptr<Scene> WelCome_Scene::scene() {
    auto scene = Scene::create();
    if (auto layer = create())
        scene->addChild(layer);
    return scene;
}

std::shared_ptr<WelCome_Scene> WelCome_Scene::create() {
    auto layer = std::make_shared<WelCome_Scene>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool WelCome_Scene::init() {
    winSize = Engine::current().director().getWinSize();

    chooseLanguage();
    GoogleAnalytics::sendScreen("Moonpetal_WelCome_Scene");
    SharedState::resetAppearanceSelections();
    flag_PanelOpen = false;

    setTouchEnabled(true);
    demoClass::NUVPromotion_ShowMoreButton();
    demoClass::NUVPromotion_ShowHomeScreenPopup(true);
    btnscalex = 1.0f;
    btnscaley = 0.85f;

    addBackground();
    addTitle();
    playTitleSound();
    addGirl();
    addPlayButton();
    addLanguageButton();

    // Touches stay off while the entry animations run.
    setTouchEnabled(false);
    scheduleOnce(
        "clickEnable", [this](float dt) { clickEnable(dt); }, 2.8f);

    squeezeTowardsTop();
    setKeypadEnabled(true);

    create_SettingPanel();
    nameMembers();
    return true;
}

void WelCome_Scene::listMembers(MemberTable& table) {
    table.node("img_Background", img_Background);
    table.node("img_Title", img_Title);
    table.node("img_Girl", img_Girl);
    table.node("img_EyesClosed", img_EyesClosed);
    table.node("img_EyeLash", img_EyeLash);
    table.node("img_PlayButton", img_PlayButton);
    table.node("img_LanguageButton", img_LanguageButton);
    table.node("menu_Setting", menu_Setting);
    table.node("btn_Setting", btn_Setting);
    table.node("btn_Music", btn_Music);
    table.node("btn_Share", btn_Share);
    table.node("ps_Burst", ps_Burst);
    table.value("flag_TitleSound", flag_TitleSound);
    table.value("flag_BlinkPending", flag_BlinkPending);
    table.value("flag_PanelOpen", flag_PanelOpen);
    table.value("panelClickSound", panelClickSound);
    table.value("winSize", winSize);
    table.value("touchLocation", touchLocation);
}

// Scheduled steps ------------------------------------------------------------------------------

void WelCome_Scene::clickEnable(float) {
    setTouchEnabled(true);
}

void WelCome_Scene::TouchEnable(float) {
    setTouchEnabled(true);
}

void WelCome_Scene::ChangeScene(float) {
    SceneRoutes::openLevelScreen();
}

void WelCome_Scene::callFortitle_sound(float) {
    flag_TitleSound = true;
}

void WelCome_Scene::More_delay(float) {
    demoClass::NUVPromotion_ShowMoreButton();
}

// Blinking -------------------------------------------------------------------------------------

// Runs every frame. A blink is pending from the moment it is scheduled until it starts, so the
// next one is counted from the start of the last: the princess blinks every 4 or 5 s.
void WelCome_Scene::Randomcall(float) {
    if (flag_BlinkPending)
        return;
    flag_BlinkPending = true;
    float delay = 4.0f + float(Engine::current().random().next() % 2);
    scheduleOnce(
        "Callforblink", [this](float dt) { Callforblink(dt); }, delay);
}

void WelCome_Scene::Callforblink(float) {
    flag_BlinkPending = false;
    img_EyesClosed->setOpacity(255);
    scheduleOnce(
        "CallforCloseblink", [this](float dt) { CallforCloseblink(dt); }, 0.5f);
}

void WelCome_Scene::CallforCloseblink(float) {
    img_EyesClosed->setOpacity(0);
}
