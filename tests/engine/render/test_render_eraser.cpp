// The eraser: a picture drawn with the clearing blend turns every pixel of its quad to
// transparent black, whatever its texels (see-through ones too), and leaves every other pixel
// of the render texture alone, at its own size and stretched.

#include "test_render_support.h"

#include "engine/render/Texture.h"

using namespace engine;
using namespace render_test;

namespace {

struct EraseCase {
    const char* name;
    float scaleX, scaleY;
    int left, top; // the quad's top-left corner in the texture's pixels
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << c.name;
}

class Eraser : public ::testing::TestWithParam<EraseCase> {};

TEST_P(Eraser, ClearsItsRectangleAndNothingElse) {
    const EraseCase& c = GetParam();
    auto r = pixelRenderer(8, 8, kBlack);
    auto target = Texture::createTarget(*r, 40, 30);
    ASSERT_TRUE(target);
    // Half the brush's texels are see-through: the eraser clears under them all the same.
    auto brush = Texture::fromImageBytes(
        *r,
        png(6, 4,
            [](int x, int y) {
                return (x + y) % 2 ? Color4B{0, 0, 0, 0} : Color4B{10, 200, 30, 128};
            }),
        "brush.png");
    ASSERT_TRUE(brush);
    r->pushTarget(*target);
    r->clearTarget(kRed);
    const Transform toPixels = Transform::translation(0, 30) * Transform::scaling(1, -1) *
                               Transform::translation(float(c.left), float(30 - c.top)) *
                               Transform::scaling(c.scaleX, c.scaleY) *
                               Transform::translation(0, -4);
    r->drawTexture(*brush, Rect(0, 0, 6, 4), Size(6, 4), toPixels, kWhite, BlendFunc::clear());
    auto pixels = readPixels(*r);
    r->popTarget();
    const int right = c.left + int(6 * c.scaleX), bottom = c.top + int(4 * c.scaleY);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= c.left && x < right && y >= c.top && y < bottom;
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), inside ? kClear : kRed))
                << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Eraser,
    ::testing::Values(EraseCase{"OwnSize", 1, 1, 5, 7}, EraseCase{"Stretched", 3, 2.5f, 2, 3},
                      EraseCase{"Shrunk", 0.5f, 0.5f, 30, 20}, EraseCase{"AtTheCorner", 2, 2, 0, 0},
                      EraseCase{"ToTheFarEdges", 2, 2, 28, 22}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.name); });

} // namespace
