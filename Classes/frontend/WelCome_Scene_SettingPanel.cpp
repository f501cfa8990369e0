/*
 * Builds the title's gear, music and share buttons and runs what they do. The three share one
 * press handler, which picks the action by the tag of the button pressed. flag_PanelOpen decides
 * whether the gear fans the other two out or folds them back, and they stay disabled until the
 * timer named EnabledPanel fires. Sharing hides the buttons, draws the running scene into a file,
 * and opens the share sheet only once that file is written.
 */
#include "frontend/WelCome_Scene.h"

#include "launch/DesignSpace.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

// The settings panel in the title's top-left corner: the gear that fans out the music switch
// and the share button, and the share's screenshot of the title.

using namespace engine;

namespace {

// The press handler tells the buttons apart by these tags alone, so they must differ from one
// another.
constexpr int kTagGear = 1000;
constexpr int kTagMusic = 1002;
constexpr int kTagShare = 1003;

constexpr const char* kScreenshotFile = "Image_Save.png";

} // namespace

void WelCome_Scene::create_SettingPanel() {
    auto onPress = [this](MenuItem* item) { ActionOnSettingPanel(item); };
    const char* musicPicture = music == 1 ? "Sound_On.png" : "Sound_Off.png";
    auto gear = MenuItemImage::create("Setting.png", "Setting.png", onPress);
    auto musicButton = MenuItemImage::create(musicPicture, musicPicture, onPress);
    auto share = MenuItemImage::create("Share.png", "Share.png", onPress);
    // The members are plain pointers and own nothing: once the local handles go out of scope, they
    // stay valid only while the menu keeps its items.
    btn_Setting = gear.get();
    btn_Music = musicButton.get();
    btn_Share = share.get();

    struct Button {
        MenuItemImage* item;
        int tag;
    };
    for (const Button& b : {Button{btn_Setting, kTagGear}, Button{btn_Music, kTagMusic},
                            Button{btn_Share, kTagShare}}) {
        b.item->setTag(b.tag);
        b.item->setScale(1, 0.8f);
        // All three start on one spot. closeSettingPanel moves the two buttons back to this same
        // point, so both places must change together.
        b.item->setPosition(150, 20);
    }

    // The gear comes last so it draws over the two buttons folded under it.
    auto menu = Menu::create({musicButton, share, gear});
    menu_Setting = menu.get();
    addChild(menu, 50000);
    menu_Setting->setPosition(-100, 950);

    DisabledPanel();
    flag_PanelOpen = false;
}

void WelCome_Scene::ActionOnSettingPanel(MenuItem* item) {
    switch (item->getTag()) {
    case kTagGear:
        toggleSettingPanel();
        break;
    case kTagMusic:
        switchMusic();
        break;
    case kTagShare:
        shareScreenshot();
        break;
    default:
        break;
    }
}

void WelCome_Scene::EnabledPanel() {
    btn_Music->setEnabled(true);
    btn_Share->setEnabled(true);
}

void WelCome_Scene::DisabledPanel() {
    btn_Music->setEnabled(false);
    btn_Share->setEnabled(false);
}

void WelCome_Scene::ShowSettingPanel() {
    btn_Setting->setVisible(true);
    btn_Music->setVisible(true);
    btn_Share->setVisible(true);
}

void WelCome_Scene::HideSettingPanel() {
    btn_Setting->setVisible(false);
    btn_Music->setVisible(false);
    btn_Share->setVisible(false);
}

// Stops the previous click before starting the next, so quick taps don't pile up. An id of 0 means
// no click has been played yet. With sound_var off, the old click is still stopped but no new one
// starts.
void WelCome_Scene::playPanelClick() {
    AudioEngine& audio = Engine::current().audio();
    if (panelClickSound != 0)
        audio.stopEffect(unsigned(panelClickSound));
    if (sound_var)
        panelClickSound = int(audio.playEffect(kPanelClick));
}

void WelCome_Scene::toggleSettingPanel() {
    if (flag_PanelOpen)
        closeSettingPanel();
    else
        openSettingPanel();
}

