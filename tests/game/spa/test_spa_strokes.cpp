// Mask strokes at any speed of the finger: the checkpoints count wherever the brush is drawn
// along a move, so one path covers the mask whether the finger reports it every frame or every
// eighth, and a path that passes a checkpoint by never covers it. A finger reported far outside
// the screen, however far, paints only where the stroke crosses the face and spins the brush
// once.

#include "spa/SpaTest.h"

#include "spa/BrushPath.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Vec2;

// The checkpoints' centres (the last one that of the second mask's smaller square, which lies
// inside the first mask's too), in a tour from the chin round the cheeks up to the forehead.
std::vector<Vec2> tourOfCheckpoints(bool skipLast) {
    static const int order[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  14, 10,
                                18, 11, 12, 13, 15, 16, 17, 20, 19, 21};
    static const Vec2 corners[21] = {
        {370, 365}, {415, 390}, {457, 421}, {489, 462}, {499, 514}, {446, 528}, {433, 478},
        {388, 508}, {338, 509}, {322, 391}, {283, 425}, {256, 470}, {240, 523}, {303, 478},
        {290, 528}, {360, 552}, {366, 604}, {244, 386}, {374, 737}, {360, 683}, {485, 687},
    };
    std::vector<Vec2> tour;
    for (int k : order) {
        if (skipLast && k == 21)
            continue;
        float half = k == 21 ? 5.0f : 10.0f;
        tour.push_back(corners[k - 1] + Vec2(half, half));
    }
    return tour;
}

struct Speed {
    int framesPerMove;
};
void PrintTo(const Speed& s, std::ostream* out) {
    *out << "a move every " << s.framesPerMove << " frame(s)";
}

class SpaStrokeTest : public SpaTest, public ::testing::WithParamInterface<std::tuple<int, Speed>> {
protected:
    // The finger goes 20 design units a frame along the brush's tour and reports itself every
    // framesPerMove frames; each leg of the tour ends on its corner, where a finger turns.
    void paintTour(int page, const std::vector<Vec2>& tour, int framesPerMove) {
        const float perMove = 20.0f * float(framesPerMove);
        sim().move(fingerForBrush(tour.front(), page));
        sim().frames(framesPerMove - 1);
        for (size_t leg = 1; leg < tour.size(); ++leg) {
            Vec2 from = tour[leg - 1], to = tour[leg];
            float length = std::hypot(to.x - from.x, to.y - from.y);
            int moves = std::max(1, int(length / perMove));
            for (int m = 1; m <= moves; ++m) {
                sim().move(fingerForBrush(from + (to - from) * (float(m) / float(moves)), page));
                sim().frames(framesPerMove - 1);
            }
        }
    }
    void enterPage(int page) {
        enterSpa();
        goToPage(page);
        ASSERT_EQ(Which_Page, page);
        pickUp(page == 1 ? "img_Applicator1" : "img_Applicator2");
    }
    static std::string spots(int page) { return page == 1 ? "flag_Mask1Spot" : "flag_Mask2Spot"; }
    static std::string complete(int page) {
        return page == 1 ? "flag_Mask1Complete" : "flag_Mask2Complete";
    }
};

TEST_P(SpaStrokeTest, ThePathCoversEveryCheckpointAtAnySpeed) {
    const auto& [page, speed] = GetParam();
    enterPage(page);
    paintTour(page, tourOfCheckpoints(false), speed.framesPerMove);
    for (int k = 0; k < kCheckpoints; ++k)
        EXPECT_TRUE(entry(spots(page), size_t(k))) << "checkpoint " << k + 1;
    EXPECT_TRUE(flag(complete(page)));
    lift();
}

TEST_P(SpaStrokeTest, APathThatPassesACheckpointByNeverCoversIt) {
    const auto& [page, speed] = GetParam();
    enterPage(page);
    paintTour(page, tourOfCheckpoints(true), speed.framesPerMove);
    EXPECT_EQ(countSet(spots(page)), kCheckpoints - 1);
    EXPECT_FALSE(entry(spots(page), size_t(kCheckpoints - 1)));
    EXPECT_FALSE(flag(complete(page)));
    lift();
}

