// A picture's part laid on its quad: what both renderers draw from, so a mistake here shows in
// every picture of either.

#include "engine/render/TexturedQuad.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Size;
using engine::TexturedQuad;
using engine::Vec2;

namespace {

struct FlipCase {
    const char* name;
    bool flipX, flipY;
    // The texture coordinates at the corners (0,0), (w,0), (w,h), (0,h), as u and v.
    float u[4], v[4];
};

class TexturedQuadFlips : public ::testing::TestWithParam<FlipCase> {};

// The part (10,20)-(30,60) of a 40 x 80 texture: u from 0.25 to 0.75, v from 0.25 to 0.75.
TEST_P(TexturedQuadFlips, SwapTheCoordinatesAndKeepTheCorners) {
    const FlipCase& c = GetParam();
    const TexturedQuad laid =
        TexturedQuad::of(Size(20, 40), Rect(10, 20, 20, 40), 40, 80, c.flipX, c.flipY);
    const Vec2 corners[4] = {{0, 0}, {20, 0}, {20, 40}, {0, 40}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laid.corner[i], corners[i]);
        EXPECT_FLOAT_EQ(laid.u[i], c.u[i]);
        EXPECT_FLOAT_EQ(laid.v[i], c.v[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TexturedQuad, TexturedQuadFlips,
    ::testing::Values(
        // The part's top row (v 0.25) goes to the top of the quad, y up.
        FlipCase{
            "upright", false, false, {0.25f, 0.75f, 0.75f, 0.25f}, {0.75f, 0.75f, 0.25f, 0.25f}},
        FlipCase{
            "mirrored", true, false, {0.75f, 0.25f, 0.25f, 0.75f}, {0.75f, 0.75f, 0.25f, 0.25f}},
        FlipCase{
            "upside_down", false, true, {0.25f, 0.75f, 0.75f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.75f}},
        FlipCase{"both", true, true, {0.75f, 0.25f, 0.25f, 0.75f}, {0.25f, 0.25f, 0.75f, 0.75f}}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

// A quad need not have the part's size: a stretched picture keeps its coordinates.
TEST(TexturedQuadSize, TheQuadsSizeMovesTheCornersOnly) {
    const TexturedQuad small = TexturedQuad::of(Size(4, 2), Rect(0, 0, 8, 8), 8, 8, false, false);
    const TexturedQuad large =
        TexturedQuad::of(Size(400, 200), Rect(0, 0, 8, 8), 8, 8, false, false);
    EXPECT_EQ(large.corner[2], Vec2(400, 200));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(small.u[i], large.u[i]);
        EXPECT_EQ(small.v[i], large.v[i]);
    }
}

} // namespace
