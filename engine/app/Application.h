#pragma once

namespace engine {

// The game's delegate: the engine calls it when the game starts and when the application goes to
// the background or comes back.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
