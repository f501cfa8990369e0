#pragma once

namespace engine {
class Engine;
}

// Runs one frame for the simulator's commands. Headless, a frame is one engine step of 1/60 s;
// the desktop player also shows the frame in its window and keeps to real time.
class FrameStepper {
public:
    virtual ~FrameStepper() = default;
    // One frame of dt seconds. False when the front end wants to stop (its window was closed):
    // the simulator then runs no more frames.
    virtual bool stepFrame(engine::Engine& engine, float dt) = 0;
};
