#pragma once

// Turns the host's frame times into the game's steps. Each step is the time since the previous
// step, so the game keeps real time whatever the display's rate; a frame that comes sooner than
// the animation interval after the last step is drawn without a step; and no step is longer than
// kLongestStep, so a stall (a slow frame, a debugger, a busy device) does not fast-forward the
// game.
class FrameClock {
public:
    static constexpr double kLongestStep = 0.1;
    // A frame this much early still steps: display timestamps jitter around the interval.
    static constexpr double kEarlySlack = 0.002;

    // The seconds to step for a frame at time now (seconds on a monotonic clock), or 0 when the
    // frame comes too soon after the last step. The first frame steps one interval.
    double advance(double now, double interval);
    // The next frame steps one interval, as the first one (after a pause or a lost surface).
    void restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0;
};
