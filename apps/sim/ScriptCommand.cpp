/*
 * Maps a command kind back to its script word, so that log lines can name a command as its author
 * typed it.
 */
#include "ScriptCommand.h"

// These words must match the keys of the grammar table in Script.cpp, which maps the other way.
const char* ScriptCommand::word(Kind kind) {
    switch (kind) {
    case Kind::Launch:
        return "launch";
    case Kind::Wait:
        return "wait";
    case Kind::Frames:
        return "frames";
    case Kind::Down:
        return "down";
    case Kind::Move:
        return "move";
    case Kind::Up:
        return "up";
    case Kind::Cancel:
        return "cancel";
    case Kind::Tap:
        return "tap";
    case Kind::Drag:
        return "drag";
    case Kind::Back:
        return "back";
    case Kind::Background:
        return "background";
    case Kind::Foreground:
        return "foreground";
    case Kind::Java:
        return "java";
    case Kind::Dump:
        return "dump";
    case Kind::Screenshot:
        return "screenshot";
    }
    return "?";
}
