/*
 * Folds SDL's overlapping window events into one flag: a window that loses focus and is then
 * minimised reports Lost once, and the first return event reports Regained once.
 */
#include "WindowAttention.h"

WindowAttention::Change WindowAttention::onWindowEvent(Uint8 event) {
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (away_)
            return Change::None;
        away_ = true;
        return Change::Lost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        if (!away_)
            return Change::None;
        away_ = false;
        return Change::Regained;
    default:
        return Change::None;
    }
}
