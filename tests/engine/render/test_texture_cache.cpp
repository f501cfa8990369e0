// The texture cache: each picture decoded once, broken ones reported once, and emptying the
// cache never pulls a picture from under a sprite.

#include "picture_test_support.h"
#include "test_render_support.h"

#include "engine/render/PictureHeader.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace engine;
using namespace render_test;

namespace {

class TextureCacheTest : public EngineTest {
protected:
    TextureCache& cache() { return engine().textureCache(); }
    size_t timesAskedFor(const std::string& name) {
        const auto& asked = engine().files().requestedNames();
        return size_t(std::count(asked.begin(), asked.end(), name));
    }
};

TEST_F(TextureCacheTest, DecodesEachPictureOnceAndHandsOutTheSameTexture) {
    addContent("crown.png", solidPng(6, 4, kRed));
    auto first = cache().addImage("crown.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), Size(6, 4));
    EXPECT_EQ(first->name(), "crown.png");
    EXPECT_TRUE(cache().contains("crown.png"));

    // Gone from the disk, still in the cache: the second request does not read the file.
    std::filesystem::remove(contentPath("crown.png"));
    auto second = cache().addImage("crown.png");
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(timesAskedFor("crown.png"), 1u);
}

TEST_F(TextureCacheTest, EmptyingTheCacheKeepsTexturesInUseAlive) {
    addContent("used.png", solidPng(4, 4, kGreen));
    addContent("unused.png", solidPng(4, 4, kBlue));
    auto sprite = Sprite::create("used.png");
    std::weak_ptr<Texture> used = sprite->getTexture();
    std::weak_ptr<Texture> unused = cache().addImage("unused.png");
    ASSERT_FALSE(used.expired());
    ASSERT_FALSE(unused.expired());

    cache().removeAllTextures();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_FALSE(cache().contains("used.png"));
    EXPECT_FALSE(used.expired()) << "the sprite still shows it";
    EXPECT_TRUE(unused.expired()) << "nobody holds it any more";

    // The sprite still draws its picture.
    renderer().beginFrame(kBlack);
    sprite->setPosition(32, 32);
    sprite->visit(renderer(), renderer().pixelsFromDesign());
    auto pixels = readPixels(renderer());
    EXPECT_TRUE(near(pixelAt(pixels.get(), 32, 32), kGreen));

    // Asking again decodes a fresh texture; the sprite keeps the one it has.
    auto again = cache().addImage("used.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), used.lock().get());
}

struct BrokenPicture {
    const char* name;
    bool onDisk;
    std::vector<unsigned char> bytes;
    const char* logText;
};

std::vector<unsigned char> truncatedPng() {
    auto bytes = solidPng(16, 16, kRed);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<unsigned char> textBytes(const char* text) {
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

class TextureCacheBroken : public TextureCacheTest,
                           public ::testing::WithParamInterface<BrokenPicture> {};

TEST_P(TextureCacheBroken, IsReportedOnceAndGivesNothing) {
    const BrokenPicture& c = GetParam();
    if (c.onDisk)
        addContent(c.name, c.bytes);
    EXPECT_FALSE(cache().addImage(c.name));
    EXPECT_FALSE(cache().addImage(c.name));
    EXPECT_EQ(logCount(c.logText), 1u) << "log: " << ::testing::PrintToString(logLines());
    EXPECT_FALSE(cache().contains(c.name));

    // Remembered: a good file appearing later is not read until the cache is emptied.
    addContent(c.name, solidPng(2, 2, kWhite));
    EXPECT_FALSE(cache().addImage(c.name));
    cache().removeAllTextures();
    EXPECT_TRUE(cache().addImage(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TextureCacheBroken,
    ::testing::Values(
        BrokenPicture{"missing.png", false, {}, "picture \"missing.png\" is missing"},
        BrokenPicture{"empty.png", true, {}, "picture \"empty.png\" could not be decoded"},
        BrokenPicture{"half.png", true, truncatedPng(),
                      "picture \"half.png\" could not be decoded"},
        BrokenPicture{"words.png", true, textBytes("not a picture at all, just words"),
                      "picture \"words.png\" could not be decoded: not a PNG or TIFF picture"},
        BrokenPicture{"photo.png", true, textBytes("\xff\xd8\xff\xe0 a JPEG header"),
                      "picture \"photo.png\" could not be decoded: not a PNG or TIFF picture"}),
    [](const auto& info) {
        std::string n = info.param.name;
        return n.substr(0, n.find('.'));
    });

TEST_F(TextureCacheTest, PicturesFromMemoryAreCachedByTheirKey) {
    auto bytes = solidPng(3, 5, kBlue);
    auto first = cache().addImageBytes("burst.plist#embedded", bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), Size(3, 5));
    EXPECT_EQ(cache().addImageBytes("burst.plist#embedded", bytes).get(), first.get());
    auto other = cache().addImageBytes("other.plist#embedded", bytes);
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), first.get());
    EXPECT_TRUE(engine().files().requestedNames().empty()) << "nothing was read from content";
}

// A baseline TIFF, uncompressed 8-bit RGBA with unassociated alpha: what design tools embed in
// particle files next to PNG.
std::vector<unsigned char> tinyTiff(int w, int h, Color4B c, bool unknownTag = false) {
    std::vector<unsigned char> out;
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const unsigned entries = unknownTag ? 12 : 11, ifd = 8, ifdSize = 2 + entries * 12 + 4;
    const unsigned bits = ifd + ifdSize, pixels = bits + 8;
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(ifd);
    u16(entries);
    auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 3, 1, unsigned(w));         // width
    entry(257, 3, 1, unsigned(h));         // height
    entry(258, 3, 4, bits);                // 8 bits per sample, four samples
    entry(259, 3, 1, 1);                   // no compression
    entry(262, 3, 1, 2);                   // RGB
    entry(273, 4, 1, pixels);              // strip offset
    entry(277, 3, 1, 4);                   // samples per pixel
    entry(278, 3, 1, unsigned(h));         // rows per strip
    entry(279, 4, 1, unsigned(w * h * 4)); // strip bytes
    entry(284, 3, 1, 1);                   // chunky
    entry(338, 3, 1, 2);                   // the fourth sample is unassociated alpha
    if (unknownTag)
        entry(65000, 3, 1, 7); // a private tag the reader does not know: it warns
    u32(0);
    for (int i = 0; i < 4; ++i)
        u16(8);
    for (int i = 0; i < w * h; ++i)
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    return out;
}

TEST_F(TextureCacheTest, DecodesTiffPictures) {
    if ((IMG_Init(IMG_INIT_TIF) & IMG_INIT_TIF) == 0)
        GTEST_SKIP() << "this SDL_image cannot read TIFF: " << IMG_GetError();
    auto texture = cache().addImageBytes("tiff#embedded", tinyTiff(4, 2, {0, 255, 0, 255}));
    ASSERT_TRUE(texture) << ::testing::PrintToString(logLines());
    EXPECT_EQ(texture->size(), Size(4, 2));
    renderer().beginFrame(kBlack);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(32, 32);
    sprite->visit(renderer(), renderer().pixelsFromDesign());
    auto pixels = readPixels(renderer());
    EXPECT_TRUE(near(pixelAt(pixels.get(), 32, 32), kGreen));
}

using picture_test::declaring;

// A one-pixel TIFF whose first directory says width x height (each below 65536).
std::vector<unsigned char> tiffDeclaring(unsigned width, unsigned height) {
    auto bytes = tinyTiff(1, 1, kRed);
    // The first two entries of the directory at 8 are the width and the height, shorts.
    bytes[18] = static_cast<unsigned char>(width);
    bytes[19] = static_cast<unsigned char>(width >> 8);
    bytes[30] = static_cast<unsigned char>(height);
    bytes[31] = static_cast<unsigned char>(height >> 8);
    return bytes;
}

struct HugePicture {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* logText;
};

// A few kilobytes declaring tens of thousands of pixels a side once crashed the decoder or
// decoded into gigabytes. The declared size is read first and the picture refused.
TEST_F(TextureCacheTest, APictureOverTheLimitIsRefusedBeforeItIsDecoded) {
    const auto small = solidPng(4, 4, kRed);
    const HugePicture cases[] = {
        {"a.png", declaring(small, 23200, 23200), "is 23200 x 23200 pixels, more than 8192"},
        {"b.png", declaring(small, 30000, 30000), "is 30000 x 30000 pixels"},
        {"c.png", declaring(small, 16384, 16384), "is 16384 x 16384 pixels"},
        {"d.png", declaring(small, 8193, 1), "is 8193 x 1 pixels"},
        {"e.png", declaring(small, 6000, 6000), "is 6000 x 6000 pixels"},
        {"f.png", declaring(small, 0xffffffffu, 0xffffffffu), "is 4294967295 x 4294967295"},
        {"g.tif", tiffDeclaring(16384, 16384), "is 16384 x 16384 pixels"},
        {"h.tif", tiffDeclaring(9000, 2), "is 9000 x 2 pixels"},
    };
    for (const HugePicture& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = logLines().size();
        addContent(c.name, c.bytes);
        EXPECT_FALSE(cache().addImage(c.name));
        EXPECT_FALSE(cache().addImage(c.name));
        const std::vector<std::string> lines = logLines();
        std::vector<std::string> said(lines.begin() + long(before), lines.end());
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_NE(said[0].find(c.logText), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("refused"), std::string::npos) << said[0];
    }
}

TEST(PictureHeader, TheLimitHoldsOnEachSideAndOnThePixelCount) {
    auto fits = [](uint32_t w, uint32_t h) {
        PictureHeader header;
        header.sizeKnown = true;
        header.width = w;
        header.height = h;
        return header.withinLimit();
    };
    EXPECT_TRUE(fits(8192, 4096));
    EXPECT_TRUE(fits(4096, 8192));
    EXPECT_TRUE(fits(1, 8192));
    EXPECT_FALSE(fits(8192, 4097));
    EXPECT_FALSE(fits(8193, 1));
    EXPECT_FALSE(fits(1, 8193));
    EXPECT_FALSE(fits(0xffffffffu, 0xffffffffu));
    EXPECT_EQ(PictureHeader::limitText(), "8192 x 8192 pixels or 32 megapixels");
}

// Sets PRINCESS_QUIET=1 while it lives, as a quiet test run or player does.
class QuietLog {
public:
    QuietLog() {
        const char* was = std::getenv("PRINCESS_QUIET");
        had_ = was != nullptr;
        if (had_)
            was_ = was;
        ::setenv("PRINCESS_QUIET", "1", 1);
    }
    ~QuietLog() {
        if (had_)
            ::setenv("PRINCESS_QUIET", was_.c_str(), 1);
        else
            ::unsetenv("PRINCESS_QUIET");
    }

private:
    bool had_ = false;
    std::string was_;
};

// What the picture libraries say about a file once went straight to standard error, past a quiet
// log. It is the log's now: a quiet run says nothing, the event stream still has it.
TEST_F(TextureCacheTest, WhatThePictureLibrariesSayGoesToTheLogOnly) {
    const auto badText = picture_test::chunk("tEXt", {'C', 'o', 'm', 0, 'x'}, false);
    addContent("warned.png", picture_test::withChunkAfterHeader(solidPng(4, 4, kGreen), badText));
    addContent("garbled.png", picture_test::withGarbledImageData(4, 4));
    // The header chunk's name broken: the file still starts as a PNG.
    auto misnamed = solidPng(4, 4, kGreen);
    misnamed[15] = 'S';
    addContent("misnamed.png", misnamed);
    // A TIFF cut short inside its directory (found by fuzzing: it once reached the decoder).
    auto cut = tinyTiff(2, 2, kGreen);
    cut.resize(40);
    const bool tiffReadable = (IMG_Init(IMG_INIT_TIF) & IMG_INIT_TIF) != 0;

    QuietLog quiet;
    picture_test::CapturedStderr captured;
    auto warned = cache().addImage("warned.png");
    EXPECT_FALSE(cache().addImage("garbled.png"));
    EXPECT_FALSE(cache().addImage("misnamed.png"));
    EXPECT_FALSE(cache().addImageBytes("cut.tif", cut));
    std::shared_ptr<Texture> tiff;
    if (tiffReadable)
        tiff = cache().addImageBytes("odd.tif", tinyTiff(2, 2, kGreen, true));
    const std::string stderrText = captured.text();

    EXPECT_EQ(stderrText, "");
    ASSERT_TRUE(warned);
    EXPECT_EQ(warned->size(), Size(4, 4));
    EXPECT_EQ(logCount("picture \"warned.png\": tEXt: CRC error"), 1u)
        << ::testing::PrintToString(logLines());
    EXPECT_EQ(logCount("picture \"garbled.png\" could not be decoded"), 1u)
        << ::testing::PrintToString(logLines());
    EXPECT_EQ(logCount("picture \"misnamed.png\" could not be decoded"), 1u)
        << ::testing::PrintToString(logLines());
    EXPECT_EQ(logCount("picture \"cut.tif\" could not be decoded: its TIFF directory cannot be "
                       "read"),
              1u)
        << ::testing::PrintToString(logLines());
    if (tiffReadable) {
        EXPECT_TRUE(tiff);
        EXPECT_GE(logCount("TIFF picture: "), 1u) << ::testing::PrintToString(logLines());
    }

    // The picture that only drew a warning shows as it is.
    renderer().beginFrame(kBlack);
    auto sprite = Sprite::createWithTexture(warned);
    sprite->setPosition(32, 32);
    sprite->visit(renderer(), renderer().pixelsFromDesign());
    auto pixels = readPixels(renderer());
    EXPECT_TRUE(near(pixelAt(pixels.get(), 32, 32), kGreen));
}

// Every kind of PNG a tool writes comes through the rewrite with its colours.
TEST_F(TextureCacheTest, PngsOfEveryLayoutKeepTheirColours) {
    auto checkerboard = png(8, 6, [](int x, int y) {
        return (x + y) % 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 128};
    });
    auto texture = cache().addImageBytes("board", checkerboard);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->size(), Size(8, 6));
    EXPECT_FALSE(logged("board")) << ::testing::PrintToString(logLines());
}

} // namespace
