// The web page's PNG encoder: what it writes, SDL_image reads back pixel for pixel, alpha and
// the colour under clear pixels included.

#include "test_render_support.h"

#include "engine/render/Image.h"
#include "engine/render/stb/StbPngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

using namespace engine;
using namespace render_test;

namespace {

// Straight alpha: a colour under a clear or half-clear pixel must come back as it went in.
Image patterned(int width, int height) {
    // The casts wrap at 256, so channels vary even on large images: red at (40, 0) is 280, stored
    // as 24. Pixel (0, 0) has alpha 0 but green 255, which an encoder that multiplied colour by
    // alpha would lose.
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           Color4B{static_cast<unsigned char>(x * 7 + y),
                                   static_cast<unsigned char>(255 - x),
                                   static_cast<unsigned char>(y * 13),
                                   static_cast<unsigned char>((x + y * 3) * 17)});
    return image;
}

::testing::AssertionResult readsBackAs(const std::vector<unsigned char>& png, const Image& image) {
    // The final 1 has SDL_image close the stream, whether or not the load succeeds. The stream
    // only points into png, so png must stay unchanged until the load is done.
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1));
    if (!loaded)
        return ::testing::AssertionFailure() << "SDL_image cannot read it: " << IMG_GetError();
    // RGBA32 means bytes in the order r, g, b, a on either endianness, so the comparison does not
    // depend on the format the loader picked.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba->w != image.width() || rgba->h != image.height())
        return ::testing::AssertionFailure() << "read back as " << rgba->w << " x " << rgba->h;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Color4B got = pixelAt(rgba.get(), x, y);
            if (!(got == image.pixel(x, y)))
                return ::testing::AssertionFailure()
                       << "(" << x << "," << y << ") reads back as " << describe(got) << ", not "
                       << describe(image.pixel(x, y));
        }
    return ::testing::AssertionSuccess();
}

TEST(StbPngEncoder, WritesPngsThatReadBackPixelForPixel) {
    const struct { int width, height; } sizes[] = {{1, 1}, {13, 7}, {1, 300}, {768, 64}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Image image = patterned(size.width, size.height);
        std::vector<unsigned char> png = {1, 2, 3}; // what it held before is replaced
        std::string why;
        ASSERT_TRUE(StbPngEncoder::encode(image, png, why)) << why;
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. Stopping here also keeps
        // the fixed offsets read below inside the buffer.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        // IHDR data starts at byte 16: width takes 4 bytes, height 4, bit depth is byte 24 and
        // colour type byte 25. Type 6 is truecolour with alpha.
        EXPECT_EQ(png[25], 6) << "8-bit RGBA";
        EXPECT_TRUE(readsBackAs(png, image));
    }
}

TEST(StbPngEncoder, AnEmptyImageIsNotEncoded) {
    std::vector<unsigned char> png = {1, 2, 3};
    std::string why;
    EXPECT_FALSE(StbPngEncoder::encode(Image(), png, why));
    // A refusal must also empty the output, so a caller that ignores the result cannot pass on old
    // bytes.
    EXPECT_TRUE(png.empty());
    EXPECT_EQ(why, "nothing to encode");
}

} // namespace