INSTANTIATE_TEST_SUITE_P(PagesAndSpeeds, SpaStrokeTest,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(Speed{1}, Speed{2}, Speed{4},
                                                              Speed{8})),
                         [](const ::testing::TestParamInfo<std::tuple<int, Speed>>& info) {
                             return "page" + std::to_string(std::get<0>(info.param)) + "_every" +
                                    std::to_string(std::get<1>(info.param).framesPerMove) +
                                    "frames";
                         });

// Far moves -------------------------------------------------------------------------------------

struct FarMove {
    const char* why;
    Vec2 to;
};
void PrintTo(const FarMove& m, std::ostream* out) {
    *out << m.why;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

const FarMove kFarMoves[] = {
    {"a million out", {1e6f, 1e6f}},
    {"as far as a script may say", {1e9f, -1e9f}},
    {"beyond what an int holds", {-3e9f, 3e9f}},
    {"1e30 out", {1e30f, 1e30f}},
    {"the largest float", {std::numeric_limits<float>::max(), 0}},
    {"infinity", {kInf, kInf}},
    {"minus infinity", {-kInf, 300}},
    {"not a number", {std::numeric_limits<float>::quiet_NaN(), 300}},
};

class SpaFarMoveTest : public SpaTest, public ::testing::WithParamInterface<FarMove> {};

// The brush spins with one turn however long the stroke, and the move ends: a stroke of a
// million points used to add a million turns, each checked against the others.
TEST_P(SpaFarMoveTest, AFarMoveEndsWithOneTurnOfTheBrush) {
    enterSpa();
    pickUp("img_Applicator1");
    sim().move(fingerForBrush({380, 500}, 1));
    EXPECT_EQ(node("img_Brush")->numberOfRunningActions(), 1u);
    moveStraightToTheGame(GetParam().to);
    EXPECT_LE(node("img_Brush")->numberOfRunningActions(), 1u);
    // The game goes on: back from far away, the brush paints again.
    sim().move(fingerForBrush({300, 450}, 1));
    sim().move(fingerForBrush({450, 450}, 1));
    EXPECT_EQ(node("img_Brush")->numberOfRunningActions(), 1u);
    EXPECT_TRUE(flag("flag_Mask1Painted"));
    lift();
    EXPECT_EQ(Which_Page, 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, SpaFarMoveTest, ::testing::ValuesIn(kFarMoves),
                         [](const ::testing::TestParamInfo<FarMove>& info) {
                             std::string name = info.param.why;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A stroke from far off the left edge to far off the right one paints the row of the face it
// crosses, just as a stroke from edge to edge does.
TEST_F(SpaTest, AStrokeFromFarAwayPaintsWhatItCrosses) {
    const float row = 480; // through checkpoints 4, 7, 12 and 14
    auto checkpointsOfStroke = [this, row](float fromX, float toX) {
        enterSpa();
        pickUp("img_Applicator1");
        // Off the face's left edge first, so that the stroke from the strip paints nothing of
        // the row; then to the stroke's start, which turns the brush as much in both plays.
        moveStraightToTheGame(fingerForBrush({-20, row}, 1));
        moveStraightToTheGame(fingerForBrush({fromX, row}, 1));
        moveStraightToTheGame(fingerForBrush({toX, row}, 1));
        std::vector<bool> set;
        for (int k = 0; k < kCheckpoints; ++k)
            set.push_back(entry("flag_Mask1Spot", size_t(k)));
        lift();
        return set;
    };
    std::vector<bool> across = checkpointsOfStroke(-40, 780);
    std::vector<bool> fromAfar = checkpointsOfStroke(-1e6f, 1e6f);
    EXPECT_EQ(fromAfar, across);
    int crossed = 0;
    for (bool b : across)
        crossed += b ? 1 : 0;
    EXPECT_GE(crossed, 4) << "the row crosses four checkpoints";
    EXPECT_LT(crossed, kCheckpoints);
}

// The second mask covers a pimple that a quick stroke paints over in its middle, not only one
// under the brush where the stroke ends.
TEST_F(SpaTest, TheSecondMaskCoversThePimplesAQuickStrokeCrosses) {
    enterSpa();
    goToPage(2);
    ASSERT_EQ(Which_Page, 2);
    const Vec2 pimple5(347, 525);
    ASSERT_EQ(opacity("img_Pimple[4]"), 255);
    pickUp("img_Applicator2");
    sim().move(fingerForBrush({pimple5.x - 150, pimple5.y}, 2));
    ASSERT_EQ(opacity("img_Pimple[4]"), 255) << "the first stroke went near the pimple";
    sim().move(fingerForBrush({pimple5.x + 150, pimple5.y}, 2));
    EXPECT_EQ(opacity("img_Pimple[4]"), 0);
    lift();
}

// The stamps of a stroke ------------------------------------------------------------------------

TEST(BrushPathTest, AStrokeHasAStampForEveryUnitOfItsLength) {
    BrushPath path(Vec2(10, 20), Vec2(30, 40), 50);
    EXPECT_EQ(path.stampCount(), 50);
    EXPECT_EQ(path.stamp(0), Vec2(10, 20));
    EXPECT_EQ(path.stamp(25), Vec2(25, 40));
    EXPECT_EQ(path.lastStamp(), Vec2(10 + 30 * 49.0f / 50, 20 + 40 * 49.0f / 50));
}

TEST(BrushPathTest, AStrokeOfNoFiniteLengthHasNoStamps) {
    EXPECT_EQ(BrushPath(Vec2(), Vec2(kInf, 0), kInf).stampCount(), 0);
    EXPECT_EQ(BrushPath(Vec2(), Vec2(), std::numeric_limits<float>::quiet_NaN()).stampCount(), 0);
    BrushPath::Range none = BrushPath(Vec2(), Vec2(kInf, 0), kInf).stampsWithin({0, 0, 10, 10});
    EXPECT_EQ(none.count, 0);
}

// Every stamp inside the area is among those found, and no more are found than fit in it.
TEST(BrushPathTest, OnlyTheStampsNearAnAreaAreVisited) {
    const engine::Rect area(0, 0, 700, 900);
    struct Case {
        Vec2 start, towards;
    };
    const Case cases[] = {
        {{300, 400}, {-200, 100}},      // inside all along
        {{-5000, 450}, {10000, 0}},     // across
        {{1e6f, 1e6f}, {-1e6f, -1e6f}}, // from far away to the corner
        {{2000, 2000}, {500, -100}},    // never near
        {{350, 1e9f}, {0, -1e9f}},      // straight down from a billion up
    };
    for (const Case& c : cases) {
        float length = std::hypot(c.towards.x, c.towards.y);
        BrushPath path(c.start, c.towards, length);
        BrushPath::Range range = path.stampsWithin(area);
        EXPECT_LE(double(range.count), std::hypot(700.0, 900.0) + 6);
        // Near the area every stamp is checked one by one: none inside is left out.
        double firstInside = -1, lastInside = -1;
        const double step = std::max(1.0, path.stampCount() / 2e6);
        for (double i = 0; i < path.stampCount(); i += step) {
            if (area.containsPoint(path.stamp(i))) {
                if (firstInside < 0)
                    firstInside = i;
                lastInside = i;
            }
        }
        if (firstInside < 0) {
            EXPECT_EQ(range.count, 0) << c.start.x << "," << c.start.y;
            continue;
        }
        EXPECT_LE(range.first, firstInside);
        EXPECT_GE(range.first + double(range.count) - 1, lastInside);
    }
}

} // namespace
