// Turned and stretched pictures on the software renderer: they keep the look they had when SDL's
// rotating copy drew them, they allocate nothing while drawing, and no transform, however
// extreme, makes a draw cost more than its target or reach outside it.

#include "test_render_support.h"
#include "test_render_turned_scene.h"

#include "engine/render/Texture.h"
#include "engine/render/desktop/SdlRenderer.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include <unistd.h>

using namespace engine;
using namespace render_test;

namespace {

std::filesystem::path recordedPicture(const char* name) {
    return std::filesystem::path(PRINCESS_TESTDATA_DIR) / "render" / name;
}

SurfacePtr loadPicture(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

int largestChannelDifference(Color4B a, Color4B b) {
    return std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// How far two pictures of the same size differ once each is seen through a 5 x 5 blur, as a
// player sees them: sampling a neighbouring texel changes nothing much, a misplaced, mirrored,
// missing or wrongly tinted picture does.
struct BlurredDifference {
    double mean = 0;       // mean of the largest channel difference per pixel
    double overTwelve = 0; // share of pixels whose largest channel difference exceeds 12
};

Color4B blurredAt(SDL_Surface* s, int x, int y) {
    int sum[4] = {0, 0, 0, 0}, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int px = std::clamp(x + dx, 0, s->w - 1), py = std::clamp(y + dy, 0, s->h - 1);
            Color4B c = pixelAt(s, px, py);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
            ++n;
        }
    return Color4B{Uint8(sum[0] / n), Uint8(sum[1] / n), Uint8(sum[2] / n), Uint8(sum[3] / n)};
}

// Blurred pixels of a surface, row by row.
std::vector<Color4B> blurred(SDL_Surface* s) {
    std::vector<Color4B> out;
    out.reserve(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(blurredAt(s, x, y));
    return out;
}

// Each blurred pixel of a against the closest of the blurred pixels of b at or next to it, so a
// picture placed a pixel to one side still counts as the same.
BlurredDifference blurredDifference(SDL_Surface* a, SDL_Surface* b) {
    std::vector<Color4B> ba = blurred(a), bb = blurred(b);
    BlurredDifference d;
    int total = a->w * a->h, over = 0;
    long sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            int diff = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int bx = std::clamp(x + dx, 0, b->w - 1), by = std::clamp(y + dy, 0, b->h - 1);
                    diff = std::min(diff, largestChannelDifference(ba[size_t(y * a->w + x)],
                                                                   bb[size_t(by * b->w + bx)]));
                }
            sum += diff;
            over += diff > 12;
        }
    d.mean = double(sum) / total;
    d.overTwelve = double(over) / total;
    return d;
}

// The scene as drawn today against its recorded look. Both show the texel under each pixel, but
// SDL's rotating copy rounded its pictures' places to whole pixels and its texels twice (once to
// stretch, once to turn), so its pictures may sit a pixel from ours and its texels up to a texel;
// seen through a small blur, allowing a pixel's shift, the two are the same picture.
TEST(TurnedPictures, KeepTheLookTheyHadBefore) {
    auto recorded = loadPicture(recordedPicture("turned_scene.png"));
    ASSERT_TRUE(recorded) << "missing " << recordedPicture("turned_scene.png");
    ASSERT_EQ(recorded->w, kTurnedSceneWidth);
    ASSERT_EQ(recorded->h, kTurnedSceneHeight);
    auto r = drawTurnedScene();
    auto now = readPixels(*r);
    BlurredDifference d = blurredDifference(now.get(), recorded.get());
    bool kept = d.mean <= 1.0 && d.overTwelve <= 0.002;
    EXPECT_TRUE(kept) << "mean difference " << d.mean << ", " << d.overTwelve * 100
                      << "% of the pixels differ by more than 12";
    if (!kept) {
        std::string drawn =
            ::testing::TempDir() + "turned_scene_now-" + std::to_string(::getpid()) + ".png";
        r->saveScreenshot(drawn);
        ADD_FAILURE() << "today's look is in " << drawn;
    }

    // The measure tells pictures apart: the scene without its last card is not the same.
    auto fewer = drawTurnedScene(int(turnedPictures().size()) - 1);
    auto fewerPixels = readPixels(*fewer);
    BlurredDifference missing = blurredDifference(fewerPixels.get(), recorded.get());
    EXPECT_GT(missing.overTwelve, 0.005) << "a missing card went unnoticed";
}

// Onto the output the renderer draws turned pictures straight into its pixels; into a render
// texture it paints them into a scratch that SDL blends. Both show the same scene, within the
// rounding of SDL's quick blend (which also leaves alpha up to 2 short of opaque).
TEST(TurnedPictures, LookTheSameOnTheOutputAndInARenderTexture) {
    auto onOutput = drawTurnedScene();
    auto direct = readPixels(*onOutput);
    auto r = engine::SdlRenderer::offScreen(kTurnedSceneWidth, kTurnedSceneHeight);
    r->setDesignSize(Size(float(kTurnedSceneWidth), float(kTurnedSceneHeight)));
    auto target = Texture::createTarget(*r, kTurnedSceneWidth, kTurnedSceneHeight);
    ASSERT_TRUE(target);
    r->pushTarget(*target);
    r->clearTarget(Color4B{20, 30, 60, 255});
    drawTurnedSceneWith(*r);
    auto throughScratch = readPixels(*r);
    r->popTarget();
    for (int y = 0; y < kTurnedSceneHeight; ++y)
        for (int x = 0; x < kTurnedSceneWidth; ++x)
            ASSERT_TRUE(near(pixelAt(direct.get(), x, y), pixelAt(throughScratch.get(), x, y), 3))
                << "pixel " << x << "," << y;
}

// Counts SDL's allocations while alive, handing each one on to the allocator SDL had before.
class SdlAllocationCounter {
public:
    SdlAllocationCounter() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        instance() = this;
        SDL_SetMemoryFunctions(&countedMalloc, &countedCalloc, &countedRealloc, free_);
    }
    ~SdlAllocationCounter() {
        SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
        instance() = nullptr;
    }
    int count() const { return count_; }

private:
    static SdlAllocationCounter*& instance() {
        static SdlAllocationCounter* counter = nullptr;
        return counter;
    }
    static void* countedMalloc(size_t size) {
        ++instance()->count_;
        return instance()->malloc_(size);
    }
    static void* countedCalloc(size_t n, size_t size) {
        ++instance()->count_;
        return instance()->calloc_(n, size);
    }
    static void* countedRealloc(void* p, size_t size) {
        ++instance()->count_;
        return instance()->realloc_(p, size);
    }

    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    int count_ = 0;
};

