#pragma once

// A fixture for the spa's tests: the spa entered on a fresh install, its members read through
// its member table (as the simulator's dump reads them), and the player's gestures with the
// spa's tools: picking one up, painting a mask through the checkpoints, washing it off.

#include "GameTest.h"

#include "launch/SharedState.h"
#include "spa/HelloWorld.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MemberTable.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class SpaTest : public GameTest {
protected:
    static constexpr int kCheckpoints = 21;

    // Launches and replaces the first scene by the spa; with ready, waits until its touches
    // are on (2.0 s after the build) and page 1 has come into view.
    void enterSpa(bool ready = true) {
        launch();
        sim().frames(2);
        openSpa(ready);
    }
    void openSpa(bool ready = true) {
        sim().engine().director().replaceScene(HelloWorld::scene());
        ASSERT_TRUE(waitForScene("HelloWorld"));
        if (ready)
            sim().wait(2.1);
    }

    engine::Layer* layer() const {
        engine::Scene* scene = sim_->engine().director().getRunningScene();
        if (!scene || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<engine::Layer*>(scene->getChildren().front().get());
    }
    engine::Json members() const {
        engine::MemberTable table;
        if (engine::Layer* l = layer())
            l->listMembers(table);
        return table.values();
    }
    bool flag(const std::string& name) const { return members()[name].asBool(); }
    int number(const std::string& name) const { return members()[name].asInt(); }
    bool entry(const std::string& name, size_t i) const { return members()[name][i].asBool(); }
    int countSet(const std::string& name) const {
        int n = 0;
        engine::Json all = members();
        for (const engine::Json& v : all[name].items())
            n += v.asBool() ? 1 : 0;
        return n;
    }
    int opacity(const std::string& name) const { return int(node(name)->getOpacity()); }

    // Count of a line among the audio lines since a mark.
    int played(const std::string& file, size_t since) const {
        std::vector<std::string> lines = audioLines(since);
        return int(std::count(lines.begin(), lines.end(), "playEffect " + file));
    }
    int stoppedAll(size_t since) const {
        std::vector<std::string> lines = audioLines(since);
        return int(std::count(lines.begin(), lines.end(), "stopAllEffects"));
    }

    // Pages, through the arrows; each slide is let land.
    void nextPage() {
        tapNode("img_PageNext");
        sim().wait(0.4);
    }
    void previousPage() {
        tapNode("img_PagePrev");
        sim().wait(0.4);
    }
    void goToPage(int page) {
        while (Which_Page < page)
            nextPage();
        while (Which_Page > page)
            previousPage();
    }

    // A finger put down on a tool, in world space (the tools are drawn where the finger meets
    // them).
    void pickUp(const std::string& tool) { sim().down(centre(tool)); }
    // Lifts the finger and lets the release's touch lock run out.
    void lift(engine::Vec2 at = {384, 300}) {
        sim().up(at);
        sim().wait(0.8);
    }

    // A move handed to the engine's touches as they are, wherever it lands. The host session
    // refuses points off the view before they reach the game, but the game must stay cheap and
    // sound whatever reaches it, so far moves are played here past the session.
    void moveStraightToTheGame(engine::Vec2 design) {
        sim().engine().touches().touchesMoved({{0, sim().toView(design)}});
        sim().frames(1);
    }
    // Where the finger goes so that the brush of the page's mask lands on a point: the brush
    // sits 100 right of the finger and 70 (page 1) or 80 (page 2) below it.
    static engine::Vec2 fingerForBrush(engine::Vec2 brush, int page) {
        return brush + engine::Vec2(-100, page == 1 ? 70.0f : 80.0f);
    }
    static engine::Vec2 checkpointCentre(int k) {
        static const engine::Vec2 corners[kCheckpoints] = {
            {370, 365}, {415, 390}, {457, 421}, {489, 462}, {499, 514}, {446, 528}, {433, 478},
            {388, 508}, {338, 509}, {322, 391}, {283, 425}, {256, 470}, {240, 523}, {303, 478},
            {290, 528}, {360, 552}, {366, 604}, {244, 386}, {374, 737}, {360, 683}, {485, 687},
        };
        return corners[k] + engine::Vec2(k == kCheckpoints - 1 ? 5.0f : 10.0f,
                                         k == kCheckpoints - 1 ? 5.0f : 10.0f);
    }
    // Paints with the held applicator over the given checkpoints. The brush ends each stroke
    // where the finger came from, so every checkpoint is left by a stroke to a resting point
    // on the forehead.
    void paintCheckpoints(int page, const std::vector<int>& checkpoints) {
        engine::Vec2 rest = fingerForBrush({371, 790}, page);
        sim().move(rest);
        for (int k : checkpoints) {
            sim().move(fingerForBrush(checkpointCentre(k), page));
            sim().move(rest);
        }
    }
    std::vector<int> allCheckpoints() const {
        std::vector<int> all;
        for (int k = 0; k < kCheckpoints; ++k)
            all.push_back(k);
        return all;
    }
    // Picks up the applicator of the page, covers the whole mask and lets go.
    void paintWholeMask(int page) {
        pickUp(page == 1 ? "img_Applicator1" : "img_Applicator2");
        paintCheckpoints(page, allCheckpoints());
        lift();
    }

    // With the shower held: moves over the mask every frame until the wash count is close to
    // its end, then lets the 0.2 s timer count on alone and, with byDrag, makes the last step
    // a move. Returns false when the wash did not come to its end.
    bool washOff(bool byDrag) {
        engine::Vec2 over[2] = {{420, 420}, {440, 440}};
        int i = 0;
        for (int guard = 0; guard < 400 && number("wash_Counter") < 86; ++guard)
            sim().move(over[++i % 2]);
        for (int guard = 0; guard < 400; ++guard) {
            int count = number("wash_Counter");
            if (count == 0)
                return true;
            if (count == 89 && byDrag) {
                sim().move(over[++i % 2]);
                return number("wash_Counter") == 0;
            }
            sim().frames(1);
        }
        return false;
    }
};
