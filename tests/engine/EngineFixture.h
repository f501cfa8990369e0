#pragma once

// A fixture for engine tests: a live engine over a fresh writable directory and a small content
// directory of pictures made by the test, on the fixed 1/60 s clock, with helpers to step
// frames, run a scene and touch the screen in design coordinates.

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name)
            if (c == '/')
                c = '_';
        root_ =
            (std::filesystem::path(::testing::TempDir()) / "princess-engine-tests" / name).string();
        std::filesystem::remove_all(root_);
        contentDir_ = root_ + "/content";
        writableDir_ = root_ + "/data";
        std::filesystem::create_directories(contentDir_);
        makeEngine();
    }

    void TearDown() override {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A fresh engine over the same directories (the earlier one goes first).
    void makeEngine() {
        engine_.reset();
        engine::Engine::Config config;
        config.contentDir = contentDir_;
        config.writableDir = writableDir_;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }

    engine::Engine& engine() { return *engine_; }
    engine::Director& director() { return engine_->director(); }
    engine::TouchDispatcher& touches() { return engine_->touches(); }
    engine::EventStream& events() { return engine_->events(); }

    // Steps whole frames of the main loop (headless: nothing drawn).
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->stepFrame(kFrame);
    }
    long frameCount() const { return engine_->director().getTotalFrames(); }

    // Replaces the running scene and steps the frame that switches to it.
    void runScene(std::shared_ptr<engine::Scene> scene) {
        director().replaceScene(std::move(scene));
        frames(1);
    }
    // A plain scene holding the given node, running from the next frame on.
    engine::Scene& runSceneWith(std::shared_ptr<engine::Node> node) {
        auto scene = engine::Scene::create();
        scene->addChild(std::move(node));
        engine::Scene& ref = *scene;
        runScene(scene);
        return ref;
    }

    // Writes a w x h PNG of one colour into the content directory.
    void writePicture(const std::string& name, int w, int h, SDL_Color colour = {255, 0, 0, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        int saved = IMG_SavePNG(s, (contentDir_ + "/" + name).c_str());
        SDL_FreeSurface(s);
        ASSERT_EQ(saved, 0) << IMG_GetError();
    }

    // Touches in design coordinates, sent as the view reports them (pixels, origin top-left).
    void touchDown(engine::Vec2 p, int id = 0) { touches().touchesBegan({{id, toView(p)}}); }
    void touchMove(engine::Vec2 p, int id = 0) { touches().touchesMoved({{id, toView(p)}}); }
    void touchUp(engine::Vec2 p, int id = 0) { touches().touchesEnded({{id, toView(p)}}); }
    // Down, a frame, up, a frame: a finger tapping.
    void tap(engine::Vec2 p, int id = 0) {
        touchDown(p, id);
        frames(1);
        touchUp(p, id);
        frames(1);
    }
    engine::Vec2 toView(engine::Vec2 design) const {
        return engine_->director().convertToUI(design);
    }

    // The "scene" field of every scene event so far.
    std::vector<std::string> sceneEvents() const {
        std::vector<std::string> names;
        for (const auto& e : engine_->events().eventsOfType("scene"))
            names.push_back(e.fields.get("scene").asString());
        return names;
    }

    std::string root_, contentDir_, writableDir_;
    std::unique_ptr<engine::Engine> engine_;
};
