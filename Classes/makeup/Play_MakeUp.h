#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>

// The makeup level: nine categories of makeup, hair and jewellery.
class Play_MakeUp : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<Play_MakeUp> create();
    bool init();

    void keyBackClicked() override;
};
