// Through GL ES 2 a picture's pixels live only on the GPU: when the context is lost the texture
// cache decodes the picture again by name, from its file or from the bytes it was given, and a
// picture whose file went away meanwhile is logged and shows nothing, without a crash.

#include "Simulator.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextureCache.h"
#include "engine/render/egl/EglPbufferContext.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/GlesTexture.h"
#include "image_difference.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using engine::Color4B;
using engine::GlesTexture;
using engine::Image;

namespace {

// Room for two pictures side by side at four times their size: an 8x6 one covers x 2 to 34, and a
// 5x7 one after it covers x 36 to 56 and y 4 to 32.
constexpr int kW = 64, kH = 48;
constexpr Color4B kBlack{0, 0, 0, 255};

// A picture with something in every texel: a colour ramp, transparent at the left edge.
Image ramp(int w, int h, unsigned char blue) {
    // Alpha is straight, not multiplied into the colour. The ramps divide by the full width and
    // height, so they stop short of 255: with w = 8 the last column's red is 7 * 255 / 8 = 223.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = image.data() + size_t(y) * image.pitch() + size_t(x) * 4;
            p[0] = static_cast<unsigned char>(x * 255 / w);
            p[1] = static_cast<unsigned char>(y * 255 / h);
            p[2] = blue;
            p[3] = x == 0 ? 0 : 255;
        }
    return image;
}

// Runs a simulator over a content folder of its own, so a test can delete or replace a picture's
// file between the first decoding and the loss of the context.
class GlPicturesDecodedAgain : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The context comes first because the renderer and its textures are made on it. A skip
        // here leaves sim_ null, which TearDown accepts.
        context_ = engine::EglPbufferContext::create(kW, kH, &why);
        if (!context_)
            GTEST_SKIP() << "no headless GL here: " << why;
        // The process id keeps test processes running side by side out of each other's folders.
        root_ =
            fs::path(::testing::TempDir()) / ("princess-gl-again-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content");
        ASSERT_TRUE(engine::PngFile::save(ramp(8, 6, 40), (root_ / "content/rose.png").string()));
        ASSERT_TRUE(engine::PngFile::save(ramp(5, 7, 200), (root_ / "content/sky.png").string()));
        auto renderer = engine::GlesRenderer::create(kW, kH);
        ASSERT_NE(renderer, nullptr);
        // Taken before the renderer moves into the simulator, so gl_ owns nothing and is valid
        // only while sim_ lives.
        gl_ = renderer.get();
        gl_->setDesignSize(engine::Size(kW, kH));
        SimOptions options;
        options.contentDir = (root_ / "content").string();
        options.dataDir = (root_ / "data").string();
        options.quiet = true;
        SimBackends backends;
        backends.renderer = std::move(renderer);
        sim_ = std::make_unique<Simulator>(options, std::move(backends));
    }
    void TearDown() override {
        // The simulator goes before the context, so the renderer and textures are torn down while
        // their GL context still exists.
        sim_.reset();
        context_.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    engine::TextureCache& cache() { return sim_->engine().textureCache(); }

    // Each picture drawn at its own place, four times its size.
    Image drawn(const std::vector<std::shared_ptr<engine::Texture>>& pictures) {
        // Pictures are placed by their order and width, so two results compare fairly only when
        // the lists match. An empty list gives the plain black frame that the tests use as
        // "nothing shown".
        gl_->beginFrame(kBlack);
        float x = 2;
        for (const auto& picture : pictures) {
            const engine::Size size = picture->size();
            gl_->drawTexture(*picture, engine::Rect(0, 0, size.width, size.height),
                             engine::Size(size.width * 4, size.height * 4),
                             gl_->pixelsFromDesign() * engine::Transform::translation(x, 4),
                             Color4B{255, 255, 255, 255},
                             engine::BlendFunc::alphaNonPremultiplied());
            x += size.width * 4 + 2;
        }
        return gl_->readPixels();
    }

    // The host pauses, the device drops the context with everything on it, a new one comes.
    void loseContext() {
        // Must run while the old context is alive, since pixels can't be copied from a context
        // that is gone. The new context must then be in place before rebuild(), which is where
        // lost pictures are fetched again and failures logged.
        gl_->keepPixelsForContextLoss();
        context_.reset();
        std::string why;
        context_ = engine::EglPbufferContext::create(kW, kH, &why);
        ASSERT_NE(context_, nullptr) << why;
        ASSERT_TRUE(gl_->rebuild());
    }

    // Searches the whole event list for a substring, so a match may come from any moment since the
    // simulator started.
    bool logged(const std::string& part) const {
        for (const engine::Event& event : sim_->events())
            if (event.type == "log" &&
                event.fields["text"].asString().find(part) != std::string::npos)
                return true;
        return false;
    }

    // The cast is unchecked: it holds because the textures here come from the GlesRenderer made in
    // SetUp.
    static bool keepsNoCopy(const engine::Texture& texture) {
        return static_cast<const GlesTexture&>(texture).keepsNoCopy();
    }

    fs::path root_;
    std::unique_ptr<engine::EglPbufferContext> context_;
    engine::GlesRenderer* gl_ = nullptr;
    std::unique_ptr<Simulator> sim_;
};

