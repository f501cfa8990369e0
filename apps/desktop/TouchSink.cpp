/*
 * Passes touches and the back key to the one target the sink was built with. Each constructor sets
 * one of the two pointers, so a null session_ means that dispatcher_ is the one to use.
 */
#include "TouchSink.h"

#include "engine/input/TouchDispatcher.h"

void TouchSink::touches(HostSession::TouchPhase phase, const Touches& touches) const {
    if (session_) {
        // The session takes two parallel lists: touches {0, a} and {3, b} become ids 0, 3 and
        // points a, b.
        std::vector<int> ids;
        std::vector<engine::Vec2> points;
        ids.reserve(touches.size());
        points.reserve(touches.size());
        for (const auto& [id, at] : touches) {
            ids.push_back(id);
            points.push_back(at);
        }
        session_->touches(phase, ids, points);
        return;
    }
    switch (phase) {
    case HostSession::TouchPhase::Began:
        dispatcher_->touchesBegan(touches);
        break;
    case HostSession::TouchPhase::Moved:
        dispatcher_->touchesMoved(touches);
        break;
    case HostSession::TouchPhase::Ended:
        dispatcher_->touchesEnded(touches);
        break;
    case HostSession::TouchPhase::Cancelled:
        dispatcher_->touchesCancelled(touches);
        break;
    }
}

void TouchSink::backKey() const {
    if (session_)
        session_->backKey();
    else
        dispatcher_->backKey();
}
