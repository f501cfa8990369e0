/*
 * Drives the makeup scene through the simulator and reads it back by node name. Lookups go to the
 * running scene, while members, flags and the thumbnail column come from a fresh dump on each
 * call. Presses take two routes: sprites are tapped at a corrected point, menu items through
 * tapNode. chooseItem chains the steps in the order the scene needs them: page the strip, press
 * the tool, page the column, press the thumbnail.
 */
#include "MakeUpTest.h"

#include "launch/SharedState.h"
#include "makeup/Play_MakeUp.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

void MakeUpTest::enterMakeUp(bool settle, SimOptions options) {
    launch(std::move(options));
    sim().frames(2);
    reenterMakeUp(settle);
}

void MakeUpTest::reenterMakeUp(bool settle) {
    sim().engine().director().replaceScene(Play_MakeUp::scene());
    // A failed ASSERT returns from this helper alone, so the calling test carries on after it.
    ASSERT_TRUE(waitForScene("Play_MakeUp"));
    if (settle)
        sim().wait(2.1);
}

engine::Sprite* MakeUpTest::sprite(const std::string& name) const {
    return dynamic_cast<engine::Sprite*>(node(name));
}

std::string MakeUpTest::image(const std::string& name) const {
    engine::Sprite* s = sprite(name);
    EXPECT_NE(s, nullptr) << "no sprite named " << name;
    return s ? s->getFileName() : std::string();
}

bool MakeUpTest::shown(const std::string& name) const {
    engine::Node* n = node(name);
    // A missing node records a failure here as well as returning false, so a caller's EXPECT_FALSE
    // cannot pass on a misspelt name.
    EXPECT_NE(n, nullptr) << "no node named " << name;
    return n && n->isVisible();
}

engine::Vec2 MakeUpTest::position(const std::string& name) const {
    engine::Node* n = node(name);
    EXPECT_NE(n, nullptr) << "no node named " << name;
    return n ? n->getPosition() : engine::Vec2();
}

engine::Json MakeUpTest::member(const std::string& name) {
    return sim().dump()["members"][name];
}

std::vector<bool> MakeUpTest::flags(const std::string& name) {
    std::vector<bool> out;
    engine::Json list = member(name);
    for (const auto& v : list.items())
        out.push_back(v.asBool());
    return out;
}

void MakeUpTest::tapSprite(const std::string& name) {
    engine::Vec2 c = centre(name);
    sim().tap(engine::Vec2(c.x, c.y + kTouchCorrection));
}

void MakeUpTest::showToolPage(int page) {
    // The global is reread after each tap, so a tap the scene ignores is simply repeated 0.4 s
    // later. The page must be one the strip can reach, or the loop does not end.
    while (Which_PageDuplicate < page) {
        tapSprite("img_PageNext");
        sim().wait(0.4);
    }
    while (Which_PageDuplicate > page) {
        tapSprite("img_PagePrev");
        sim().wait(0.4);
    }
}

void MakeUpTest::pressTool(const std::string& button) {
    tapNode(button);
    sim().frames(2);
}

void MakeUpTest::openCategory(const std::string& button, int page) {
    showToolPage(page);
    pressTool(button);
}

void MakeUpTest::pressThumbnail(const std::string& thumbnail) {
    tapNode(thumbnail);
    sim().frames(2);
}

void MakeUpTest::chooseItem(const std::string& button, int page, const std::string& array, int n) {
    openCategory(button, page);
    // Four items fill a column page, counted from the top one: item 4 needs no tap, item 7 gives 6
    // / 4 + 1 = 2 and so one tap, item 10 needs two.
    for (int shownPage = 1; shownPage < (n - 1) / 4 + 1; ++shownPage)
        columnDown();
    pressThumbnail(array + "[" + std::to_string(n - 1) + "]");
}

void MakeUpTest::columnDown() {
    tapSprite("img_ArrowDown");
}

void MakeUpTest::columnUp() {
    tapSprite("img_ArrowUp");
}

std::vector<std::string> MakeUpTest::column() {
    struct OnScreen {
        float y;
        std::string text;
    };
    std::vector<OnScreen> found;
    engine::Json dump = sim().dump();
    for (const auto& n : dump["nodes"].items()) {
        const std::string name = n["name"].asString();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("thumb_", 0) != 0)
            continue;
        float x = float(n["x"].asNumber()), y = float(n["y"].asNumber());
        // Thumbnails parked off the screen stand at exactly this point.
        if (x == 20000 && y == 20000)
            continue;
        std::string at = x == 700 ? std::to_string(int(y))
                                  : std::to_string(int(x)) + "," + std::to_string(int(y));
        found.push_back({y, name + "@" + at});
    }
    // Larger y is higher on the screen, so descending order reads from the top.
    std::stable_sort(found.begin(), found.end(),
                     [](const OnScreen& a, const OnScreen& b) { return a.y > b.y; });
    std::vector<std::string> out;
    for (const auto& f : found)
        out.push_back(f.text);
    return out;
}

std::vector<std::string> MakeUpTest::effects(size_t since) const {
    std::vector<std::string> out;
    // The prefix with its space is 11 characters, so the substring leaves the bare file name.
    for (const auto& line : audioLines(since))
        if (line.rfind("playEffect ", 0) == 0)
            out.push_back(line.substr(11));
    return out;
}

int MakeUpTest::count(const std::vector<std::string>& lines, const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
}
