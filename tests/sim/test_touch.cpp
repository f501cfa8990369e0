// Touches in design units reach the game through the view's pixels for the frame size, so the
// game's own conversion is what puts them back.

#include "SimTestSupport.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <vector>

#include <ostream>

namespace {

// Sends touches in design units through the simulator and checks them at the far end, in a layer
// that notes what it receives. RecordingLayer turns each callback into a Seen entry holding the
// phase, the position in the layer's space and the position in the view. SimTouch builds a scene
// around such a layer, and the tests then call tap, drag, down, move and up and compare the
// entries in order, along with the frames that passed. The simulator has to be started and the
// screen set up before the layer is shown.
class RecordingLayer : public engine::Layer {
public:
    struct Seen {
        char phase;
        engine::Vec2 at;   // in the layer's space
        engine::Vec2 view; // as the view reported it
    };
    std::vector<Seen> seen;

    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note('b', t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note('m', t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note('e', t); }

private:
    void note(char phase, const std::vector<engine::Touch*>& touches) {
        // On failure this returns before touches[0] is read. ASSERT needs a function returning
        // void, so note() can't hand back a value.
        ASSERT_EQ(touches.size(), 1u);
        seen.push_back(
            {phase, convertTouchToNodeSpace(*touches[0]), touches[0]->getLocationInView()});
    }
};

struct TouchCase {
    int frameWidth, frameHeight;
    engine::Vec2 design;
    engine::Vec2 view;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.frameWidth << "x" << c.frameHeight << " at " << c.design.x << "," << c.design.y;
}

class SimTouch : public SimTest, public ::testing::WithParamInterface<TouchCase> {
protected:
    // The returned pointer owns nothing: the layer lives as long as the scene holding it, so use
    // it only while that scene is kept.
    RecordingLayer* showRecordingLayer() {
        auto scene = engine::Scene::create();
        auto layer = std::make_shared<RecordingLayer>();
        RecordingLayer* raw = layer.get();
        scene->addChild(layer);
        show(scene);
        raw->setTouchEnabled(true);
        return raw;
    }
};

TEST_P(SimTouch, TapArrivesAtTheLayerWhereItWasAimed) {
    const TouchCase& c = GetParam();
    SimOptions o = options();
    o.frameWidth = c.frameWidth;
    o.frameHeight = c.frameHeight;
    start(o);
    // Takes the same size as the options given to start(); the expected view positions in the
    // table rest on both agreeing.
    setUpScreen(c.frameWidth, c.frameHeight);
    RecordingLayer* layer = showRecordingLayer();

    long before = sim_->engine().director().getTotalFrames();
    sim_->tap(c.design);

    EXPECT_EQ(sim_->engine().director().getTotalFrames() - before, 2) << "down, frame, up, frame";
    ASSERT_EQ(layer->seen.size(), 2u);
    for (const auto& seen : layer->seen) {
        EXPECT_NEAR(seen.at.x, c.design.x, 1e-3);
        EXPECT_NEAR(seen.at.y, c.design.y, 1e-3);
        EXPECT_NEAR(seen.view.x, c.view.x, 1e-3);
        EXPECT_NEAR(seen.view.y, c.view.y, 1e-3);
    }
    EXPECT_EQ(layer->seen[0].phase, 'b');
    EXPECT_EQ(layer->seen[1].phase, 'e');
}

// Each axis is scaled on its own from the 768 by 1024 design, and y is flipped because the view
// counts from the top. For 100,900 on 1080x1920, x is 100 * 1080 / 768 = 140.625 and y is (1024 -
// 900) * 1920 / 1024 = 232.5. The corner rows pin the flip: design 0,0 is the view's bottom left.
INSTANTIATE_TEST_SUITE_P(Frames, SimTouch,
                         ::testing::Values(TouchCase{540, 960, {384, 512}, {270, 480}},
                                           TouchCase{540, 960, {0, 0}, {0, 960}},
                                           TouchCase{540, 960, {768, 1024}, {540, 0}},
                                           TouchCase{768, 1024, {398, 236}, {398, 788}},
                                           TouchCase{1080, 1920, {100, 900}, {140.625f, 232.5f}},
                                           TouchCase{600, 1024, {700, 50}, {546.875f, 974}}));

// A TEST_F on a fixture that can take parameters: no parameter is set here, so GetParam() must not
// be called.
TEST_F(SimTouch, DragMovesAlongTheLineAFrameAfterEachEvent) {
    start();
    setUpScreen(768, 1024);
    RecordingLayer* layer = showRecordingLayer();

    long before = sim_->engine().director().getTotalFrames();
    sim_->drag({100, 100}, {200, 300}, 4);

    EXPECT_EQ(sim_->engine().director().getTotalFrames() - before, 6);
    ASSERT_EQ(layer->seen.size(), 6u);
    const char phases[] = {'b', 'm', 'm', 'm', 'm', 'e'};
    // Four moves split the line of 100,200 into steps of 25,50. The last move already stands at
    // the end point, so the up repeats it, and down, four moves and up make the six frames.
    const engine::Vec2 points[] = {{100, 100}, {125, 150}, {150, 200},
                                   {175, 250}, {200, 300}, {200, 300}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(layer->seen[i].phase, phases[i]) << i;
        EXPECT_NEAR(layer->seen[i].at.x, points[i].x, 1e-3) << i;
        EXPECT_NEAR(layer->seen[i].at.y, points[i].y, 1e-3) << i;
    }
}

TEST_F(SimTouch, DownMoveUpEachRunOneFrame) {
    start();
    setUpScreen(768, 1024);
    RecordingLayer* layer = showRecordingLayer();
    engine::Director& director = sim_->engine().director();

    long before = director.getTotalFrames();
    sim_->down({10, 20});
    EXPECT_EQ(director.getTotalFrames() - before, 1);
    sim_->move({30, 40});
    EXPECT_EQ(director.getTotalFrames() - before, 2);
    sim_->up({50, 60});
    EXPECT_EQ(director.getTotalFrames() - before, 3);
    ASSERT_EQ(layer->seen.size(), 3u);
    EXPECT_NEAR(layer->seen[2].at.x, 50, 1e-3);
    EXPECT_NEAR(layer->seen[2].at.y, 60, 1e-3);
}

} // namespace
