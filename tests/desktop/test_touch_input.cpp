// The window's mouse, fingers and keys become the game's touches and back key, honestly
// converted from window coordinates to frame pixels. Runs on SDL's dummy video driver.

#include "TouchInput.h"

#include "Simulator.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what reaches the game as short texts in the order of arrival, so a test can compare
// the whole sequence at once and an extra or missing touch shows up.
class KeyLayer : public engine::Layer {
public:
    std::vector<std::string> seen; // "began 384 512", "back", ...

    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { note("cancelled", t); }
    void keyBackClicked() override { seen.push_back("back"); }

private:
    void note(const char* phase, const std::vector<engine::Touch*>& touches) {
        for (engine::Touch* touch : touches) {
            engine::Vec2 p = touch->getLocation();
            // Adding a half before the cut to int rounds to the nearest whole unit, so 383.9999
            // reads as 384. This holds for coordinates that are not negative, as they are here.
            seen.push_back(std::string(phase) + " " + std::to_string(int(p.x + 0.5f)) + " " +
                           std::to_string(int(p.y + 0.5f)));
        }
    }
};

// A 480 x 640 window showing a 768 x 1024 frame: window points are 1.6 frame pixels apart.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If an ASSERT fails here, GoogleTest skips the test's body but still runs TearDown, which
        // must therefore cope with members not yet set.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 480, 640, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // A folder of each test's own: CTest runs this suite's tests in parallel processes.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("princess-touch-input-" + std::string(test->name()) + "-" +
                std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(dir_);
        SimOptions options;
        options.dataDir = (dir_ / "data").string();
        options.contentDir = (dir_ / "content").string();
        options.quiet = true;
        sim_ = std::make_unique<Simulator>(options);
        engine::Director& director = sim_->engine().director();
        // Frame and design size are equal, so the two differ only in the direction of y: the frame
        // counts down from the top, the design up from the bottom.
        director.setFrameSize(engine::Size(768, 1024));
        director.attachView();
        director.setDesignResolution(engine::Size(768, 1024),
                                     engine::Director::ResolutionPolicy::ExactFit);
        auto scene = engine::Scene::create();
        auto layer = std::make_shared<KeyLayer>();
        // Only a plain pointer is kept; the scene owns the layer once this function's shared
        // pointer is gone.
        layer_ = layer.get();
        scene->addChild(layer);
        director.runWithScene(scene);
        sim_->frames(1);
        layer_->setTouchEnabled(true);
        layer_->setKeypadEnabled(true);
        // Given the frame size, not the window's: the ratio of the two, 768 / 480 = 1.6, is what
        // turns window points into frame pixels.
        input_ = std::make_unique<TouchInput>(window_, engine::Size(768, 1024));
    }

    // Takes things down in the reverse order of SetUp: the input goes before the window it was
    // given, and the simulator before the folder with its data.
    void TearDown() override {
        input_.reset();
        sim_.reset();
        // Null when the window could not be created.
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::filesystem::remove_all(dir_);
    }

    // Hands the event over directly, not through SDL's queue, so no event of the system gets in
    // between. The result tells whether the event was taken as input for the game.
    bool send(const SDL_Event& event) { return input_->handle(event, sim_->engine().touches()); }

    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID in which; the
    // default 0 stands for a real mouse.
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                                 Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's
    // window points.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // SDL sets repeat to nonzero for the key presses it sends while a key is held down.
    static SDL_Event key(SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }

    SDL_Window* window_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<Simulator> sim_;
    // Not owned; it is valid only while sim_ keeps the scene.
    KeyLayer* layer_ = nullptr;
    std::unique_ptr<TouchInput> input_;
};

TEST_F(TouchInputTest, LeftButtonIsAFingerInFramePixels) {
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320)));
    // Taken because the button is down. In x, 60 * 1.6 = 96; in y, 40 * 1.6 = 64 from the top,
    // which is 1024 - 64 = 960 from the bottom.
    EXPECT_TRUE(send(mouseMotion(60, 40)));
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONUP, 480, 640)));
    // Window (240, 320) is frame (384, 512), design (384, 512); window (60, 40) is frame
    // (96, 64), design (96, 960); the far corner is design (768, 0).
    EXPECT_EQ(layer_->seen,
              (std::vector<std::string>{"began 384 512", "moved 96 960", "ended 768 0"}));
}

TEST_F(TouchInputTest, MotionWithoutAPressAndOtherButtonsAreNotTouches) {
    // No button is down, so there is no touch to move.
    EXPECT_FALSE(send(mouseMotion(10, 10)));
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(layer_->seen.empty());
}

TEST_F(TouchInputTest, FingersAreTouchesAndTheirMouseEchoIsIgnored) {
    EXPECT_TRUE(send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)));
    // The same press told again as a mouse event; if it were taken, one tap would reach the game
    // as two touches.
    EXPECT_FALSE(
        send(mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(send(mouseMotion(250, 330, SDL_TOUCH_MOUSEID)));
    // 0.25 * 768 = 192 across, and 0.75 * 1024 = 768 from the top, which is 256 from the bottom.
    EXPECT_TRUE(send(finger(SDL_FINGERMOTION, 77, 0.25f, 0.75f)));
    EXPECT_TRUE(send(finger(SDL_FINGERUP, 77, 0.25f, 0.75f)));
    EXPECT_FALSE(send(finger(SDL_FINGERUP, 77, 0.25f, 0.75f))) << "that finger is up already";
    EXPECT_EQ(layer_->seen,
              (std::vector<std::string>{"began 384 512", "moved 192 256", "ended 192 256"}));
}

TEST_F(TouchInputTest, EscBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK})
        EXPECT_TRUE(send(key(code)));
    // Otherwise holding the key would go back again and again.
    EXPECT_FALSE(send(key(SDLK_ESCAPE, 1))) << "a held key does not repeat";
    EXPECT_FALSE(send(key(SDLK_SPACE)));
    EXPECT_EQ(layer_->seen, (std::vector<std::string>{"back", "back", "back"}));
}

TEST_F(TouchInputTest, LosingTheWindowCancelsTouchesStillDown) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320));
    // The touch is cancelled at the last place it was seen, which is where the button went down.
    input_->cancelAll(sim_->engine().touches());
    // The game has already been told that this touch was cancelled, so a later release must not
    // reach it as an end.
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONUP, 240, 320))) << "that touch is over";
    EXPECT_EQ(layer_->seen, (std::vector<std::string>{"began 384 512", "cancelled 384 512"}));
}

} // namespace
