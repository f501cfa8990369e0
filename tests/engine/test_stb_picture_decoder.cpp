// The web page's PNG decoder against the desktop's: every colour type and depth PNG allows gives
// the same pixels as the desktop, and broken, over-large or non-PNG files are refused with the
// picture's name and why, before anything is decoded.

#include "picture_test_support.h"
#include "test_render_support.h"

#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/stb/StbPictureDecoder.h"

#include <png.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;
using namespace render_test;

namespace {

// A PNG as libpng writes it from samples we choose: any colour type, depth, palette, tRNS and
// interlacing, so every path through a decoder is walked.
struct PngLayout {
    int width = 13, height = 7; // odd sizes: partial bytes at row ends, short interlace passes
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk: a key colour, or alpha for palette entries
    int alphaEntries = 0;      // palette entries given an alpha; 0: all (the rest stay opaque)
};

// Samples stored per pixel in the file, not after decoding: a palette pixel is a single index. RGB
// with alpha falls to the default.
int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Samples that vary with position and channel and repeat every few pixels, so a key colour of
// the first pixel recurs and palette indices cover the whole palette.
unsigned sampleAt(const PngLayout& layout, int x, int y, int channel) {
    const unsigned maxValue = (1u << layout.bitDepth) - 1;
    // With the default 13 x 7 size x + 3y runs from 0 to 12 + 18 = 30, so palettes of up to 16
    // entries wrap round and have every entry used.
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
        return unsigned(x + y * 3) % (maxValue + 1);
    // The pattern repeats every 5 columns and every 3 rows, so pixels (5,0) and (0,3) equal pixel
    // (0,0). Unsigned arithmetic wraps harmlessly. At (0,0) the first three channels give 0, 9973
    // >> 7 = 77 and 19946 >> 7 = 155 before masking.
    const unsigned spread =
        (unsigned(x % 5) * 2654435761u + unsigned(y % 3) * 40503u + unsigned(channel) * 9973u) >> 7;
    // Keeps the low bits, so the sample always fits the depth.
    return spread & maxValue;
}

// libpng calls this for each piece of output; the io pointer is the vector that makePng
// registered, which therefore has to outlive the writing.
void writeToVector(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The vector holds every byte at once, so there is nothing to flush. Passing null instead would
// select libpng's own flush, which expects a C file behind the io pointer.
void flushNothing(png_structp) {}

// Rows as PNG stores them before filtering: samples packed to the depth, 16-bit ones big end
// first.
std::vector<std::vector<unsigned char>> packedRows(const PngLayout& layout) {
    const int channels = channelsOf(layout.colourType);
    // Counted in bits because rows need not end on a byte: 13 one-bit samples take 13 bits,
    // rounded up below to 2 bytes.
    const size_t bitsPerRow = size_t(layout.width) * size_t(channels) * size_t(layout.bitDepth);
    // The rows start zeroed, which the packing relies on, since it ORs small samples into their
    // bytes.
    std::vector<std::vector<unsigned char>> rows(size_t(layout.height),
                                                 std::vector<unsigned char>((bitsPerRow + 7) / 8));
    for (int y = 0; y < layout.height; ++y) {
        auto& row = rows[size_t(y)];
        size_t bit = 0;
        for (int x = 0; x < layout.width; ++x)
            for (int c = 0; c < channels; ++c, bit += size_t(layout.bitDepth)) {
                const unsigned v = sampleAt(layout, x, y, c);
                if (layout.bitDepth == 16) {
                    row[bit / 8] = static_cast<unsigned char>(v >> 8);
                    row[bit / 8 + 1] = static_cast<unsigned char>(v);
                } else {
                    // The leftmost sample takes the highest bits. At depth 2 the third sample
                    // starts at bit 4, so it is shifted by 8 - 2 - 4 = 2. Depths 1, 2, 4 and 8
                    // divide a byte evenly, so no sample straddles two; at depth 8 the shift is 0.
                    const int shift = 8 - layout.bitDepth - int(bit % 8);
                    row[bit / 8] |= static_cast<unsigned char>(v << shift);
                }
            }
    }
    return rows;
}

void describePalette(png_structp png, png_infop info, const PngLayout& layout) {
    // One entry for each index the depth can express, 16 at depth 4, so no sample can point past
    // the palette.
    const int entries = 1 << layout.bitDepth;
    std::vector<png_color> palette(static_cast<size_t>(entries));
    std::vector<png_byte> alpha(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        // The casts keep the low byte, so the colours wrap and stay varied: entry 7 has red 259 -
        // 256 = 3.
        palette[size_t(i)] =
            png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 91)};
        alpha[size_t(i)] = static_cast<png_byte>(i * 53); // entry 0 clear, the rest partial
    }
    png_set_PLTE(png, info, palette.data(), entries);
    if (layout.transparency)
        png_set_tRNS(png, info, alpha.data(), layout.alphaEntries ? layout.alphaEntries : entries,
                     nullptr);
}

