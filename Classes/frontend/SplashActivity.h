#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class MemberTable;
class Sprite;
class Touch;
} // namespace engine

// The maker's splash picture with a play picture over it. It waits, without any timer, for a
// finger to be lifted on the play picture; then the title music starts and the title replaces it.
class SplashActivity : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<SplashActivity> create();
    bool init();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void listMembers(engine::MemberTable& table) override;

private:
    void addPictures();
    // Remembers where the first touch of the set lies in this layer; false for an empty set.
    bool rememberTouch(const std::vector<engine::Touch*>& touches);
    void startTitle();

    engine::Size winSize;
    float scaleX = 1, scaleY = 1;
    engine::Sprite* img_Splash = nullptr;
    engine::Sprite* img_Play = nullptr;
    engine::Vec2 touchLocation;
};
