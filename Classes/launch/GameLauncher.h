#pragma once

#include "launch/GameScenes.h"

#include "engine/app/Application.h"

// The application delegate: the launch, and going to the background and back. It keeps the
// game's scenes and level table for as long as the game runs.
class GameLauncher : public engine::Application {
public:
    explicit GameLauncher(GameScenes scenes);
    ~GameLauncher() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const GameScenes& scenes() const { return scenes_; }
    // The launcher of the running engine; null when there is no engine or another delegate.
    static const GameLauncher* running();

private:
    GameScenes scenes_;
};
