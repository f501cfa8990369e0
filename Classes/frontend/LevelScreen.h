#pragma once

#include "launch/LevelTable.h"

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

// The level screen: one tile for each level of the level table, dimmed while the saved keys
// keep the level closed, a back button to the title and the language button.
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
    void addTiles();
    void dimLockedTiles();
    void tapTile(const Level& level, engine::Sprite* tile, engine::Vec2 at);

    void openLanguagePopup();
    void chooseLevel(const Level& level);
    void backToTitle();
    void recordTouch(const std::vector<engine::Touch*>& touches);
    void playEffect(const std::string& file);

    static bool isOpen(const engine::Sprite* tile);

    engine::Sprite* img_Background = nullptr;
    engine::Sprite* img_Back = nullptr;
    engine::Sprite* img_Language = nullptr;
    // One tile a level, in the order of the level table.
    std::vector<engine::Sprite*> img_Tiles;

    engine::Size win_Size;
    engine::Vec2 touch_Location;
    int chosen_Level = 0; // the LevelId of the level chosen; 0 before any
};
