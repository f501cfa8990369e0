#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

// A point of a script: design coordinates, or "@NAME", the centre of a node found when the
// command runs.
struct ScriptPoint {
    std::string name; // empty: use at
    engine::Vec2 at;

    bool isNamed() const { return !name.empty(); }
};

// One parsed line of a script.
struct ScriptCommand {
    enum class Kind {
        Launch,
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Back,
        Background,
        Foreground,
        Java,
        Dump,
        Screenshot
    };

    Kind kind = Kind::Launch;
    int line = 0;                    // from 1
    int frames = 0;                  // wait, frames; the moves of a drag
    std::vector<ScriptPoint> points; // down, move, up, cancel, tap: one; drag: from and to
    std::string name;                // java: the native method; screenshot: the file
    std::string argument;            // java: the rest of the line

    // The command's word as written in scripts ("tap", "screenshot").
    static const char* word(Kind kind);
};
