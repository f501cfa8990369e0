#pragma once

#include "HostSession.h"

#include "engine/base/Geometry.h"

#include <utility>
#include <vector>

namespace engine {
class TouchDispatcher;
}

// Where the window's touches and back key go: the game's host session when playing, which checks
// them as it checks a device's, or the engine's touch dispatcher itself (a test of the window's
// input alone). Not owning either.
class TouchSink {
public:
    using Touches = std::vector<std::pair<int, engine::Vec2>>;

    TouchSink(HostSession& session) : session_(&session) {}                // NOLINT: a view of it
    TouchSink(engine::TouchDispatcher& touches) : dispatcher_(&touches) {} // NOLINT: a view of it

    void touches(HostSession::TouchPhase phase, const Touches& touches) const;
    void backKey() const;

private:
    HostSession* session_ = nullptr;
    engine::TouchDispatcher* dispatcher_ = nullptr;
};
