#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger. The view reports it in frame pixels with the origin top-left; getLocation() gives
// it in design space (origin bottom-left) through the exact-fit design resolution.
class Touch {
public:
    Touch(int id, Vec2 viewPoint, Vec2 location) : id_(id), view_(viewPoint), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    // Where the finger was before its latest move (its start until it first moves), in design
    // space: a stroke is drawn from here to getLocation().
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    void moveTo(Vec2 viewPoint, Vec2 location) {
        previousView_ = view_;
        previous_ = location_;
        view_ = viewPoint;
        location_ = location;
    }
    void setStartLocation(Vec2 p) { start_ = p; }

private:
    int id_;
    Vec2 view_, location_, start_;
    Vec2 previous_ = location_, previousView_ = view_;
};

} // namespace engine
