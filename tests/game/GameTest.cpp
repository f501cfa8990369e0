/*
 * Runs a simulator over a data folder of the test's own and turns its events and scene dump into
 * plain values to compare. SetUp() makes the folder, then start() or launch() builds the
 * simulator; the tapping and reading helpers dereference it, so one of those must come first,
 * though goToTitle() launches when nothing is running. The event readers all filter through
 * eventsOfType(), from an index that mark() gives, so a test can look only at what followed an
 * action. A mark belongs to one simulator and means nothing after the next start().
 */
#include "GameTest.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

void GameTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each process its own folder: two checkouts testing at once never share one.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                       std::to_string(::getpid());
    // Parameterised tests have slashes in their names, which would make nested folders:
    // "Categories/WearTest" becomes "Categories_WearTest".
    for (char& c : name)
        if (c == '/')
            c = '_';
    dataDir_ = (fs::path(::testing::TempDir()) / "princess-game-tests" / name).string();
    // Process ids are reused, so a run that died before TearDown() may have left a folder of this
    // name.
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
}

void GameTest::TearDown() {
    // The simulator goes first, so that nothing it does while closing can write to the folder
    // after its removal.
    sim_.reset();
    fs::remove_all(dataDir_);
}

Simulator& GameTest::start(SimOptions options) {
    // Assigning the new simulator alone would build it while the old one was still alive, with
    // both on the same folder.
    sim_.reset();
    // Only a folder left at its default is replaced. A caller that names its own keeps it, and
    // TearDown() does not remove that one.
    if (options.dataDir == SimOptions{}.dataDir)
        options.dataDir = dataDir_;
    sim_ = std::make_unique<Simulator>(options);
    return *sim_;
}

Simulator& GameTest::launch(SimOptions options) {
    start(std::move(options)).launch();
    return *sim_;
}

bool GameTest::waitForScene(const std::string& scene, double maxSeconds) {
    // Seconds become frames at 60 a second, rounded: 5.0 gives 300. The scene is checked before a
    // frame is run, so one that is already up returns at once.
    int frames = int(maxSeconds * 60 + 0.5);
    for (int i = 0; i <= frames; ++i) {
        if (sim_->sceneName() == scene)
            return true;
        sim_->frames(1);
    }
    return false;
}

void GameTest::goToTitle() {
    if (!sim_)
        launch();
    sim_->frames(2);
    tapNode("img_Play");
    // A failed wait is recorded but does not stop the helper, so later failures in the same test
    // may only follow from this one.
    EXPECT_TRUE(waitForScene("WelCome_Scene"));
    sim_->wait(3.0);
}

void GameTest::goToLevelScreen() {
    goToTitle();
    tapNode("img_PlayButton");
    EXPECT_TRUE(waitForScene("LevelScreen"));
    sim_->wait(3.0);
}

size_t GameTest::mark() const { return sim_->events().size(); }

std::vector<engine::Event> GameTest::eventsOfType(const std::string& type, size_t since) const {
    std::vector<engine::Event> out;
    const auto& all = sim_->events();
    // A since at or past the end gives an empty list.
    for (size_t i = since; i < all.size(); ++i)
        if (all[i].type == type)
            out.push_back(all[i]);
    return out;
}

std::vector<std::string> GameTest::javaMethods(size_t since) const {
    std::vector<std::string> out;
    for (const auto& e : eventsOfType("java", since))
        out.push_back(e.fields["method"].asString());
    return out;
}

// Strings come out bare, without the quotes dump() would add, so expected lines read as "set
// key=value".
static std::string valueText(const engine::Json& v) {
    if (v.kind() == engine::Json::Kind::String)
        return v.asString();
    return v.dump();
}

std::vector<std::string> GameTest::settingsLines(size_t since) const {
    std::vector<std::string> out;
    for (const auto& e : eventsOfType("settings", since)) {
        if (e.fields["op"].asString() == "flush")
            out.push_back("flush");
        else
            out.push_back("set " + e.fields["key"].asString() + "=" +
                          valueText(e.fields["value"]));
    }
    return out;
}

std::vector<std::string> GameTest::audioLines(size_t since) const {
    std::vector<std::string> out;
    for (const auto& e : eventsOfType("audio", since)) {
        // The file wins if an event has both fields; with neither, the line is the operation
        // alone.
        std::string line = e.fields["op"].asString();
        if (e.fields.has("file"))
            line += " " + e.fields["file"].asString();
        else if (e.fields.has("volume"))
            line += " " + valueText(e.fields["volume"]);
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> GameTest::logLines(size_t since) const {
    std::vector<std::string> out;
    for (const auto& e : eventsOfType("log", since))
        out.push_back(e.fields["text"].asString());
    return out;
}

bool GameTest::logged(const std::string& text, size_t since) const {
    for (const auto& line : logLines(since))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::set<std::string> GameTest::picturesShown() const {
    std::set<std::string> pictures;
    // Held in a local so that it outlives the loop, which walks its contents.
    const engine::Json dump = sim_->dump();
    for (const engine::Json& node : dump["nodes"].items())
        if (node.has("image") && !node["image"].isNull())
            pictures.insert(node["image"].asString());
    return pictures;
}

std::vector<std::string> GameTest::notCached(const std::vector<std::string>& pictures) const {
    std::vector<std::string> missing;
    for (const std::string& picture : pictures)
        if (!sim_->engine().textureCache().contains(picture))
            missing.push_back(picture);
    return missing;
}

engine::Node* GameTest::node(const std::string& name) const { return sim_->find(name); }

engine::Vec2 GameTest::centre(const std::string& name) const {
    engine::Vec2 p;
    // An unknown name fails the test without ending it, and tapNode() still taps at whatever point
    // comes back.
    EXPECT_TRUE(sim_->centreOf(name, p)) << "no node named " << name;
    return p;
}

void GameTest::tapNode(const std::string& name) { sim_->tap(centre(name)); }