// Once the renderer has drawn a frame, drawing the same turned and stretched pictures again
// asks SDL for no memory at all.
TEST(TurnedPictures, DrawWithoutAllocating) {
    auto r = pixelRenderer(120, 120, kBlue);
    auto card = Texture::fromImageBytes(*r, patternedPng(30, 20, 150), "card.png");
    ASSERT_TRUE(card);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 8; ++i) {
        auto sprite = Sprite::createWithTexture(card);
        sprite->setPosition(20.0f + 12 * i, 30.0f + 9 * i);
        sprite->setRotation(float(i * 23));
        sprite->setScale(0.8f + 0.3f * i, 1.0f + 0.1f * i);
        sprite->setOpacity(i % 3 ? 255 : 180);
        if (i % 4 == 1)
            sprite->setColor(Color3B{255, 180, 90});
        if (i == 5)
            sprite->setBlendFunc(BlendFunc::additive());
        sprites.push_back(sprite);
    }
    auto drawFrame = [&] {
        r->beginFrame(kBlue);
        for (auto& s : sprites)
            s->visit(*r, r->pixelsFromDesign());
        SDL_RenderFlush(r->sdl());
    };
    drawFrame(); // the scratch grows to the largest picture once
    SdlAllocationCounter counter;
    for (int frame = 0; frame < 5; ++frame)
        drawFrame();
    EXPECT_EQ(counter.count(), 0);
}

// A transform applied to a 4 x 4 picture with a red left half and a green right half.
struct ExtremeCase {
    const char* name;
    Transform toPixels; // picture quad (0,0)-(4,4), y up, onto the 32 x 32 output's pixels
    BlendFunc blend;
    Color4B everywhere; // what every output pixel shows afterwards
};

class ExtremeTransform : public ::testing::TestWithParam<ExtremeCase> {};

Transform ontoOutput(Transform t) {
    return Transform::translation(0, 32) * Transform::scaling(1, -1) * t;
}

