/*
 * Sorts each SDL event into mouse, finger or back key, converts its position to frame pixels and
 * passes it to the sink given with the call. Between events it remembers which touches are down
 * and where they last were. That lets it drop moves and releases that belong to no touch, and lets
 * cancelAll end everything at its last position. After a cancel, a finger or button still held is
 * ignored until it is pressed anew.
 */
#include "TouchInput.h"

#include "WindowFit.h"

#include <utility>
#include <vector>

namespace {

using Touches = TouchSink::Touches;
using Phase = HostSession::TouchPhase;
constexpr int kMouseId = 0;

} // namespace

bool TouchInput::isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

engine::Vec2 TouchInput::fromWindow(int x, int y) const {
    int w = 0, h = 0;
    // Read for every event, so a resized window maps correctly at once. Mouse positions are in
    // these same window units, which can differ from pixels on a high-density display.
    SDL_GetWindowSize(window_, &w, &h);
    return WindowFit::windowToFrame(engine::Vec2(float(x), float(y)),
                                    engine::Size(float(w), float(h)), frame_);
}

// Fingers come as fractions of the window.
engine::Vec2 TouchInput::fromFinger(float x, float y) const {
    // Needs no window size: 0.5 across a frame 768 wide is 384.
    return engine::Vec2(x * frame_.width, y * frame_.height);
}

bool TouchInput::handle(const SDL_Event& event, const TouchSink& touches) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return handleMouse(event, touches);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return handleFinger(event, touches);
    case SDL_KEYDOWN:
        // A held key sends repeats; only the first press counts as the back key.
        if (event.key.repeat || !isBackKey(event.key.keysym.sym))
            return false;
        touches.backKey();
        return true;
    default:
        return false;
    }
}

bool TouchInput::handleMouse(const SDL_Event& event, const TouchSink& touches) {
    // SDL also reports fingers as a mouse; those arrive as fingers already.
    if (event.type == SDL_MOUSEMOTION) {
        // Movement with the button up is hovering, which is no touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            return false;
        mouseAt_ = fromWindow(event.motion.x, event.motion.y);
        touches.touches(Phase::Moved, Touches{{kMouseId, mouseAt_}});
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
    // A press while pressed, or a release of a press that was cancelled, is nothing new.
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_)
        return false;
    mouseDown_ = down;
    mouseAt_ = fromWindow(event.button.x, event.button.y);
    if (down)
        touches.touches(Phase::Began, Touches{{kMouseId, mouseAt_}});
    else
        touches.touches(Phase::Ended, Touches{{kMouseId, mouseAt_}});
    return true;
}

int TouchInput::idForFinger(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end())
        return found->second;
    // Ids are not reused: a finger that lifts and returns gets a new one, even if SDL gives it the
    // same finger id.
    int id = nextFingerId_++;
    fingers_[finger] = id;
    return id;
}

bool TouchInput::handleFinger(const SDL_Event& event, const TouchSink& touches) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    engine::Vec2 at = fromFinger(f.x, f.y);
    bool known = fingers_.count(f.fingerId) != 0;
    if (event.type == SDL_FINGERDOWN) {
        if (known)
            return true;
        int id = idForFinger(f.fingerId);
        fingerAt_[id] = at;
        touches.touches(Phase::Began, Touches{{id, at}});
        return true;
    }
    if (!known)
        return false;
    // Safe to index only after the check above: for an unknown finger the map would insert id 0,
    // which is the mouse's.
    int id = fingers_[f.fingerId];
    fingerAt_[id] = at;
    if (event.type == SDL_FINGERMOTION) {
        touches.touches(Phase::Moved, Touches{{id, at}});
        return true;
    }
    touches.touches(Phase::Ended, Touches{{id, at}});
    // Both maps must forget the finger. Left in fingers_, its next press would be taken for one
    // already down; left in fingerAt_, cancelAll would cancel a touch that has ended.
    fingers_.erase(f.fingerId);
    fingerAt_.erase(id);
    return true;
}

void TouchInput::cancelAll(const TouchSink& touches) {
    Touches down;
    if (mouseDown_)
        down.push_back({kMouseId, mouseAt_});
    for (const auto& [id, at] : fingerAt_)
        down.push_back({id, at});
    mouseDown_ = false;
    fingers_.clear();
    fingerAt_.clear();
    // All touches go in one Cancelled call, and a second cancelAll in a row sends nothing.
    if (!down.empty())
        touches.touches(Phase::Cancelled, down);
}
