#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <memory>

// The spa: the princess's facial treatment on four pages of tools.
class HelloWorld : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<HelloWorld> create();
    bool init();

    void keyBackClicked() override;
};