void WelCome_Scene::openSettingPanel() {
    playPanelClick();
    flag_PanelOpen = true;
    DisabledPanel();
    // Drops a wait left from an earlier opening, so the second counts from this tap. It matches
    // the length of the move below: the buttons take presses once they have arrived.
    unschedule("EnabledPanel");
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, 1);

    Vec2 gear = btn_Setting->getPosition();
    MenuItemImage* fanned[] = {btn_Music, btn_Share};
    for (int k = 1; k <= 2; ++k) {
        MenuItemImage* button = fanned[k - 1];
        // Ends a fold that is still under way; otherwise two moves would pull the button to
        // different places.
        button->stopAllActions();
        button->setScale(1, 0.8f);
        // The step is the button's own width plus a gap of 15. With the gear at x 150 and both
        // buttons 100 wide, step is 115: music goes to 265 and share to 380, at the gear's height.
        float step = button->boundingBox().size.width + 15;
        Vec2 target(gear.x + k * step, gear.y);
        button->runAction(EaseBackOut::create(MoveTo::create(1, target)));
    }
}

void WelCome_Scene::closeSettingPanel() {
    // Without this, closing within a second of opening would let the pending timer enable the
    // buttons after they were folded.
    unschedule("EnabledPanel");
    playPanelClick();
    flag_PanelOpen = false;
    for (MenuItemImage* button : {btn_Music, btn_Share}) {
        button->stopAllActions();
        button->setScale(1, 0.8f);
        button->setEnabled(false);
        button->runAction(MoveTo::create(1, Vec2(150, 20)));
    }
}

// Mutes by volume and leaves the track running, so switching back on resumes it mid-play. Any
// value of music other than 1 counts as off and becomes 1.
void WelCome_Scene::switchMusic() {
    playPanelClick();
    const char* picture;
    if (music == 1) {
        music = 0;
        Engine::current().audio().setBackgroundMusicVolume(0);
        picture = "sound-off-button.png";
    } else {
        music = 1;
        Engine::current().audio().setBackgroundMusicVolume(1.0f);
        picture = "sound-on-button.png";
    }
    // Both states get the picture, or a press would briefly show the old one.
    btn_Music->setNormalImage(picture);
    btn_Music->setSelectedImage(picture);
}

void WelCome_Scene::shareScreenshot() {
    demoClass::NUVPromotion_HideMoreButton();
    DisabledPanel();
    // The timers that give the buttons and touch back are set before the capture, so they also run
    // when it fails and the method returns early.
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, 2);
    scheduleOnce(
        "More_delay", [this](float dt) { More_delay(dt); }, 0.5f);
    setTouchEnabled(false);
    scheduleOnce(
        "TouchEnable", [this](float dt) { TouchEnable(dt); }, 2);
    if (sound_var)
        panelClickSound = int(Engine::current().audio().playEffect(kPanelClick));

    bool saved = captureTitle();
    // captureTitle leaves the panel hidden, so it is shown again here, ahead of the failure
    // return.
    ShowSettingPanel();
    if (!saved) {
        // Nothing was written, so there is nothing to hand to the share sheet.
        log("Image capture failed: %s was not written", kScreenshotFile);
        return;
    }
    log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

// Returns true only when the file was saved. The panel stays hidden afterwards, and the caller has
// to show it again.
bool WelCome_Scene::captureTitle() {
    Engine& e = Engine::current();
    // Frees the pictures of earlier scenes; the title's own stay cached, so a title built again
    // (a language pick) or the level screen's shared buttons need no second decode.
    e.textureCache().removeUnusedTextures();

    auto rt = RenderTexture::create(int(kDesignSize.width), int(kDesignSize.height));
    if (!rt)
        return false;
    // The centre of the 768 by 1024 design space. Nothing has been hidden before this point, so
    // the early return above leaves the title as it was.
    rt->setPosition(384, 512);
    img_PlayButton->setVisible(false);
    img_LanguageButton->setVisible(false);
    HideSettingPanel();
    rt->begin();
    if (Scene* running = e.director().getRunningScene())
        rt->drawNode(*running);
    rt->end();
    img_PlayButton->setVisible(true);
    img_LanguageButton->setVisible(true);
    return rt->saveToFile(kScreenshotFile);
}
