/*
 * Test pictures go one way: a colour callback fills an SDL surface, the surface is encoded to PNG
 * bytes, and the bytes can be written into the content directory. Checks go the other way: a
 * renderer's pixels come back as an image, are copied to a surface, and single pixels are read
 * from it and compared within a tolerance. The fixture makes its content directory before it
 * starts the engine, and a test may start the engine again over the same directories.
 */
#pragma once

// Small tools for the picture, sprite, render texture and particle tests: pictures made in
// memory, pixel reads, and an engine over a fresh content and data directory.

#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/desktop/SdlRenderer.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace render_test {

using engine::Color4B;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Surfaces come from SDL's allocator, so a plain delete would be wrong; this lets unique_ptr hand
// them back to SDL.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Reads one pixel of a 32-bit surface, whatever its channel order.
inline Color4B pixelAt(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes, so a quarter of it is the row step in pixels, which padding can make
    // larger than the width. Nothing checks x and y, so they must lie inside the surface.
    Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Color4B c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The tolerance is inclusive and applies to each channel on its own: with 2, a red of 253 matches
// 255 but 252 does not. A failed check prints both colours.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 0) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << describe(actual) << " is not "
                                         << describe(expected) << " (within " << tolerance << ")";
}

// A picture built pixel by pixel: colourAt(x, y) with y counted from the top row.
inline SurfacePtr makeSurface(int w, int h, const std::function<Color4B(int, int)>& colourAt) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, the same format
    // that toSurface and toImage copy into and out of.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = colourAt(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    return s;
}

inline std::vector<unsigned char> encodePng(SDL_Surface* s) {
    // A memory stream cannot grow, so the buffer starts with room for the raw pixels plus 4096
    // bytes for headers and for data that does not compress.
    std::vector<unsigned char> buffer(size_t(s->w) * size_t(s->h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    // The 0 keeps the stream open after saving, because its position is still needed below.
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
    // The write position is the encoded length; it has to be read before the stream is closed.
    buffer.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return buffer;
}

inline std::vector<unsigned char> png(int w, int h,
                                      const std::function<Color4B(int, int)>& colourAt) {
    // The temporary surface lives until the end of this statement, so the raw pointer stays valid
    // while it is encoded.
    return encodePng(makeSurface(w, h, colourAt).get());
}

inline std::vector<unsigned char> solidPng(int w, int h, Color4B c) {
    return png(w, h, [c](int, int) { return c; });
}

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // An existing file is replaced. The parent directory must already be there, since ofstream
    // does not create it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// A software renderer whose design space is its pixel grid (y up), cleared to a colour.
inline std::unique_ptr<engine::SdlRenderer> pixelRenderer(int w, int h, Color4B background) {
    auto r = engine::SdlRenderer::offScreen(w, h);
    r->setDesignSize(engine::Size(float(w), float(h)));
    r->beginFrame(background);
    return r;
}

// An image's pixels as a surface of their own (null for an empty image).
inline SurfacePtr toSurface(const engine::Image& image) {
    if (image.empty())
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32,
                                                SDL_PIXELFORMAT_RGBA32));
    // Surface and image each have their own pitch, so rows are copied one at a time instead of as
    // one block.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    image.data() + size_t(y) * image.pitch(), image.pitch());
    return s;
}

// A surface's pixels as an image.
inline engine::Image toImage(SDL_Surface* surface) {
    // Converting first lets a surface of another pixel format be copied byte for byte. The result
    // is a new surface; the caller keeps its own.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    engine::Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.data() + size_t(y) * image.pitch(),
                    static_cast<const unsigned char*>(rgba->pixels) +
                        size_t(y) * size_t(rgba->pitch),
                    image.pitch());
    return image;
}

inline SurfacePtr readPixels(const engine::Renderer& r) {
    return toSurface(r.readPixels());
}

// An engine over a fresh content directory and a fresh data directory, rendering off-screen.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each process its own folder: two checkouts testing at once never share one.
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                           std::to_string(::getpid());
        // Parameterised tests have slashes in their suite and test names, which would otherwise
        // turn into nested directories.
        for (char& c : name)
            if (c == '/')
                c = '_';
        root_ = std::filesystem::path(::testing::TempDir()) / "princess-render-tests" / name;
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(contentDir());
        startEngine();
    }

    void TearDown() override {
        // The engine goes first, so it is no longer using the directories when they are deleted.
        engine_.reset();
        std::error_code ignored;
        // A test may have taken rights away from the data directory; without them its entries
        // could not be removed. Errors are ignored, as the directory need not exist.
        std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // Can be called again inside a test to restart over the same files, with another seed or size.
    // References obtained earlier from engine() or renderer() are dead afterwards.
    void startEngine(uint32_t seed = 1, engine::Size renderSize = engine::Size(64, 64)) {
        // Destroys the old engine before the new one is built, so two never share the data
        // directory.
        engine_.reset();
        engine::Engine::Config config;
        config.contentDir = contentDir();
        config.writableDir = dataDir();
        config.seed = seed;
        config.renderSize = renderSize;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        renderer().setDesignSize(renderSize);
    }

    std::string contentDir() const { return (root_ / "content").string(); }
    std::string dataDir() const { return (root_ / "data").string(); }
    std::string contentPath(const std::string& name) const {
        return (root_ / "content" / name).string();
    }

    void addContent(const std::string& name, const std::vector<unsigned char>& bytes) {
        writeFile(contentPath(name), bytes);
    }
    void addContent(const std::string& name, const std::string& text) {
        writeFile(contentPath(name), text);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Renderer& renderer() { return engine_->renderer(); }

    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& e : engine_->events().eventsOfType("log"))
            out.push_back(e.fields.get("text").asString());
        return out;
    }
    // How many log lines contain the text.
    size_t logCount(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    bool logged(const std::string& text) const { return logCount(text) > 0; }

    std::filesystem::path root_;
    // Null before the first startEngine and again after TearDown, so the accessors above work only
    // in between.
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace render_test