// Each draw finishes at once and touches exactly what it should; under the sanitizers it
// neither asks for a huge block of memory nor overflows an integer.
TEST_P(ExtremeTransform, DrawsOnlyWhatLiesOnTheTarget) {
    const ExtremeCase& c = GetParam();
    auto r = pixelRenderer(32, 32, kBlue);
    auto picture = Texture::fromImageBytes(
        *r, png(4, 4, [](int x, int) { return x < 2 ? kRed : kGreen; }), "halves.png");
    ASSERT_TRUE(picture);
    r->drawTexture(*picture, Rect(0, 0, 4, 4), Size(4, 4), c.toPixels, kWhite, c.blend);
    auto pixels = readPixels(*r);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_TRUE(near(pixelAt(pixels.get(), x, y), c.everywhere, 2))
                << c.name << " at pixel " << x << "," << y;
}

const float kHuge = 1e9f, kIntMin = -2147483648.0f;

INSTANTIATE_TEST_SUITE_P(
    Transforms, ExtremeTransform,
    ::testing::Values(
        // The left (red) half alone spans the output many times over.
        ExtremeCase{"stretched a billion times", ontoOutput(Transform::scaling(kHuge, kHuge)),
                    BlendFunc::alphaNonPremultiplied(), kRed},
        ExtremeCase{
            "stretched a billion times and turned",
            ontoOutput(Transform{0.8f * kHuge, 0.6f * kHuge, -0.6f * kHuge, 0.8f * kHuge, 16, 16} *
                       Transform::translation(-1, -1)),
            BlendFunc::alphaNonPremultiplied(), kRed},
        // The right (green) half covers the output from far to the left.
        ExtremeCase{"stretched from the smallest int",
                    ontoOutput(Transform::translation(kIntMin, kIntMin) *
                               Transform::scaling(-kIntMin / 2, -kIntMin / 2)),
                    BlendFunc::alphaNonPremultiplied(), kGreen},
        ExtremeCase{"moved to the smallest int", ontoOutput(Transform::translation(kIntMin, 10)),
                    BlendFunc::alphaNonPremultiplied(), kBlue},
        ExtremeCase{"moved past the largest int",
                    ontoOutput(Transform::translation(4e9f, -4e9f) * Transform::scaling(2, 3)),
                    BlendFunc::alphaNonPremultiplied(), kBlue},
        ExtremeCase{"added, stretched a billion times",
                    ontoOutput(Transform::scaling(kHuge, kHuge)),
                    BlendFunc::additive(),
                    {255, 0, 255, 255}},
        ExtremeCase{"multiplied, stretched a billion times",
                    ontoOutput(Transform::scaling(kHuge, kHuge)),
                    {BlendFunc::kDstColor, BlendFunc::kZero},
                    kBlack},
        ExtremeCase{"flattened to nothing", ontoOutput(Transform::scaling(kHuge, 0)),
                    BlendFunc::alphaNonPremultiplied(), kBlue},
        ExtremeCase{"not a number",
                    ontoOutput(Transform::scaling(std::numeric_limits<float>::quiet_NaN(), 1)),
                    BlendFunc::alphaNonPremultiplied(), kBlue},
        ExtremeCase{"infinitely large",
                    ontoOutput(Transform::scaling(std::numeric_limits<float>::infinity(), 1)),
                    BlendFunc::alphaNonPremultiplied(), kBlue}));

// The eraser stretched a billion times into a render texture clears all of it, and only it.
TEST(ExtremeEraser, ClearsTheWholeTargetAndNothingElse) {
    auto r = pixelRenderer(16, 16, kBlack);
    auto target = Texture::createTarget(*r, 24, 24);
    ASSERT_TRUE(target);
    auto picture = Texture::fromImageBytes(*r, solidPng(2, 2, kWhite), "white.png");
    r->pushTarget(*target);
    r->clearTarget(kGreen);
    Transform toPixels =
        Transform::translation(0, 24) * Transform::scaling(1, -1) *
        Transform{0.6f * kHuge, 0.8f * kHuge, -0.8f * kHuge, 0.6f * kHuge, 12, 12} *
        Transform::translation(-1, -1);
    r->drawTexture(*picture, Rect(0, 0, 2, 2), Size(2, 2), toPixels, kWhite, BlendFunc::clear());
    auto inTarget = readPixels(*r);
    r->popTarget();
    auto onScreen = readPixels(*r);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_TRUE(near(pixelAt(inTarget.get(), x, y), kClear)) << x << "," << y;
    EXPECT_TRUE(near(pixelAt(onScreen.get(), 8, 8), kBlack));
}

} // namespace
