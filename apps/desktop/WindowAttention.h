#pragma once

#include <SDL.h>

// Whether the player is looking at the window: losing the focus, being minimised or hidden
// sends the game to the background once; getting the focus back or being restored brings it
// back once.
class WindowAttention {
public:
    enum class Change { None, Lost, Regained };

    Change onWindowEvent(Uint8 event);
    bool away() const { return away_; }

private:
    bool away_ = false;
};
