// The quad painter works pixels out four at a time in vector registers where the machine has
// them and one at a time elsewhere (the ARM builds): both must put exactly the same pixels on
// the target, whatever the picture's scale, turn, tint, opacity or blend, at the target's edges
// and for spans of every length. Blending may skip the wholly see-through texels at the ends of
// each picture row without changing a pixel.

#include "engine/render/QuadPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A picture whose rows have see-through margins of their own, opaque runs, see-through runs and
// translucent texels between, so every kind of group of four turns up.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> texels;
    std::vector<std::int32_t> seenColumns;
};

std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

Picture makePicture(int width, int height, std::uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.texels.resize(std::size_t(width) * height);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        int left = int(nextRandom(state) % unsigned(width / 3 + 1));
        int right = width - int(nextRandom(state) % unsigned(width / 3 + 1));
        if (y % 7 == 3)
            right = left; // a wholly see-through row
        std::uint32_t alpha = 0;
        for (int x = 0; x < width; ++x) {
            if (x % 5 == 0) {
                std::uint32_t kind = nextRandom(state) % 4;
                alpha = kind == 0 ? 0u : kind == 1 ? 255u : nextRandom(state) % 256;
            }
            std::uint32_t a = (x < left || x >= right) ? 0u : alpha;
            if (a != 0 && a != 255 && nextRandom(state) % 3 == 0)
                a = nextRandom(state) % 256;
            p.texels[std::size_t(y) * width + x] = a << 24 | (nextRandom(state) & 0xffffffu);
        }
        int first = 0, end = width;
        while (first < end && (p.texels[std::size_t(y) * width + first] >> 24) == 0)
            ++first;
        while (end > first && (p.texels[std::size_t(y) * width + end - 1] >> 24) == 0)
            --end;
        p.seenColumns.push_back(first);
        p.seenColumns.push_back(end);
    }
    return p;
}

enum class Drawing { Blend, Copy, Paint };

struct LaneCase {
    const char* name;
    float x, y, w, h; // the quad's box before turning, in target pixels
    float degrees;    // turned about the box's centre
    bool mirrored;    // texels run right to left
    int texelsWide, texelsHigh;
    int inset;          // texels left out on every side of the picture
    std::uint32_t tint; // alpha in the top byte
    Drawing drawing;
};

void PrintTo(const LaneCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kTargetWide = 96, kTargetHigh = 80;

std::vector<std::uint32_t> background() {
    std::vector<std::uint32_t> pixels(std::size_t(kTargetWide) * kTargetHigh);
    std::uint32_t state = 99;
    for (std::uint32_t& p : pixels)
        p = nextRandom(state) | (nextRandom(state) << 24);
    return pixels;
}

// The case drawn onto the background (or painted into a block the size of the target) by a
// painter using the given lanes.
std::vector<std::uint32_t> draw(const LaneCase& c, QuadPainter::Lanes lanes, bool skipSeeThrough) {
    const Picture picture = makePicture(c.texelsWide, c.texelsHigh, 7);
    const double turn = c.degrees * 3.14159265358979 / 180;
    const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    auto turned = [&](float px, float py) {
        double dx = px - cx, dy = py - cy;
        return Vec2(float(cx + dx * std::cos(turn) - dy * std::sin(turn)),
                    float(cy + dx * std::sin(turn) + dy * std::cos(turn)));
    };
    const Vec2 corners[4] = {turned(c.x, c.y), turned(c.x + c.w, c.y), turned(c.x + c.w, c.y + c.h),
                             turned(c.x, c.y + c.h)};
    const float left = float(c.inset), right = float(c.texelsWide - c.inset);
    const float top = float(c.inset), bottom = float(c.texelsHigh - c.inset);
    const float near = c.mirrored ? right : left, far = c.mirrored ? left : right;
    const Vec2 texelAt[4] = {{near, top}, {far, top}, {far, bottom}, {near, bottom}};

    QuadPainter painter;
    painter.useLanes(lanes);
    std::vector<std::uint32_t> target = background();
    if (!painter.setUp(corners, texelAt, QuadPainter::Block{0, 0, kTargetWide, kTargetHigh}))
        return target;
    QuadPainter::Texels texels;
    texels.pixels = picture.texels.data();
    texels.pitch = c.texelsWide * 4;
    texels.x0 = c.inset;
    texels.y0 = c.inset;
    texels.x1 = c.texelsWide - c.inset;
    texels.y1 = c.texelsHigh - c.inset;
    if (skipSeeThrough)
        texels.seenColumns = picture.seenColumns.data();
    if (c.drawing == Drawing::Paint)
        painter.paint(texels, c.tint, 0u, target.data(), kTargetWide * 4);
    else
        painter.drawOnto(texels, c.tint, c.drawing == Drawing::Blend, target.data(),
                         kTargetWide * 4);
    return target;
}

std::string firstDifference(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d): %08x against %08x",
                          int(i % kTargetWide), int(i / kTargetWide), a[i], b[i]);
            return text;
        }
    return "";
}

class PainterLanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(PainterLanes, VectorAndScalarLanesPutTheSamePixels) {
    if (!QuadPainter::hasVectorLanes())
        GTEST_SKIP() << "this build has no vector lanes";
    const LaneCase& c = GetParam();
    std::vector<std::uint32_t> vector = draw(c, QuadPainter::Lanes::Vector, true);
    std::vector<std::uint32_t> scalar = draw(c, QuadPainter::Lanes::Scalar, true);
    EXPECT_NE(vector, background()) << "the case draws nothing";
    EXPECT_EQ(firstDifference(vector, scalar), "");
}

TEST_P(PainterLanes, SkippingSeeThroughTexelsChangesNoPixel) {
    const LaneCase& c = GetParam();
    for (QuadPainter::Lanes lanes : {QuadPainter::Lanes::Vector, QuadPainter::Lanes::Scalar}) {
        std::vector<std::uint32_t> skipping = draw(c, lanes, true);
        std::vector<std::uint32_t> reading = draw(c, lanes, false);
        EXPECT_EQ(firstDifference(skipping, reading), "")
            << (lanes == QuadPainter::Lanes::Vector ? "vector" : "scalar");
    }
}

constexpr std::uint32_t kWhite = 0xffffffffu;

INSTANTIATE_TEST_SUITE_P(
    Cases, PainterLanes,
    ::testing::Values(
        LaneCase{"ScaledUp", 3, 4, 81.3f, 70.6f, 0, false, 29, 23, 0, kWhite, Drawing::Blend},
        LaneCase{"ScaledDown", 5, 2, 43, 37, 0, false, 131, 97, 0, kWhite, Drawing::Blend},
        LaneCase{"StretchedOneWay", 1, 9, 90, 21, 0, false, 40, 40, 0, kWhite, Drawing::Blend},
        LaneCase{"Tinted", 2, 3, 77, 61, 0, false, 33, 27, 0, 0xff80c040u, Drawing::Blend},
        LaneCase{"Faded", 2, 3, 77, 61, 0, false, 33, 27, 0, 0x80ffffffu, Drawing::Blend},
        LaneCase{"TintedAndFaded", 6, 1, 63, 75, 0, false, 50, 41, 0, 0x4d20f0a0u, Drawing::Blend},
        LaneCase{"Mirrored", 4, 4, 71, 58, 0, true, 37, 31, 0, kWhite, Drawing::Blend},
        LaneCase{"Turned", 20, 15, 51, 43, 30, false, 45, 39, 0, kWhite, Drawing::Blend},
        LaneCase{"TurnedTinted", 20, 15, 51, 43, -70, true, 45, 39, 0, 0xc0ff8040u, Drawing::Blend},
        LaneCase{"Copied", 3, 4, 81.3f, 70.6f, 0, false, 29, 23, 0, kWhite, Drawing::Copy},
        LaneCase{"CopiedTinted", 3, 4, 81.3f, 70.6f, 0, true, 29, 23, 0, 0xa0ff2080u,
                 Drawing::Copy},
        LaneCase{"PaintedTurned", 10, 10, 60, 50, 15, false, 31, 29, 0, 0xe0f0d0c0u,
                 Drawing::Paint},
        LaneCase{"PaintedScaled", 0, 0, 96, 80, 0, false, 25, 19, 0, kWhite, Drawing::Paint},
        LaneCase{"PastEveryEdge", -30, -25, 150, 130, 0, false, 35, 33, 0, kWhite, Drawing::Blend},
        LaneCase{"TurnedPastTheEdges", -20, -10, 140, 100, 12, false, 35, 33, 0, 0xf0ffffffu,
                 Drawing::Blend},
        LaneCase{"PartOfThePicture", 7, 5, 70, 60, 0, false, 40, 36, 5, kWhite, Drawing::Blend},
        LaneCase{"PartOfThePictureTurned", 15, 12, 55, 50, 40, false, 40, 36, 5, kWhite,
                 Drawing::Blend},
        LaneCase{"OnePixelWide", 40, 3, 1, 70, 0, false, 9, 30, 0, kWhite, Drawing::Blend},
        LaneCase{"TwoPixelsWide", 40, 3, 2, 70, 0, false, 9, 30, 0, 0xff808080u, Drawing::Blend},
        LaneCase{"ThreePixelsWide", 40, 3, 3, 70, 0, true, 9, 30, 0, kWhite, Drawing::Blend},
        LaneCase{"FivePixelsWide", 40, 3, 5, 70, 0, false, 9, 30, 0, 0x90ffffffu, Drawing::Blend},
        LaneCase{"SevenPixelsWideCopied", 40, 3, 7, 70, 0, false, 9, 30, 0, kWhite, Drawing::Copy},
        LaneCase{"WiderThanATile", 0, 0, 96, 80, 0, false, 13, 11, 0, kWhite, Drawing::Blend}),
    [](const ::testing::TestParamInfo<LaneCase>& info) { return std::string(info.param.name); });

