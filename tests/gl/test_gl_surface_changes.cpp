// The device hands its surface over again: after a rotation or a split screen with the same GL
// context (the view takes the new size, every texture stays, the game hears nothing), and after
// the context was lost with a new size as well (everything made again, the game hears it is
// back). On Mesa's headless EGL, through the host session as a device drives it.

#include "HostSession.h"
#include "SceneTree.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/app/NotificationCenter.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "image_difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

using image_difference::meanDifference;

class GlSurfaceChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = engine::EglPbufferContext::create(1080, 1920, &why);
        if (!context)
            GTEST_SKIP() << "no headless GL here: " << why;
        SharedState::resetToProcessStart();
        data = fs::path(::testing::TempDir()) /
               ("princess-gl-surface-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        host = std::make_unique<HostSession>();
        host->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, data.string()});
        ASSERT_TRUE(host->rendererInit(768, 1024));
        host->engine()->notifications().addObserver(this, "event_come_to_foreground",
                                                    [this] { ++comeBack; });
    }
    void TearDown() override {
        if (host && host->engine())
            host->engine()->notifications().removeAllObservers(this);
        host.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += kFrame;
            host->renderFrame(now);
        }
    }
    std::string scene() const {
        return SceneTree::layerClassName(SceneTree::shownScene(host->engine()->director()));
    }
    // A node's centre in the pixels of a view of this size, as the device reports touches.
    engine::Vec2 viewPointOf(const std::string& name, engine::Size view) const {
        engine::Node* node =
            SceneTree::findByName(SceneTree::shownScene(host->engine()->director()), name);
        EXPECT_NE(node, nullptr) << name;
        if (!node)
            return {};
        const engine::Vec2 c = node->worldBoundingBox().center();
        return {c.x * view.width / 768, view.height - c.y * view.height / 1024};
    }
    void tap(const std::string& name, engine::Size view) {
        const engine::Vec2 p = viewPointOf(name, view);
        host->touches(HostSession::TouchPhase::Began, {1}, {p});
        frames(1);
        host->touches(HostSession::TouchPhase::Ended, {1}, {p});
        frames(1);
    }
    bool loggedSince(size_t mark, const std::string& start) const {
        const auto& events = host->engine()->events().events();
        for (size_t i = mark; i < events.size(); ++i)
            if (events[i].type == "log" && events[i].fields["text"].asString().rfind(start, 0) == 0)
                return true;
        return false;
    }
    size_t mark() const { return host->engine()->events().events().size(); }
    engine::Image picture() {
        engine::Renderer& renderer = host->engine()->renderer();
        host->engine()->director().drawScene(renderer);
        return renderer.readPixels();
    }

    std::unique_ptr<engine::EglPbufferContext> context;
    fs::path data;
    std::unique_ptr<HostSession> host;
    double now = 50.0;
    int comeBack = 0;
};

} // namespace

TEST_F(GlSurfaceChangeTest, ANewSizeOnTheSameContextResizesTheViewAndKeepsEveryTexture) {
    frames(2);
    tap("img_Play", {768, 1024});
    frames(200);
    ASSERT_EQ(scene(), "WelCome_Scene");
    const engine::Image before = picture();

    const size_t since = mark();
    ASSERT_TRUE(host->rendererInit(540, 960));
    EXPECT_EQ(host->viewSize(), engine::Size(540, 960));
    EXPECT_EQ(host->engine()->renderer().outputSize(), engine::Size(540, 960));
    EXPECT_EQ(host->engine()->director().getWinSize(), engine::Size(768, 1024))
        << "the design resolution holds on any surface";
    EXPECT_EQ(comeBack, 0);
    EXPECT_FALSE(loggedSince(since, "GL renderer: context rebuilt"));
    EXPECT_TRUE(loggedSince(since, "host: the surface is now 540 x 960 (was 768 x 1024)"));
    frames(2);
    const engine::Image rotated = picture();
    EXPECT_EQ(rotated.width(), 540);
    EXPECT_EQ(rotated.height(), 960);

    // Back to the first size: the very same picture, drawn from the textures it always had.
    ASSERT_TRUE(host->rendererInit(768, 1024));
    EXPECT_EQ(meanDifference(picture(), before), 0.0);
    EXPECT_EQ(comeBack, 0);
}

TEST_F(GlSurfaceChangeTest, ATouchAfterASizeChangeLandsWhereItIsAimed) {
    frames(2);
    tap("img_Play", {768, 1024});
    frames(200);
    ASSERT_EQ(scene(), "WelCome_Scene");
    ASSERT_TRUE(host->rendererInit(1080, 1920));
    frames(2);
    // The title's play button, in the new surface's pixels: a point the old size did not have.
    tap("img_PlayButton", {1080, 1920});
    frames(90);
    EXPECT_EQ(scene(), "LevelScreen");
}

TEST_F(GlSurfaceChangeTest, ANewContextRebuildsEverythingAndTellsTheGameItIsBack) {
    frames(2);
    tap("img_Play", {768, 1024});
    frames(200);
    ASSERT_EQ(scene(), "WelCome_Scene");
    const engine::Image before = picture();
    context.reset();
    std::string why;
    context = engine::EglPbufferContext::create(1080, 1920, &why);
    ASSERT_NE(context, nullptr) << why;

    const size_t since = mark();
    ASSERT_TRUE(host->rendererInit(768, 1024));
    EXPECT_EQ(comeBack, 1);
    EXPECT_TRUE(loggedSince(since, "GL renderer: context rebuilt"));
    EXPECT_EQ(meanDifference(picture(), before), 0.0);

    // A lost context with a new size: both at once.
    context.reset();
    context = engine::EglPbufferContext::create(1080, 1920, &why);
    ASSERT_NE(context, nullptr) << why;
    ASSERT_TRUE(host->rendererInit(540, 960));
    EXPECT_EQ(comeBack, 2);
    EXPECT_EQ(host->viewSize(), engine::Size(540, 960));
    frames(2);
    tap("img_PlayButton", {540, 960});
    frames(90);
    EXPECT_EQ(scene(), "LevelScreen");
}
