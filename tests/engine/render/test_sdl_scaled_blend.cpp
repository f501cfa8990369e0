// Render textures stretched onto the software output are blended by the renderer itself, the way
// SDL's stretching blitter blends them: every pixel must come out exactly as SDL's own stretched
// blend puts it, in vector and scalar lanes, with or without skipping see-through row ends. And
// a render texture drawn into again shows its new pixels the next time it is stretched.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlScaledBlend.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;
using namespace render_test;

namespace {

// The state wraps modulo 2^32 and is advanced through the reference, so a fixed seed gives the
// same sequence on each run. The shift drops the low eight bits, which repeat soonest in such a
// generator, and leaves a 24-bit result.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct ArgbSurface {
    SurfacePtr surface;
    std::uint32_t* row(int y) const {
        // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
        return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                std::ptrdiff_t(y) * surface->pitch);
    }
};

ArgbSurface argbSurface(int w, int h) {
    return ArgbSurface{
        SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))};
}

// A picture with see-through margins, see-through, opaque and translucent runs.
ArgbSurface picture(int w, int h, std::vector<std::int32_t>& seen) {
    ArgbSurface s = argbSurface(w, h);
    std::uint32_t state = 5;
    seen.clear();
    for (int y = 0; y < h; ++y) {
        // Each margin takes up to a third of the row: at w = 23, left falls in 0..7 and right in
        // 16..23. Rows 2, 8, 14 and so on get right = left, so they are see-through from end to
        // end.
        int left = int(nextRandom(state) % unsigned(w / 3 + 1));
        int right = y % 6 == 2 ? left : w - int(nextRandom(state) % unsigned(w / 3 + 1));
        std::uint32_t alpha = 0;
        for (int x = 0; x < w; ++x) {
            // One alpha holds for three pixels, which makes runs: about a quarter see-through, a
            // quarter opaque, the rest of random alpha.
            if (x % 3 == 0) {
                std::uint32_t kind = nextRandom(state) % 4;
                alpha = kind == 0 ? 0u : kind == 1 ? 255u : nextRandom(state) % 256;
            }
            std::uint32_t a = (x < left || x >= right) ? 0u : alpha;
            // See-through pixels get random colours too, so colour leaking from a texel of alpha 0
            // would show in the comparison.
            s.row(y)[x] = a << 24 | (nextRandom(state) & 0xffffffu);
        }
        // Two entries per row, the half-open range [left, right). Outside it alpha is 0; inside it
        // see-through runs may still occur.
        seen.push_back(std::min(left, right));
        seen.push_back(right);
    }
    return s;
}

// The seed is fixed, so calls with the same size return identical backdrops; the comparison relies
// on this, as each blend gets its own copy. Alpha is random as well as colour.
ArgbSurface below(int w, int h) {
    ArgbSurface s = argbSurface(w, h);
    std::uint32_t state = 17;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.row(y)[x] = nextRandom(state) | nextRandom(state) << 24;
    return s;
}

// Scans row by row and returns an empty string when the pictures match. The bounds come from a, so
// b must be at least as large.
std::string firstDifference(const ArgbSurface& a, const ArgbSurface& b) {
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x)
            if (a.row(y)[x] != b.row(y)[x]) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d): %08x against %08x", x, y,
                              a.row(y)[x], b.row(y)[x]);
                return text;
            }
    return "";
}

// The rectangle is in target pixels, and each case below keeps it within the 90 x 70 target.
struct StretchCase {
    const char* name;
    int texelsWide, texelsHigh;
    SDL_Rect onto;
};

// GoogleTest finds this by argument lookup and shows the case's name instead of the struct's raw
// bytes.
void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kTargetWide = 90, kTargetHigh = 70;

class StretchedRenderTexture : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchedRenderTexture, BlendsEveryPixelAsSdlStretchesAndBlends) {
    const StretchCase& c = GetParam();
    std::vector<std::int32_t> seen;
    ArgbSurface source = picture(c.texelsWide, c.texelsHigh, seen);
    ArgbSurface bySdl = below(kTargetWide, kTargetHigh);
    SDL_SetSurfaceBlendMode(source.surface.get(), SDL_BLENDMODE_BLEND);
    // SDL_BlitScaled may write the clipped rectangle back, so it gets a copy of the constant
    // parameter.
    SDL_Rect onto = c.onto;
    ASSERT_EQ(SDL_BlitScaled(source.surface.get(), nullptr, bySdl.surface.get(), &onto), 0);

