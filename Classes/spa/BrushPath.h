#pragma once

#include "engine/base/Geometry.h"

// The points a mask stroke stamps the brush at: from the brush's place under the finger back
// towards where the finger was, one design unit apart, as many as the stroke's length holds.
// A finger can report a point as far away as it likes, so the stamps are counted and found in
// doubles, and only those that can reach a given area are ever visited.
class BrushPath {
public:
    // The first stamp at start, the others along towards (start + towards), length apart from it.
    BrushPath(engine::Vec2 start, engine::Vec2 towards, float length);

    // How many stamps the stroke has; 0 when its length is not a finite number.
    double stampCount() const { return count_; }
    // Where stamp i lies (0 <= i < stampCount()).
    engine::Vec2 stamp(double i) const;
    engine::Vec2 lastStamp() const { return stamp(count_ - 1); }

    // The stamps first, first + 1, ... that may lie inside area: every stamp inside it is among
    // them, and there are never more than the area's diagonal and a few, however long the
    // stroke. count is 0 when the stroke misses the area.
    struct Range {
        double first;
        long count;
    };
    Range stampsWithin(const engine::Rect& area) const;

private:
    engine::Vec2 start_, towards_;
    float length_;
    double count_;
};
