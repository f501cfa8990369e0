#pragma once

#include "HostSession.h"
#include "PlayRecorder.h"
#include "WebGlContext.h"

#include "engine/base/Json.h"

#include <cstdint>
#include <memory>
#include <string>

// The game in a browser page: the host session of the device build driven by the page's events.
// The canvas's WebGL context is the surface; pointer events are touches (every pointer a
// finger); Escape and the browser's back are the back key; a hidden tab is the background.
//
// In lockstep the game runs only when told, the way the simulator's scripts run it: advance(n)
// steps n frames of 1/60 s, every touch is handed over and then one frame is stepped, and the
// back key steps none. That is what lets the browser test compare the page with the simulator
// event for event. Otherwise the game keeps real time from the page's animation frames.
class WebPage {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    struct Options {
        std::string language = "en";
        bool lockstep = false;
        uint32_t seed = 1;   // the game's random draws, as the simulator's --seed
        bool record = false; // write down what the player does as a simulator script
    };

    explicit WebPage(Options options);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Makes the WebGL context on the canvas and launches the game on a surface of this size in
    // pixels. False with a log line when the page cannot show the game.
    bool start(int width, int height);

    // One animation frame of the page at time now (seconds): real time unless in lockstep.
    void animationFrame(double now);
    // Lockstep: n frames of 1/60 s, then the picture is drawn.
    void advance(int frames);
    long framesStepped() const;

    // A touch in the canvas's pixels (origin top-left); phase 0 began, 1 moved, 2 ended,
    // 3 cancelled.
    void touch(int phase, int id, double x, double y);
    void backKey();
    void hidden();
    void visible();

    // The centre of the first node of that name in the shown scene, in design units, as the
    // simulator's @NAME; null when there is none.
    engine::Json centreOf(const std::string& name) const;
    // The simulator's java command: a native method the Java side would call. False for an
    // unknown name.
    bool callNativeMethod(const std::string& method, const std::string& argument);
    // Emits a dump event, as the simulator's dump.
    void dump();
    // What the player did so far as a simulator script; empty when not recording.
    std::string recording() const;

private:
    // The browser may take the WebGL context away (a GPU reset, too many pages with contexts)
    // and give it back; the game keeps running meanwhile and is drawn again on the new one, as
    // the device build does when its surface comes back.
    void listenForContextLoss();
    void contextRestored();
    void stepOneFrame();
    void draw();

    Options options_;
    std::unique_ptr<WebGlContext> gl_;
    PlayRecorder recorder_;
    HostSession session_;
    int width_ = 0, height_ = 0;
};
