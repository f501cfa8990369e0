#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class MemberTable;
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine

// The popup with the eleven languages and a close button, laid over the title or the level
// screen. Picking a language keeps it, tells the Java side and starts the title over in it.
class LanguageSelection : public engine::Layer {
public:
    static constexpr int kLanguages = 11;

    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<LanguageSelection> create();
    bool init();

    void Button_TouchMethod(engine::MenuItem* item);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void listMembers(engine::MemberTable& table) override;

private:
    void addBackground();
    void addCloseButton();
    void addLanguageButtons();
    void close();
    void pickLanguage(int language);
    void recordTouch(const std::vector<engine::Touch*>& touches);

    engine::Size win_Size;
    float sx = 0, sy = 0;

    engine::MenuItemImage* btn_PopupBackground = nullptr;
    engine::Menu* menu_PopupBackground = nullptr;
    engine::Sprite* img_PopupBox = nullptr;
    engine::MenuItemImage* btn_Close = nullptr;
    engine::Menu* menu_Close = nullptr;
    engine::MenuItemImage* btn_Language[kLanguages] = {};
    engine::Menu* menu_Language[kLanguages] = {};

    engine::Vec2 touch_Location;
};
