#pragma once

#include "TouchSink.h"

#include "engine/base/Geometry.h"

#include <SDL.h>

#include <map>

// Turns the window's mouse, fingers and keys into the game's touches (in frame pixels) and the
// back key. The left mouse button is one finger; each touch-screen finger is another.
class TouchInput {
public:
    TouchInput(SDL_Window* window, engine::Size frame) : window_(window), frame_(frame) {}

    // True when the event was input for the game (and was handed on).
    bool handle(const SDL_Event& event, const TouchSink& touches);
    // Ends every touch still down (the window lost the player's attention).
    void cancelAll(const TouchSink& touches);

    static bool isBackKey(SDL_Keycode key);

private:
    engine::Vec2 fromWindow(int x, int y) const;
    engine::Vec2 fromFinger(float x, float y) const;
    bool handleMouse(const SDL_Event& event, const TouchSink& touches);
    bool handleFinger(const SDL_Event& event, const TouchSink& touches);
    int idForFinger(SDL_FingerID finger);

    SDL_Window* window_;
    engine::Size frame_;
    bool mouseDown_ = false;
    engine::Vec2 mouseAt_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, engine::Vec2> fingerAt_;
    int nextFingerId_ = 1; // 0 is the mouse
};
