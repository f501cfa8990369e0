// The eraser: a picture drawn with the clearing blend turns every pixel of its quad to
// transparent black, whatever its texels (see-through ones too), and leaves every other pixel
// of the render texture alone, at its own size and stretched; turned, it clears exactly the
// pixels SDL's own triangles clear.

#include "test_render_support.h"

#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlTexture.h"

#include <cmath>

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

// The turned brush, erased through the renderer and by SDL's triangles given the same whole-pixel
// corners with no blending and a colour of nothing, at many turns, sizes and places: the same
// pixels come out clear.
TEST(TurnedEraser, ClearsThePixelsSdlsTrianglesClear) {
    auto r = pixelRenderer(8, 8, kBlack);
    auto ours = Texture::createTarget(*r, 64, 56);
    auto bySdl = Texture::createTarget(*r, 64, 56);
    auto brush = Texture::fromImageBytes(
        *r,
        png(6, 4,
            [](int x, int y) {
                return Color4B{0, 0, 0, std::uint8_t((x + y) % 2 ? 0 : 255)};
            }),
        "brush.png");
    ASSERT_TRUE(ours && bySdl && brush);
    SDL_Texture* brushSdl = static_cast<const SdlTexture&>(*brush).sdl();
    int cases = 0;
    for (int degrees = 1; degrees < 360; degrees += 7)
        for (float scale : {1.0f, 2.3f, 5.5f})
            for (float shift : {0.0f, 0.37f, 0.5f}) {
                const float turn = float(degrees) * 3.14159265f / 180;
                const Transform toPixels =
                    Transform::translation(0, 56) * Transform::scaling(1, -1) *
                    Transform::translation(30 + shift, 27 - shift) *
                    Transform{
                        std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 0, 0} *
                    Transform::scaling(scale, scale) * Transform::translation(-3, -2);
                r->pushTarget(*ours);
                r->clearTarget(kRed);
                r->drawTexture(*brush, Rect(0, 0, 6, 4), Size(6, 4), toPixels, kWhite,
                               BlendFunc::clear());
                auto erased = readPixels(*r);
                r->popTarget();

                const Vec2 quad[4] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
                SDL_Vertex v[4];
                int topLeft = 0;
                for (int i = 0; i < 4; ++i) {
                    Vec2 p = toPixels.apply(quad[i]);
                    v[i] = SDL_Vertex{{std::round(p.x), std::round(p.y)},
                                      {0, 0, 0, 0},
                                      {quad[i].x / 6, 1 - quad[i].y / 4}};
                    if (v[i].position.x + v[i].position.y <
                        v[topLeft].position.x + v[topLeft].position.y)
                        topLeft = i;
                }
                const int indices[6] = {topLeft, (topLeft + 1) % 4, (topLeft + 2) % 4,
                                        topLeft, (topLeft + 2) % 4, (topLeft + 3) % 4};
                r->pushTarget(*bySdl);
                r->clearTarget(kRed);
                SDL_SetTextureBlendMode(brushSdl, SDL_BLENDMODE_NONE);
                SDL_RenderGeometry(r->sdl(), brushSdl, v, 4, indices, 6);
                auto expected = readPixels(*r);
                r->popTarget();
                SDL_SetTextureBlendMode(brushSdl, SDL_BLENDMODE_BLEND);

                for (int y = 0; y < 56; ++y)
                    for (int x = 0; x < 64; ++x)
                        ASSERT_TRUE(
                            near(pixelAt(erased.get(), x, y), pixelAt(expected.get(), x, y)))
                            << degrees << " degrees, scale " << scale << ", shift " << shift
                            << ": pixel " << x << "," << y;
                ++cases;
            }
    EXPECT_EQ(cases, 52 * 3 * 3);
}

} // namespace
