/*
 * Brings a simulator to the dress-up level and reads back what is on it. enterDressUp() writes the
 * settings before the launch, walks through the title to the level screen, applies the test's
 * appearance and taps the tile. The lookups find a node by name in the running scene and cast it
 * to the type the test needs, giving null when the name or the type does not match.
 */
#include "DressUpTest.h"

#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <utility>

namespace {

// Walks depth first, adding a parent before its children and siblings in drawing order. A null
// node, as when no scene is running, adds nothing.
void collectNamed(engine::Node* node, const std::string& name, std::vector<engine::Node*>& out) {
    if (!node)
        return;
    if (node->getName() == name)
        out.push_back(node);
    for (engine::Node* child : node->childrenInDrawOrder())
        collectNamed(child, name, out);
}

} // namespace

void DressUpTest::enterDressUp(const std::function<void()>& appearance, SimOptions options) {
    start(std::move(options));
    // The keys are written and flushed between start() and launch(), so the game already finds
    // them when it starts up.
    auto& settings = sim().engine().settings();
    settings.setIntegerForKey("First_Install", 1);
    settings.setIntegerForKey("Spa_Lock", 1);
    settings.setIntegerForKey("Makeup_Lock", 1);
    settings.setIntegerForKey("Dressup_Lock", 1);
    settings.setBoolForKey("ENTRY", true);
    settings.flush();
    sim().launch();
    goToLevelScreen();
    // An empty function tests false, so calling without an appearance keeps whatever the title
    // left.
    if (appearance)
        appearance();
    tapDressUpTile();
}

void DressUpTest::tapDressUpTile() {
    tapNode("img_TileDressup");
    // ASSERT returns from this method only; the calling test carries on after the failure.
    ASSERT_TRUE(waitForScene("Play_DressUp"));
}

void DressUpTest::pressCategory(const std::string& button) {
    tapNode(button);
    sim().frames(2);
}

void DressUpTest::pressThumbnail(const std::string& thumbnail) {
    tapNode(thumbnail);
    sim().frames(1);
}

engine::Layer* DressUpTest::layer() const {
    engine::Scene* scene = sim_->engine().director().getRunningScene();
    if (!scene || scene->getChildren().empty())
        return nullptr;
    // Only the scene's first child is considered, and the result is null if it is not a Layer.
    return dynamic_cast<engine::Layer*>(scene->getChildren().front().get());
}

engine::Sprite* DressUpTest::sprite(const std::string& name) const {
    return dynamic_cast<engine::Sprite*>(node(name));
}

engine::MenuItemImage* DressUpTest::item(const std::string& name) const {
    return dynamic_cast<engine::MenuItemImage*>(node(name));
}

engine::Menu* DressUpTest::menu(const std::string& name) const {
    return dynamic_cast<engine::Menu*>(node(name));
}

engine::Json DressUpTest::members() {
    return sim().dump()["members"];
}

std::vector<std::string> DressUpTest::effects(size_t since) const {
    std::vector<std::string> out;
    // rfind from position 0 is a prefix test, so other audio operations, such as volume changes,
    // are dropped.
    for (const std::string& line : audioLines(since))
        if (line.rfind("playEffect ", 0) == 0 || line == "stopAllEffects")
            out.push_back(line);
    return out;
}

int DressUpTest::count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

std::vector<engine::Node*> DressUpTest::nodesNamed(const std::string& name) const {
    std::vector<engine::Node*> out;
    collectNamed(sim_->engine().director().getRunningScene(), name, out);
    return out;
}
