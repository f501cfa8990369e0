#pragma once

#include "engine/app/Application.h"

// The application delegate: the launch, and going to the background and back.
class GameLauncher : public engine::Application {
public:
    GameLauncher();
    ~GameLauncher() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
