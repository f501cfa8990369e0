#pragma once

#include "HostSession.h"

#include "engine/base/Geometry.h"

#include <string>
#include <utility>
#include <vector>

// Writes down what a player did as a simulator script, so a play in the window, on the page or
// on a device can be played again in princess-sim frame for frame: the launch, the frames between
// two inputs, touches in design units, the back key, background and foreground, and the Java
// side's native methods. The session tells it every input it hands the game, in the order the
// game gets them, and every frame it steps.
//
// A script has one finger: the first finger down is the one written, until it lifts; others
// touching meanwhile are left out with a comment. A touch command of a script is followed by a
// frame of its own, so the session hands the game at most one touch a frame while it records.
class PlayRecorder {
public:
    using Touches = std::vector<std::pair<int, engine::Vec2>>;

    void launched(engine::Size view, const std::string& language);
    void viewResized(engine::Size view);
    void frameStepped() { ++frames_; }
    // Touches the game takes, at their design points.
    void touched(HostSession::TouchPhase phase, const Touches& designPoints);
    void backKey();
    void background();
    void foreground();
    void nativeMethod(const std::string& method, const std::string& argument);

    // The script so far, ending with the frames played since the last input.
    std::string text() const;
    long framesRecorded() const { return totalFrames_ + frames_; }

private:
    void command(const std::string& line, bool stepsAFrame);
    void comment(const std::string& line);
    void writeFramesSinceLastCommand();
    static std::string point(engine::Vec2 p);

    std::string script_;
    long frames_ = 0;        // steps since the last command
    long totalFrames_ = 0;   // steps before it
    bool owesFrame_ = false; // the last command was a touch, which steps a frame when played
    bool fingerDown_ = false;
    int finger_ = 0;
    bool othersNoted_ = false;
};
