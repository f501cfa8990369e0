#pragma once

#include "FramePacer.h"
#include "FrameStepper.h"
#include "PlayRecorder.h"
#include "PlayerOptions.h"
#include "Script.h"
#include "SdlVideo.h"
#include "TouchInput.h"
#include "TraceWriter.h"
#include "WindowAttention.h"

#include <SDL.h>

#include <memory>
#include <string>

class Simulator;

// The game in a real window with real sound. Without a script the player plays: mouse and
// fingers touch, the back keys are the back key, and losing the window's focus or minimising it
// sends the game to the background. With a script the commands run in the window, each frame
// drawn and shown at 60 frames a second, and the window closes at the end.
class DesktopPlayer : public FrameStepper {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitNotWritten = 1; // the recording or the trace could not be written
    static constexpr int kExitNoDisplay = 3;

    DesktopPlayer(PlayerOptions options, Script script);
    ~DesktopPlayer() override;

    // Opens the window and plays (or runs the script) until the window closes. The exit code.
    int run();

    // A script's frame: shown in the window, at real speed.
    bool stepFrame(engine::Engine& engine, float dt) override;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    static bool hasDisplay();
    bool openWindow();
    bool startGame();
    void startFromAFreshInstallIfAsked();
    bool followWithTrace();
    bool finishTraceAndRecording();
    bool writeRecording() const;
    void reportSetup(bool vsync);
    void followScenes();
    void watchForShare();
    void play();
    void endFrame(engine::Engine& engine);
    // Handles what the window has queued; false when it was closed. Input reaches the game only
    // when interactive.
    bool pumpEvents(bool interactive);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void printStats() const;

    PlayerOptions options_;
    Script script_;
    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    // Both outlive the game, which tells them about its last frame.
    PlayRecorder recorder_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Simulator> game_;
    std::unique_ptr<TouchInput> input_;
    std::unique_ptr<FramePacer> pacer_;
    WindowAttention attention_;
};
