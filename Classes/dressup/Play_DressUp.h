#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>

// The dress-up level: seven categories of clothes, hair and jewellery.
class Play_DressUp : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<Play_DressUp> create();
    bool init();

    void keyBackClicked() override;
};