// A key colour: the first pixel's, so some pixels are keyed out.
void describeKeyColour(png_structp png, png_infop info, const PngLayout& layout) {
    // Grey pictures use the gray field and RGB ones the other three, so filling all four serves
    // both. For rgb8 the key is (0, 77, 155), and the repeating samples make it recur at columns
    // 0, 5 and 10 of rows 0, 3 and 6. The key is in the file's own depth, not scaled to 8 bits.
    png_color_16 key{};
    key.gray = png_uint_16(sampleAt(layout, 0, 0, 0));
    key.red = png_uint_16(sampleAt(layout, 0, 0, 0));
    key.green = png_uint_16(sampleAt(layout, 0, 0, 1));
    key.blue = png_uint_16(sampleAt(layout, 0, 0, 2));
    png_set_tRNS(png, info, nullptr, 0, &key);
}

// Writes in the order PNG demands: header, then palette and transparency, then the rows, then the
// end chunk. On failure it records a test failure and returns no bytes.
std::vector<unsigned char> makePng(const PngLayout& layout) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value instead of returning a
    // code, so this has to be set up before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the picture";
        return {};
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), layout.bitDepth,
                 layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
        describePalette(png, info, layout);
    else if (layout.transparency)
        describeKeyColour(png, info, layout);
    // Writes out what has been set on info, so the palette and transparency must be described
    // before this call.
    png_write_info(png, info);
    // The pointers below point into these rows, so the rows must stay alive and unresized until
    // the image is written.
    auto rows = packedRows(layout);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_set_interlace_handling(png);
    // Takes full rows even for an interlaced picture; libpng itself picks out the pixels of each
    // of the seven Adam7 passes.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Same size and every pixel the same; the first few differences named.
::testing::AssertionResult samePixels(const Image& actual, const Image& expected) {
    // Sizes are settled first, so the loop can use the same coordinates in both images. A picture
    // that wrongly decoded to nothing also fails here.
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << " x " << actual.height() << ", expected "
               << expected.width() << " x " << expected.height();
    // Every mismatch is counted but only the first five are written into the message, which keeps
    // a wholly wrong picture readable. The counter only moves when the pixels differ, because &&
    // stops early otherwise.
    int differences = 0;
    auto failure = ::testing::AssertionFailure();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!(actual.pixel(x, y) == expected.pixel(x, y)) && ++differences <= 5)
                failure << "(" << x << "," << y << ") is " << describe(actual.pixel(x, y))
                        << ", expected " << describe(expected.pixel(x, y)) << "; ";
    if (differences == 0)
        return ::testing::AssertionSuccess();
    return failure << differences << " pixels differ";
}

// Shorthand for the table of cases; size and alphaEntries keep their defaults.
PngLayout layout(int colourType, int bitDepth, bool transparency = false, bool interlaced = false) {
    PngLayout l;
    l.colourType = colourType;
    l.bitDepth = bitDepth;
    l.transparency = transparency;
    l.interlaced = interlaced;
    return l;
}

