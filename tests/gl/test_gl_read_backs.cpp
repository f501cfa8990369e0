// Painting through the GL ES 2 renderer never reads the GPU back: the spa's face is kept for a
// lost context only when the host pauses, and that copy brings the painted face back.

#include "Script.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "image_difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using image_difference::meanDifference;

class GlReadBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context_ = engine::EglPbufferContext::create(768, 1024, &why);
        if (!context_)
            GTEST_SKIP() << "no headless GL here: " << why;
        data_ =
            fs::path(::testing::TempDir()) / ("princess-gl-readback-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        SharedState::resetToProcessStart();
        auto renderer = engine::GlesRenderer::create(768, 1024);
        ASSERT_NE(renderer, nullptr);
        gl_ = renderer.get();
        SimOptions options;
        options.dataDir = data_.string();
        options.quiet = true;
        SimBackends backends;
        backends.renderer = std::move(renderer);
        sim_ = std::make_unique<Simulator>(options, std::move(backends));
        Script::Error error;
        ASSERT_TRUE(
            Script::load(std::string(PRINCESS_SOURCE_DIR) + "/tests/scripts/spa.sim", spa_, error))
            << error.text();
    }
    void TearDown() override {
        sim_.reset();
        std::error_code ignored;
        fs::remove_all(data_, ignored);
    }
    // The spa script's commands, without its screenshots (reading a picture back is their
    // job), up to the given one.
    void play(size_t upTo = SIZE_MAX) {
        const auto& commands = spa_.commands();
        for (size_t i = 0; i < commands.size() && i < upTo; ++i)
            if (commands[i].kind != ScriptCommand::Kind::Screenshot)
                Script::runCommand(*sim_, commands[i]);
    }
    size_t firstScreenshot() const {
        const auto& commands = spa_.commands();
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].kind == ScriptCommand::Kind::Screenshot)
                return i;
        return commands.size();
    }
    engine::Image picture() {
        engine::Renderer& renderer = sim_->engine().renderer();
        sim_->engine().director().drawScene(renderer);
        return renderer.readPixels();
    }

    std::unique_ptr<engine::EglPbufferContext> context_;
    fs::path data_;
    engine::GlesRenderer* gl_ = nullptr;
    std::unique_ptr<Simulator> sim_;
    Script spa_;
};

} // namespace

TEST_F(GlReadBackTest, AWholeSpaPlayReadsNothingBack) {
    play();
    EXPECT_TRUE(sim_->engine().settings().getBoolForKey("ENTRY")) << "the spa was not finished";
    EXPECT_EQ(gl_->readBackCount(), 0u);
}

TEST_F(GlReadBackTest, ThePausesCopyBringsThePaintedFaceBackAfterALostContext) {
    play(firstScreenshot()); // page 1 painted
    engine::Image painted = picture();
    const size_t readsForThePicture = gl_->readBackCount();

    sim_->background();
    // The face, the one picture drawn into since the start, is copied once; a second pause
    // with nothing new drawn copies nothing.
    EXPECT_EQ(gl_->readBackCount(), readsForThePicture + 1);
    sim_->foreground();
    sim_->background();
    EXPECT_EQ(gl_->readBackCount(), readsForThePicture + 1);

    context_.reset();
    context_ = engine::EglPbufferContext::create(768, 1024, nullptr);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(gl_->rebuild());
    sim_->foreground();
    EXPECT_EQ(meanDifference(picture(), painted), 0.0);
}

TEST_F(GlReadBackTest, WithoutAPauseALostContextLosesThePaint) {
    // What the pause's copy is for: a face painted and lost unpaused comes back unpainted.
    play(firstScreenshot());
    engine::Image painted = picture();
    context_.reset();
    context_ = engine::EglPbufferContext::create(768, 1024, nullptr);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(gl_->rebuild());
    EXPECT_GT(meanDifference(picture(), painted), 0.0);
}
