#pragma once

#include "engine/base/Geometry.h"

// The window's geometry. The player draws the game over the whole window, stretched exactly as
// the game's own exact-fit policy stretches the design space onto a device's screen; the window
// starts with the frame's shape so nothing is distorted until the player reshapes it.
class WindowFit {
public:
    // The largest size of the frame's shape that fits the usable area (at least 1 x 1).
    static engine::Size initialSize(engine::Size frame, engine::Size usable);
    // A point in window coordinates (origin top-left) as frame pixels (origin top-left).
    static engine::Vec2 windowToFrame(engine::Vec2 point, engine::Size window, engine::Size frame);
};