using image_difference::meanDifference;

TEST_F(GlPicturesDecodedAgain, PicturesOfFilesAndOfBytesKeepNoCopyAndComeBackAfterALostContext) {
    auto rose = cache().addImage("rose.png");
    auto sky = engine::Files::readFile((root_ / "content/sky.png").string());
    ASSERT_TRUE(rose);
    ASSERT_TRUE(sky);
    // No file in the content folder has this name, so after the loss the picture can come back
    // only from the bytes.
    auto embedded = cache().addImageBytes("particle.plist#picture", *sky);
    ASSERT_TRUE(embedded);
    EXPECT_TRUE(keepsNoCopy(*rose)) << "its file can give it again";
    EXPECT_TRUE(keepsNoCopy(*embedded)) << "the cache keeps the bytes it was given";

    const Image before = drawn({rose, embedded});
    // Without this, two black frames would also pass the equality check below.
    ASSERT_GT(meanDifference(before, drawn({})), 1.0) << "the pictures show";
    // Gone from the cache but still shown: a sprite holds it, and it must come back too.
    cache().removeAllTextures();
    loseContext();
    EXPECT_EQ(meanDifference(drawn({rose, embedded}), before), 0.0);
    EXPECT_FALSE(logged("could not be had again"));
}

TEST_F(GlPicturesDecodedAgain, APictureMadeOutsideTheCacheKeepsItsCopyAndComesBack) {
    // Made straight through the renderer, so the cache has no name or bytes for it.
    auto loose = gl_->createTexture(ramp(6, 6, 90), "drawn-by-the-game");
    ASSERT_TRUE(loose);
    EXPECT_FALSE(keepsNoCopy(*loose)) << "nothing could give it again";
    const Image before = drawn({loose});
    loseContext();
    EXPECT_EQ(meanDifference(drawn({loose}), before), 0.0);
}

TEST_F(GlPicturesDecodedAgain, APictureWhoseFileWentAwayIsLoggedAndShowsNothing) {
    auto rose = cache().addImage("rose.png");
    auto sky = cache().addImage("sky.png");
    ASSERT_TRUE(rose);
    ASSERT_TRUE(sky);
    // Removed after decoding and before the loss, so the first load succeeds and the second finds
    // no file.
    fs::remove(root_ / "content/rose.png");
    loseContext();
    EXPECT_TRUE(logged("picture \"rose.png\" could not be had again"));
    EXPECT_TRUE(logged("picture \"rose.png\" is missing"));
    EXPECT_EQ(rose->width(), 8) << "the texture keeps its size, so sprites keep their layout";
    // The rose drawn first and its place left black; the sky, drawn after it, still shows.
    const Image after = drawn({rose, sky});
    // The lost rose still advances x by 8 * 4 + 2 = 34, so the sky is drawn at x = 36 as before.
    // With the rose alone proved black, any difference between the two frames is the sky's.
    const Image roseOnly = drawn({rose});
    EXPECT_EQ(meanDifference(roseOnly, drawn({})), 0.0) << "the lost picture shows nothing";
    EXPECT_GT(meanDifference(after, roseOnly), 1.0) << "the other picture came back";
}

TEST_F(GlPicturesDecodedAgain, APictureWhoseFileIsNowAnotherSizeIsLoggedNotStretched) {
    auto rose = cache().addImage("rose.png");
    ASSERT_TRUE(rose);
    // The file is still readable, but it is now 3x3 where the texture was made 8x6.
    ASSERT_TRUE(engine::PngFile::save(ramp(3, 3, 10), (root_ / "content/rose.png").string()));
    loseContext();
    EXPECT_TRUE(logged("picture \"rose.png\" could not be had again"));
    // The rose's 32x24 place must match the empty frame: neither the old pixels nor the new file's
    // may appear.
    EXPECT_EQ(meanDifference(drawn({rose}), drawn({})), 0.0);
}

} // namespace