// Entries 0, 1 and 2 get alpha 0, 53 and 106 and the other 253 stay opaque. The samples use
// indices 0 to 30, so both kinds appear in the picture.
PngLayout paletteWithFewAlphas() {
    PngLayout l = layout(PNG_COLOR_TYPE_PALETTE, 8, true);
    l.alphaEntries = 3;
    return l;
}

// Works on its own copy, so the shared picture is untouched. Keeping all but the last 12 bytes
// drops exactly the end chunk (length, type and checksum, no data); keeping 20 stops inside the
// header chunk, right after the width.
std::vector<unsigned char> cutShort(std::vector<unsigned char> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// The PNG with its first image data chunk claiming a length of nearly a gigabyte, just within
// what stb_image takes on trust.
std::vector<unsigned char> withHugeDataChunk(std::vector<unsigned char> png) {
    // Chunks follow the 8-byte signature, each starting with a 4-byte big-endian length and a
    // 4-byte type. The condition makes sure both can be read before they are.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                                uint32_t(png[at + 2]) << 8 | uint32_t(png[at + 3]);
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            // The data itself is left as it was, so the claimed length runs far past the end of
            // the file.
            picture_test::put32(png, at, 0x3ffffff0u);
            return png;
        }
        // Steps over length, type, data and checksum: the header chunk at 8 holds 13 bytes, so the
        // next one starts at 8 + 13 + 12 = 33.
        at += size_t(length) + 12;
    }
    ADD_FAILURE() << "no image data chunk";
    return png;
}

// The size is passed in because the text may hold zero bytes, at which a C string would end. It
// may include the literal's closing zero, as the 19 of the JPEG case does, but must not go beyond
// it.
std::vector<unsigned char> bytesOf(const char* text, size_t size) {
    return std::vector<unsigned char>(text, text + size);
}

struct DecodeCase {
    // Also passed to the decoder as the picture's name, so it reappears in the log line: renaming
    // a refused case means changing its refusal text too.
    const char* name;
    // A function, not the bytes, so a picture is made while its test runs and a libpng failure is
    // reported against that case.
    std::function<std::vector<unsigned char>()> bytes;
    // Null: decodes to the pixels of the desktop's decoder (libpng expands the file, SDL_image
    // reads the plain one as RGBA). Otherwise the start of the one line it logs.
    const char* refusal;
};

// GoogleTest finds this through the type's namespace, so it has to stay beside DecodeCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// EngineTest supplies the engine whose log the test reads. It is already a Test, so only the
// parameter interface is added; TestWithParam would bring in a second Test base.
class StbPictureDecoderTest : public EngineTest,
                              public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(StbPictureDecoderTest, DecodesLikeTheDesktopOrRefusesWithTheReason) {
    const DecodeCase& c = GetParam();
    const std::vector<unsigned char> bytes = c.bytes();
    const Image decoded = StbPictureDecoder::decode(bytes, c.name);
    if (!c.refusal) {
        const Image expected = decodePicture(bytes, "desktop");
        // Two empty images have the same size and would compare as equal, so the desktop's result
        // must hold pixels before the comparison means anything.
        ASSERT_FALSE(expected.empty()) << ::testing::PrintToString(logLines());
        EXPECT_TRUE(samePixels(decoded, expected));
        // Checked after both decoders have run, so a warning from either one fails the case.
        EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
        return;
    }
    EXPECT_TRUE(decoded.empty());
    // Stops the test here on any other count, since front() on an empty list is undefined.
    ASSERT_EQ(logLines().size(), 1u) << ::testing::PrintToString(logLines());
    const std::string line = logLines().front();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. The huge.png text, for one, deliberately stops at "more than".
    EXPECT_EQ(line.rfind(c.refusal, 0), 0u) << line;
    const std::string said = c.refusal;
    // A refusal ending in ": " leaves the reason open, so the line must go on after it. The size
    // check keeps the unsigned subtraction from wrapping.
    if (said.size() >= 2 && said.compare(said.size() - 2, 2, ": ") == 0) {
        EXPECT_GT(line.size(), said.size()) << "the decoder's reason follows";
    }
}