    SdlScaledBlend::Picture p;
    p.pixels = source.surface->pixels;
    p.pitch = source.surface->pitch;
    p.width = c.texelsWide;
    p.height = c.texelsHigh;
    for (bool skipping : {false, true}) {
        // The picture only points at the column ranges and the source pixels, so both must outlive
        // the blends. Null switches skipping off.
        p.seenColumns = skipping ? seen.data() : nullptr;
        for (QuadPainter::Lanes lanes : {QuadPainter::Lanes::Vector, QuadPainter::Lanes::Scalar}) {
            // Blending changes the target in place, so each combination starts from a fresh
            // backdrop.
            ArgbSurface ours = below(kTargetWide, kTargetHigh);
            SdlScaledBlend::blend(p, {c.onto.x, c.onto.y, c.onto.w, c.onto.h}, ours.surface->pixels,
                                  ours.surface->pitch, lanes);
            // The whole target is compared, so a pixel written outside the rectangle fails too.
            EXPECT_EQ(firstDifference(ours, bySdl), "")
                << (lanes == QuadPainter::Lanes::Vector ? "vector" : "scalar")
                << (skipping ? ", skipping see-through ends" : "");
        }
    }
}

// Widths 1, 3 and 13 cannot be covered in whole vector steps of an even size. The names become
// part of the test names, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchedRenderTexture,
    ::testing::Values(StretchCase{"Up", 23, 17, {3, 4, 81, 61}},
                      StretchCase{"Down", 150, 120, {1, 2, 67, 53}},
                      StretchCase{"UpOneWayDownTheOther", 31, 140, {0, 0, 90, 33}},
                      StretchCase{"ByAThird", 60, 45, {5, 5, 80, 60}},
                      StretchCase{"OddWidth", 9, 9, {10, 3, 13, 50}},
                      StretchCase{"OnePixelWide", 9, 9, {44, 3, 1, 40}},
                      StretchCase{"ThreePixelsWide", 9, 9, {44, 3, 3, 40}},
                      StretchCase{"WholeTarget", 40, 30, {0, 0, kTargetWide, kTargetHigh}}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

// The renderer keeps a copy of a render texture to stretch it: drawing into the texture again
// must show on the next stretch, not the pixels copied before.
TEST(StretchedRenderTexture, ShowsWhatWasDrawnIntoItSinceTheLastStretch) {
    auto r = pixelRenderer(32, 32, kBlack);
    auto target = Texture::createTarget(*r, 8, 8);
    ASSERT_TRUE(target);
    // The output's pixels, y up: the 8 x 8 texture stretched to 24 x 24 at (4, 4).
    const Transform toPixels = Transform::translation(0, 32) * Transform::scaling(1, -1) *
                               Transform::translation(4, 4) * Transform::scaling(3, 3);
    // The target is popped before the stretch so that the draw lands on the output, and the frame
    // is cleared so that the previous stretch cannot pass for this one.
    auto stretchedShows = [&](Color4B drawn) {
        r->pushTarget(*target);
        r->clearTarget(drawn);
        r->popTarget();
        r->beginFrame(kBlack);
        r->drawTexture(*target, Rect(0, 0, 8, 8), Size(8, 8), toPixels, kWhite,
                       BlendFunc::alphaNonPremultiplied());
        auto onScreen = readPixels(*r);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // 8 texels times 3 from 4 gives 4..27. Flipping y maps the edges 4 and 28 to 28
                // and 4, so the same bounds serve both axes.
                bool inside = x >= 4 && x < 28 && y >= 4 && y < 28;
                if (!near(pixelAt(onScreen.get(), x, y), inside ? drawn : kBlack))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is "
                                                         << describe(pixelAt(onScreen.get(), x, y));
            }
        return ::testing::AssertionSuccess();
    };
    // The first call stretches the texture once; the later two fail if an earlier colour is still
    // shown, and the return to green needs a second refresh.
    EXPECT_TRUE(stretchedShows(kGreen));
    EXPECT_TRUE(stretchedShows(kRed));
    EXPECT_TRUE(stretchedShows(kGreen));
}

} // namespace
