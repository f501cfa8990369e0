#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class MemberTable;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Sequence;
class Sprite;
class Touch;
} // namespace engine

// The title screen: the logo in the player's language, the princess who slides in and blinks, the
// wiggling play and language buttons, and the fold-out settings panel in the top-left corner.
// Building it starts a new game.
class WelCome_Scene : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<WelCome_Scene> create();
    bool init();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

    // Settings panel.
    void create_SettingPanel();
    void ActionOnSettingPanel(engine::MenuItem* item);
    void EnabledPanel();
    void DisabledPanel();
    void ShowSettingPanel();
    void HideSettingPanel();

    // Scheduled steps.
    void clickEnable(float dt);
    void TouchEnable(float dt);
    void ChangeScene(float dt);
    void callFortitle_sound(float dt);
    void Randomcall(float dt);
    void Callforblink(float dt);
    void CallforCloseblink(float dt);
    void More_delay(float dt);

private:
    void chooseLanguage();
    void addBackground();
    void addTitle();
    void playTitleSound();
    void addGirl();
    void addPlayButton();
    void addLanguageButton();
    void squeezeTowardsTop();

    void openLanguagePopup();
    void pressPlay();
    void pressTitle(engine::Vec2 location);
    void recordTouch(const std::vector<engine::Touch*>& touches);
    void playEffect(const std::string& file);

    void toggleSettingPanel();
    void openSettingPanel();
    void closeSettingPanel();
    void switchMusic();
    void shareScreenshot();
    bool captureTitle();
    void playPanelClick();

    static const char* titleLogoFor(int languageId);
    static std::shared_ptr<engine::Sequence> pressEffect();

    // Sounds more than one part of the title plays.
    static constexpr const char* kTitleVoice = "moonpetal.mp3";
    static constexpr const char* kButtonClick = "Play Button.mp3";
    static constexpr const char* kPanelClick = "other button.mp3";

    engine::Sprite* img_Background = nullptr;
    engine::Sprite* img_Title = nullptr;
    engine::Sprite* img_Girl = nullptr;
    engine::Sprite* img_EyesClosed = nullptr;
    engine::Sprite* img_EyeLash = nullptr;
    engine::Sprite* img_PlayButton = nullptr;
    engine::Sprite* img_LanguageButton = nullptr;

    engine::Menu* menu_Setting = nullptr;
    engine::MenuItemImage* btn_Setting = nullptr;
    engine::MenuItemImage* btn_Music = nullptr;
    engine::MenuItemImage* btn_Share = nullptr;
    engine::ParticleSystem* ps_Burst = nullptr; // the play button's burst, once pressed

    bool flag_TitleSound = false;   // the spoken title may play on a tap of the logo
    bool flag_BlinkPending = false; // a blink is scheduled and has not started yet
    bool flag_PanelOpen = false;
    int panelClickSound = 0; // the last click sound the panel started (0: none)

    engine::Size winSize;
    engine::Vec2 touchLocation;
};