// Made once, on first use: the default 13 x 7 RGBA picture at 8 bits. The damaged cases are built
// from copies of it.
const std::vector<unsigned char>& smallRgba() {
    static const std::vector<unsigned char> png = makePng(PngLayout());
    return png;
}

// The cases with a null refusal go through colour types, depths, transparency and interlacing;
// those after them must be refused. The size limits are tried separately: wide.png breaks the side
// limit with only 8193 pixels, while many.png keeps both sides under 8192 but comes to 36 million
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StbPictureDecoderTest,
    ::testing::Values(
        DecodeCase{"grey1", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 1)); }, nullptr},
        DecodeCase{"grey2", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 2)); }, nullptr},
        DecodeCase{"grey4", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 4)); }, nullptr},
        DecodeCase{"grey8", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 8)); }, nullptr},
        DecodeCase{"grey16", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 16)); }, nullptr},
        DecodeCase{"grey8_key", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 8, true)); },
                   nullptr},
        DecodeCase{"grey_alpha8", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8)); },
                   nullptr},
        DecodeCase{"grey_alpha16", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY_ALPHA, 16)); },
                   nullptr},
        DecodeCase{"palette1", [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 1)); }, nullptr},
        DecodeCase{"palette2", [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 2)); }, nullptr},
        DecodeCase{"palette4", [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 4)); }, nullptr},
        DecodeCase{"palette8", [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 8)); }, nullptr},
        DecodeCase{"palette4_alpha",
                   [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 4, true)); }, nullptr},
        DecodeCase{"palette8_alpha",
                   [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 8, true)); }, nullptr},
        DecodeCase{"palette8_few_alphas", [] { return makePng(paletteWithFewAlphas()); }, nullptr},
        DecodeCase{"rgb8", [] { return makePng(layout(PNG_COLOR_TYPE_RGB, 8)); }, nullptr},
        DecodeCase{"rgb16", [] { return makePng(layout(PNG_COLOR_TYPE_RGB, 16)); }, nullptr},
        DecodeCase{"rgb8_key", [] { return makePng(layout(PNG_COLOR_TYPE_RGB, 8, true)); },
                   nullptr},
        DecodeCase{"rgb16_key", [] { return makePng(layout(PNG_COLOR_TYPE_RGB, 16, true)); },
                   nullptr},
        DecodeCase{"grey16_key", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 16, true)); },
                   nullptr},
        DecodeCase{"grey2_key", [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 2, true)); },
                   nullptr},
        DecodeCase{"rgba8", [] { return makePng(layout(PNG_COLOR_TYPE_RGB_ALPHA, 8)); }, nullptr},
        DecodeCase{"rgba16", [] { return makePng(layout(PNG_COLOR_TYPE_RGB_ALPHA, 16)); }, nullptr},
        DecodeCase{"interlaced_rgba8",
                   [] { return makePng(layout(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true)); },
                   nullptr},
        DecodeCase{"interlaced_palette2_alpha",
                   [] { return makePng(layout(PNG_COLOR_TYPE_PALETTE, 2, true, true)); }, nullptr},
        DecodeCase{"interlaced_grey1",
                   [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 1, false, true)); }, nullptr},
        DecodeCase{"interlaced_grey16",
                   [] { return makePng(layout(PNG_COLOR_TYPE_GRAY, 16, false, true)); }, nullptr},
        DecodeCase{"interlaced_grey_alpha8",
                   [] { return makePng(layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, true)); },
                   nullptr},
        DecodeCase{"widest",
                   [] {
                       // Exactly the greatest side allowed, so it must decode, while 8193 in
                       // wide.png is refused. Two rows keep it at 16384 pixels, far from the
                       // megapixel limit.
                       PngLayout l;
                       l.width = 8192;
                       l.height = 2;
                       return makePng(l);
                   },
                   nullptr},
        DecodeCase{"half.png", [] { return cutShort(smallRgba(), smallRgba().size() / 2); },
                   "picture \"half.png\" could not be decoded: "},
        DecodeCase{"header.png", [] { return cutShort(smallRgba(), 20); },
                   "picture \"header.png\" could not be decoded: "},
        DecodeCase{"no_end.png", [] { return cutShort(smallRgba(), smallRgba().size() - 12); },
                   "picture \"no_end.png\" could not be decoded: the file is cut short"},
        DecodeCase{"claims.png", [] { return withHugeDataChunk(smallRgba()); },
                   "picture \"claims.png\" could not be decoded: the file is cut short"},
        DecodeCase{"garbled.png", [] { return picture_test::withGarbledImageData(4, 4); },
                   "picture \"garbled.png\" could not be decoded: "},
        DecodeCase{"short_data.png", [] { return picture_test::declaring(smallRgba(), 64, 64); },
                   "picture \"short_data.png\" could not be decoded: "},
        DecodeCase{"wide.png", [] { return picture_test::declaring(smallRgba(), 8193, 1); },
                   "picture \"wide.png\" is 8193 x 1 pixels, more than 8192 x 8192 pixels or 32 "
                   "megapixels; refused"},
        DecodeCase{"many.png", [] { return picture_test::declaring(smallRgba(), 6000, 6000); },
                   "picture \"many.png\" is 6000 x 6000 pixels, more than 8192 x 8192 pixels or "
                   "32 megapixels; refused"},
        DecodeCase{"huge.png",
                   [] { return picture_test::declaring(smallRgba(), 0xffffffffu, 0xffffffffu); },
                   "picture \"huge.png\" is 4294967295 x 4294967295 pixels, more than"},
        DecodeCase{"embedded.tif", [] { return bytesOf("II*\0\x08\0\0\0\0\0\0\0\0\0", 14); },
                   "picture \"embedded.tif\" could not be decoded: not a PNG picture"},
        DecodeCase{"photo.jpg", [] { return bytesOf("\xff\xd8\xff\xe0 a JPEG header", 19); },
                   "picture \"photo.jpg\" could not be decoded: not a PNG picture"},
        DecodeCase{"empty.png", [] { return std::vector<unsigned char>(); },
                   "picture \"empty.png\" could not be decoded: not a PNG picture"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "half.png" becomes
        // "half_png". Names must still differ after this replacement.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

std::vector<unsigned char> readWholeFile(const std::filesystem::path& path) {
    // Binary mode and stream buffer iterators keep every byte, whitespace included. A file that
    // cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// Every picture the page will show, as the page will show it.
TEST(StbPictureDecoderContent, EveryPictureOfTheContentPackDecodesLikeTheDesktop) {
    const std::filesystem::path root = PRINCESS_DEFAULT_CONTENT_DIR;
    // The directory walk below would throw on a missing path; this ends the test with the path in
    // the message instead.
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The extension is compared exactly, so a file ending in ".PNG" is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        // Adds the file's path to any failure reported in this round of the loop.
        SCOPED_TRACE(entry.path().string());
        const auto bytes = readWholeFile(entry.path());
        const Image expected = decodePicture(bytes, "desktop");
        ASSERT_FALSE(expected.empty());
        // A mismatch is reported and the walk goes on, so one run names every differing picture,
        // whereas one the desktop cannot decode ends the test above.
        EXPECT_TRUE(samePixels(StbPictureDecoder::decode(bytes, entry.path().string()), expected));
        ++pictures;
    }
    // Without this a directory holding no pictures would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(pictures, 100u) << "the pack holds the pictures of every level";
}

} // namespace