// One row of a picture at its own size: the texels of each whole four are blended with every
// channel rounded to nearest, the last few of the row as SDL blends them (the alpha products
// shifted down by 8), in both lanes.
TEST(PainterBlend, WholeFoursRoundTheLastFewBlendAsSdl) {
    const std::uint32_t texel = 0x80ff4010u, below = 0x40204080u;
    const std::uint32_t rounded = 0xa0904048u, asSdl = 0x9f8f4048u;
    std::vector<std::uint32_t> picture(7, texel);
    for (QuadPainter::Lanes lanes : {QuadPainter::Lanes::Vector, QuadPainter::Lanes::Scalar}) {
        QuadPainter painter;
        painter.useLanes(lanes);
        const Vec2 corners[4] = {{0, 0}, {7, 0}, {7, 1}, {0, 1}};
        ASSERT_TRUE(painter.setUp(corners, corners, QuadPainter::Block{0, 0, 7, 1}));
        QuadPainter::Texels texels;
        texels.pixels = picture.data();
        texels.pitch = 7 * 4;
        texels.x1 = 7;
        texels.y1 = 1;
        std::vector<std::uint32_t> target(7, below);
        painter.drawOnto(texels, kWhite, true, target.data(), 7 * 4);
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(target[x], x < 4 ? rounded : asSdl) << "pixel " << x;
    }
}

// A tint scales each byte of a texel as SDL's colour and alpha modulation do: byte * tint / 255,
// rounded down, for every byte value, in both lanes.
TEST(PainterTint, ScalesEveryByteRoundedDown) {
    std::vector<std::uint32_t> picture(256);
    for (std::uint32_t b = 0; b < 256; ++b)
        picture[b] = b << 24 | (255 - b) << 16 | b << 8 | ((b * 7) & 0xffu);
    for (std::uint32_t tint : {0xffffffffu, 0x80c04001u, 0x01fe7f80u, 0xff000000u}) {
        for (QuadPainter::Lanes lanes : {QuadPainter::Lanes::Vector, QuadPainter::Lanes::Scalar}) {
            QuadPainter painter;
            painter.useLanes(lanes);
            const Vec2 corners[4] = {{0, 0}, {256, 0}, {256, 1}, {0, 1}};
            ASSERT_TRUE(painter.setUp(corners, corners, QuadPainter::Block{0, 0, 256, 1}));
            QuadPainter::Texels texels;
            texels.pixels = picture.data();
            texels.pitch = 256 * 4;
            texels.x1 = 256;
            texels.y1 = 1;
            std::vector<std::uint32_t> target(256, 0u);
            painter.drawOnto(texels, tint, false, target.data(), 256 * 4);
            for (int x = 0; x < 256; ++x) {
                std::uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    expected |= (((picture[x] >> shift) & 0xffu) * ((tint >> shift) & 0xffu) / 255u)
                                << shift;
                ASSERT_EQ(target[x], expected) << "texel " << x << ", tint " << std::hex << tint;
            }
        }
    }
}

} // namespace
