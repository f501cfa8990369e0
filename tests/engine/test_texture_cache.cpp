// The texture cache: each picture decoded once, broken ones reported once, and emptying the
// cache never pulls a picture from under a sprite.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using namespace render_test;

namespace {

class TextureCacheTest : public EngineTest {
protected:
    TextureCache& cache() { return engine().textureCache(); }
    // Counts how often the name appears in the list of requested names, which is how a test tells
    // a cache hit from a second read.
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
    // Weak pointers, because a shared_ptr held by the test would itself keep the picture alive and
    // hide what the cache does. The shared_ptr from addImage() below is a temporary, gone at the
    // end of its statement.
    std::weak_ptr<Texture> used = sprite->getTexture();
    std::weak_ptr<Texture> unused = cache().addImage("unused.png");
    // Both must be alive before the cache is emptied; otherwise the expiry checked below could
    // have happened earlier.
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
    // The sprite keeps the old texture alive, so its address cannot have been reused and different
    // pointers do mean different textures.
    EXPECT_NE(again.get(), used.lock().get());
}

// One picture that must fail to load. The bytes matter only when onDisk is true; otherwise no file
// is written before the first request.
struct BrokenPicture {
    const char* name;
    bool onDisk;
    std::vector<unsigned char> bytes;
    const char* logText;
};

// Half the file still begins with the PNG signature, so it passes for a PNG and fails only once
// its contents are decoded.
std::vector<unsigned char> truncatedPng() {
    auto bytes = solidPng(16, 16, kRed);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// The terminating zero is left out. The length comes from strlen, so the text cannot hold a zero
// byte of its own.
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
    // The second request must fail as silently as it can: the log count below stays at 1 across
    // both calls.
    EXPECT_FALSE(cache().addImage(c.name));
    EXPECT_EQ(logCount(c.logText), 1u) << "log: " << ::testing::PrintToString(logLines());
    EXPECT_FALSE(cache().contains(c.name));

    // Remembered: a good file appearing later is not read until the cache is emptied.
    addContent(c.name, solidPng(2, 2, kWhite));
    EXPECT_FALSE(cache().addImage(c.name));
    // Emptying the cache must forget failures as well as textures; the good file written above is
    // read only after this.
    cache().removeAllTextures();
    EXPECT_TRUE(cache().addImage(c.name));
}

// The half.png row stops before the reason, since only the last two rows check that the format was
// not recognised. In photo.png the space after \xe0 ends the hex escape; a hex digit there would
// be taken as part of it.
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
        // Test names may hold only letters, digits and underscores, so the extension has to go:
        // "missing.png" becomes "missing". The names without extension must stay distinct.
        std::string n = info.param.name;
        return n.substr(0, n.find('.'));
    });

TEST_F(TextureCacheTest, PicturesFromMemoryAreCachedByTheirKey) {
    auto bytes = solidPng(3, 5, kBlue);
    auto first = cache().addImageBytes("burst.plist#embedded", bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), Size(3, 5));
    EXPECT_EQ(cache().addImageBytes("burst.plist#embedded", bytes).get(), first.get());
    // The bytes are the same as before and only the key differs, so sharing goes by key and never
    // by comparing contents.
    auto other = cache().addImageBytes("other.plist#embedded", bytes);
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), first.get());
    EXPECT_TRUE(engine().files().requestedNames().empty()) << "nothing was read from content";
}

// A baseline TIFF, uncompressed 8-bit RGBA with unassociated alpha: what design tools embed in
// particle files next to PNG.
std::vector<unsigned char> tinyTiff(int w, int h, Color4B c) {
    // Builds the file front to back, with the offsets worked out beforehand. A 4 x 2 picture has
    // its header at 0, the directory at 8, the bit depths at 146 and the pixels at 154, and ends
    // at 186.
    std::vector<unsigned char> out;
    // Low byte first, as the "II" mark in the header promises; u32 follows suit by writing its low
    // half first.
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    // The directory is a 2-byte count, 12 bytes for each entry and a 4-byte link: 2 + 132 + 4 =
    // 138. The count has to match the entry() calls below, or the offsets after it are wrong.
    const unsigned entries = 11, ifd = 8, ifdSize = 2 + entries * 12 + 4;
    const unsigned bits = ifd + ifdSize, pixels = bits + 8;
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(ifd);
    u16(entries);
    // An entry's last four bytes hold the value itself if it fits, or else its file offset. One
    // 16-bit value fits and is padded with zeros; the four bit depths need 8 bytes, so that entry
    // passes the offset in bits.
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
    // TIFF wants directory entries in ascending order of tag, so a new one goes in its numeric
    // place, with entries raised to match.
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
    // A zero link ends the chain of directories: the file holds one picture.
    u32(0);
    // The four 16-bit depths that tag 258 points to. They fill exactly the 8 bytes reserved
    // between bits and pixels.
    for (int i = 0; i < 4; ++i)
        u16(8);
    for (int i = 0; i < w * h; ++i)
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    return out;
}

TEST_F(TextureCacheTest, DecodesTiffPictures) {
    // IMG_Init returns the formats that are ready, so the bit is tested in its result. TIFF
    // support depends on how SDL_image was built, hence a skip and not a failure.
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
    // Drawing the texture checks the decoded colour too; the size alone would pass with the
    // channels mixed up.
    EXPECT_TRUE(near(pixelAt(pixels.get(), 32, 32), kGreen));
}

} // namespace
