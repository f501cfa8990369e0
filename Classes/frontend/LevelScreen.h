#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class MemberTable;
class Sprite;
class Touch;
} // namespace engine

// The level screen: one tile each for the spa, the makeup and the dress-up, dimmed while the
// saved keys keep the level closed, a back button to the title and the language button.
class LevelScreen : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<LevelScreen> create();
    bool init();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

    // Scheduled steps.
    void soundPlay(float dt);
    void clickEnable(float dt);
    void ChangeScene(float dt);

private:
    void addBackgroundAndButtons();
    engine::Sprite* addTile(const char* picture, engine::Vec2 position);
    void dimLockedTiles();

    void openLanguagePopup();
    void chooseLevel(int level, engine::Vec2 burstAt);
    void backToTitle();
    void recordTouch(const std::vector<engine::Touch*>& touches);
    void playEffect(const std::string& file);

    static bool isOpen(const engine::Sprite* tile);

    engine::Sprite* img_Background = nullptr;
    engine::Sprite* img_Back = nullptr;
    engine::Sprite* img_Language = nullptr;
    engine::Sprite* img_TileSpa = nullptr;
    engine::Sprite* img_TileMakeup = nullptr;
    engine::Sprite* img_TileDressup = nullptr;

    engine::Size win_Size;
    engine::Vec2 touch_Location;
    int chosen_Level = 0; // 1 dress-up, 2 makeup, 3 spa
};
