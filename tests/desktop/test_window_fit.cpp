// The window's first size and how window points become frame pixels.

#include "WindowFit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One display case: the frame's own size, the room the display leaves, and the window expected.
// Only the first two go into initialSize.
struct FitCase {
    engine::Size frame, usable, window;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FitCase's namespace;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height << " in " << c.usable.width << "x"
        << c.usable.height;
}

class WindowFitSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitSize, IsTheLargestOfTheFramesShapeThatFits) {
    engine::Size got = WindowFit::initialSize(GetParam().frame, GetParam().usable);
    EXPECT_EQ(got.width, GetParam().window.width);
    EXPECT_EQ(got.height, GetParam().window.height);
}

// The tighter axis decides and the other follows the frame's shape, with fractions dropped:
// 768x1024 in 1920x1050 is limited by height, and 1050 * 768 / 1024 = 787.5 gives 787. In 600x2000
// the width limits, giving 600x800. Small frames grow and large ones shrink. A usable size of 0x0
// gives the frame's own size.
INSTANTIATE_TEST_SUITE_P(Displays, WindowFitSize,
                         ::testing::Values(FitCase{{768, 1024}, {1024, 1280}, {960, 1280}},
                                           FitCase{{768, 1024}, {1920, 1050}, {787, 1050}},
                                           FitCase{{768, 1024}, {3840, 2100}, {1575, 2100}},
                                           FitCase{{768, 1024}, {600, 2000}, {600, 800}},
                                           FitCase{{768, 1024}, {768, 1024}, {768, 1024}},
                                           FitCase{{540, 960}, {1920, 1080}, {607, 1080}},
                                           FitCase{{1080, 1920}, {1920, 1080}, {607, 1080}},
                                           FitCase{{768, 1024}, {0, 0}, {768, 1024}}));

TEST(WindowFit, WindowPointsBecomeFramePixels) {
    // Each axis scales by frame over window: 480 * 768 / 960 = 384.
    engine::Vec2 p = WindowFit::windowToFrame({480, 640}, {960, 1280}, {768, 1024});
    EXPECT_FLOAT_EQ(p.x, 384);
    EXPECT_FLOAT_EQ(p.y, 512);
    // A window the player has reshaped: each axis on its own, as the picture stretches.
    p = WindowFit::windowToFrame({100, 100}, {400, 1000}, {540, 960});
    // Here the axes scale differently: 100 * 540 / 400 = 135, but 100 * 960 / 1000 = 96.
    EXPECT_FLOAT_EQ(p.x, 135);
    EXPECT_FLOAT_EQ(p.y, 96);
    p = WindowFit::windowToFrame({0, 0}, {400, 1000}, {540, 960});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
}

} // namespace
