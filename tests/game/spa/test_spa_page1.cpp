// Page 1 of the spa: painting the mask (the erased face shows the mask, short moves paint
// nothing, the mask completes once per cycle), the brush sound, and the shower's wash, which
// finishes the page only when a drag ends it.

#include "spa/SpaTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

engine::Color4B pixelAt(SDL_Surface* s, int x, int y) {
    Surface rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    Uint32 v = static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
    engine::Color4B c;
    SDL_GetRGBA(v, rgba->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool same(engine::Color4B a, engine::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class SpaPage1Test : public SpaTest {
protected:
    // The screen's pixel at a design point.
    engine::Color4B screenPixel(engine::Vec2 p, const std::string& file) {
        std::string path = dataDir_ + "/" + file;
        EXPECT_TRUE(sim().screenshot(path));
        Surface shot(IMG_Load(path.c_str()));
        EXPECT_NE(shot, nullptr);
        return pixelAt(shot.get(), int(p.x), 1024 - 1 - int(p.y));
    }
    // The mask picture's own pixel at a design point (it is centred on (371, 552)); page 1
    // shows "Mask_1.png" in it.
    engine::Color4B maskPixel(engine::Vec2 p) {
        auto* layer = dynamic_cast<engine::Sprite*>(node("img_MaskLayer"));
        EXPECT_EQ(layer->getFileName(), "Mask_1.png");
        std::string path = sim().options().contentDir + "/" + layer->getFileName();
        Surface mask(IMG_Load(path.c_str()));
        EXPECT_NE(mask, nullptr);
        int left = 371 - mask->w / 2, top = 552 + mask->h / 2;
        return pixelAt(mask.get(), int(p.x) - left, top - 1 - int(p.y));
    }
    void washWithShower(bool byDrag) {
        pickUp("img_Shower1");
        ASSERT_TRUE(washOff(byDrag));
    }
};

TEST_F(SpaPage1Test, TheErasedFaceShowsTheMaskUnderneath) {
    enterSpa();
    const engine::Vec2 cheek{400, 480};
    engine::Color4B before = screenPixel(cheek, "before.png");
    // The mask is drawn over the face under it.
    engine::Color4B mask = maskPixel(cheek);
    float a = mask.a / 255.0f;
    auto over = [a](unsigned char m, unsigned char face) {
        return (unsigned char)(m * a + face * (1 - a) + 0.5f);
    };
    mask = {over(mask.r, before.r), over(mask.g, before.g), over(mask.b, before.b), 255};
    ASSERT_FALSE(same(before, mask, 8)) << "the face already looks like the mask there";

    pickUp("img_Applicator1");
    sim().move(fingerForBrush({320, 480}, 1));
    sim().move(fingerForBrush({480, 480}, 1));
    sim().move(fingerForBrush({320, 480}, 1));
    lift();
    engine::Color4B after = screenPixel(cheek, "after.png");
    EXPECT_TRUE(same(after, mask, 8))
        << "screen (" << int(after.r) << "," << int(after.g) << "," << int(after.b) << ") mask ("
        << int(mask.r) << "," << int(mask.g) << "," << int(mask.b) << ")";
    EXPECT_TRUE(flag("flag_Mask1Painted"));
}

TEST_F(SpaPage1Test, MovesOfFifteenPointsOrLessNeverPaint) {
    enterSpa();
    const engine::Vec2 cheek{400, 480};
    engine::Color4B before = screenPixel(cheek, "before.png");
    // Up to the face and across it in steps of 15 points: every checkpoint is passed over.
    engine::Vec2 finger = centre("img_Applicator1");
    pickUp("img_Applicator1");
    engine::Vec2 start = fingerForBrush({230, 360}, 1);
    for (int i = 1; i <= 30; ++i)
        sim().move(finger + (start - finger) * (float(i) / 30));
    finger = start;
    for (int row = 0; row < 26; ++row)
        for (int step = 0; step < 20; ++step) {
            finger.x += (row % 2 ? -15.0f : 15.0f);
            sim().move(finger);
        }
    EXPECT_FALSE(flag("flag_Mask1Painted"));
    EXPECT_EQ(countSet("flag_Mask1Spot"), 0);
    lift();
    EXPECT_TRUE(same(screenPixel(cheek, "after.png"), before, 0));
}

TEST_F(SpaPage1Test, TheMaskCompletesOncePerCycle) {
    enterSpa();
    size_t before = mark();
    paintWholeMask(1);
    EXPECT_EQ(countSet("flag_Mask1Spot"), 21);
    EXPECT_TRUE(flag("flag_Mask1Complete"));
    EXPECT_TRUE(FlagMaskWash);
    EXPECT_EQ(played("Partical.mp3", before), 1);
    EXPECT_NE(node("ps_ShowerOver"), nullptr);
    // The release after a completed mask asks for the shower.
    EXPECT_EQ(played("shower plz.mp3", before), 1);

    paintWholeMask(1);
    EXPECT_EQ(played("Partical.mp3", before), 1);
    EXPECT_EQ(played("shower plz.mp3", before), 1);
}

TEST_F(SpaPage1Test, AWashEndedByTheDragFinishesThePage) {
    enterSpa();
    paintWholeMask(1);
    washWithShower(true);
    EXPECT_TRUE(FlagForSHowerAfterMask);
    EXPECT_TRUE(FlagForPageoneSpa);
    EXPECT_FALSE(node("img_FaceSpots")->isVisible());
    EXPECT_EQ(opacity("img_MaskLayer"), 0);
    EXPECT_FALSE(flag("flag_Mask1Complete"));
    // The wash keeps the last four checkpoints.
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(entry("flag_Mask1Spot", size_t(k)), k >= 17) << "checkpoint " << k + 1;
    // The shower went home and is no longer dragged by the same touch.
    EXPECT_FALSE(flag("flag_HoldShower1"));
    sim().move({300, 300});
    sim().wait(0.3);
    EXPECT_EQ(node("img_Shower1")->getPosition(), engine::Vec2(600, 250));
}

TEST_F(SpaPage1Test, AWashEndedByTheTimerDoesNotFinishThePage) {
    enterSpa();
    paintWholeMask(1);
    washWithShower(false);
    EXPECT_EQ(opacity("img_MaskLayer"), 0);
    EXPECT_FALSE(FlagForPageoneSpa);
    EXPECT_FALSE(FlagForSHowerAfterMask);
    EXPECT_FALSE(flag("flag_Mask1Painted"));
    // As the timer leaves it: the next drag wash clears it.
    EXPECT_TRUE(flag("flag_Mask1Complete"));
    EXPECT_TRUE(flag("flag_HoldShower1"));
    lift();

    // Painted and washed again, by a drag this time: the page is finished.
    paintWholeMask(1);
    washWithShower(true);
    EXPECT_TRUE(FlagForPageoneSpa);
}

TEST_F(SpaPage1Test, ShoweringAnUnpaintedMaskDoesNothing) {
    enterSpa();
    pickUp("img_Shower1");
    for (int i = 0; i < 60; ++i)
        sim().move({420.0f + float(i % 2) * 20, 420});
    EXPECT_EQ(number("wash_Counter"), 0);
    EXPECT_EQ(opacity("img_MaskLayer"), 255);
}

// A finger lifted while the wash's touch lock runs still lets the touch end: the eyes open and
// blinking comes back.
TEST_F(SpaPage1Test, ALiftJustAfterTheWashEndsStillEndsTheTouch) {
    enterSpa();
    paintWholeMask(1);
    washWithShower(true);
    ASSERT_FALSE(layer()->isTouchEnabled());
    EXPECT_EQ(opacity("img_EyesClosed"), 255);
    sim().wait(0.1);
    sim().up({440, 440});
    EXPECT_EQ(opacity("img_EyesClosed"), 0);
    EXPECT_FALSE(flag("flag_TouchDown"));
    EXPECT_TRUE(layer()->isScheduled("callforRandom"));
}

// Let go over the mask, the brush says nothing more.
TEST_F(SpaPage1Test, TheBrushSoundEndsWithTheStroke) {
    enterSpa();
    pickUp("img_Applicator1");
    engine::Vec2 a = fingerForBrush({320, 480}, 1), b = fingerForBrush({420, 480}, 1);
    for (int i = 0; i < 30; ++i)
        sim().move(i % 2 ? a : b);
    size_t during = mark();
    sim().wait(0.7);
    ASSERT_GE(played("brus.mp3", during), 1) << "no brush sound while painting over the mask";
    sim().up(a);
    size_t after = mark();
    sim().wait(1.5);
    EXPECT_EQ(played("brus.mp3", after), 0);
}

// Each pick-up makes a new hose; the old one goes, so the tree stays as after one pick-up.
TEST_F(SpaPage1Test, ShowerPickUpsDoNotGrowTheTree) {
    enterSpa();
    auto countNodes = [this] { return sim().dump()["nodes"].size(); };
    pickUp("img_Shower1");
    lift();
    size_t afterOne = countNodes();
    for (int i = 0; i < 40; ++i) {
        pickUp("img_Shower1");
        lift();
    }
    EXPECT_EQ(countNodes(), afterOne);
    ASSERT_NE(node("img_Pipe"), nullptr);
    EXPECT_EQ(node("ps_Shower")->getParent(), node("img_Pipe"));
}

} // namespace
