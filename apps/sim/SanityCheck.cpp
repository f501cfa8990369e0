/*
 * Collects fault lines from two separate looks at the running game: the node tree of the shown
 * scene, and the settings file set against the store in memory. Both append to one list, so a
 * fault in the first does not hide one in the second. Monkey recognises a standing fault by its
 * exact text, so a line whose numbers change counts as a new fault.
 */
#include "SanityCheck.h"

#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "StoredSettings.h"
#include "engine/app/Engine.h"
#include "engine/base/Json.h"
#include "engine/scene/Scene.h"

#include "engine/storage/FileSettingsBackend.h"
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

constexpr size_t kDefaultNodeBound = 5000;

// Booleans become 1 or 0 so they can be compared with the file's values, which are held as
// numbers.
double numberOf(const engine::Json& value) {
    return value.kind() == engine::Json::Kind::Bool ? (value.asBool() ? 1.0 : 0.0)
                                                    : value.asNumber();
}

} // namespace

// The bound itself is still allowed: 50 nodes in "SplashActivity" pass, 51 are a fault. A scene
// not listed gets the default.
size_t SanityCheck::nodeBoundFor(const std::string& scene) {
    static const std::map<std::string, size_t> bounds = {
        {"SplashActivity", 50},
        {"WelCome_Scene", 500},
        {"LevelScreen", 500},
    };
    auto found = bounds.find(scene);
    return found == bounds.end() ? kDefaultNodeBound : found->second;
}

std::vector<std::string> SanityCheck::check() const {
    std::vector<std::string> faults;
    checkNodes(faults);
    checkSettingsFile(faults);
    return faults;
}

void SanityCheck::checkNodes(std::vector<std::string>& faults) const {
    engine::Scene* scene = SceneTree::shownScene(sim_.engine().director());
    if (!scene)
        return;
    const std::string name = sim_.sceneName();
    const std::vector<engine::Node*> nodes = SceneTree::inDrawOrder(scene);
    if (nodes.size() > nodeBoundFor(name))
        faults.push_back(name + " holds " + std::to_string(nodes.size()) + " nodes, more than " +
                         std::to_string(nodeBoundFor(name)));
    size_t popups = 0;
    // Each comparison adds 0 or 1, so this counts the nodes named as popups.
    for (engine::Node* node : nodes)
        popups += node->getName() == kPopupName;
    if (popups > 1)
        faults.push_back(name + " shows " + std::to_string(popups) + " language popups at once");
    // Tested in this direction only: the flag being set while no popup is shown is not reported.
    if (popups > 0 && !isOpenMultiLanguage)
        faults.push_back(name + " still shows a language popup that the game believes closed");
}

// Every write of the game is followed by a flush, so between steps the file holds exactly what
// the game holds.
void SanityCheck::checkSettingsFile(std::vector<std::string>& faults) const {
    engine::SettingsStore& store = sim_.engine().settings();
    // A store that is not persistent has no file to compare with.
    if (!store.isPersistent())
        return;
    const bool ownFile = sim_.options().settingsFile == SimOptions::SettingsFile::OwnFormat;
    const std::string& dataDir = sim_.options().dataDir;
    StoredSettings::Numbers onDisk;
    std::string why;
    // Either format fills the same map of numbers, so the comparison below need not know which was
    // read.
    const bool read = ownFile
                          ? StoredSettings::readOwnFile(
                                dataDir + "/" + engine::FileSettingsBackend::kFileName, onDisk, why)
                          : StoredSettings::readPlatformStore(dataDir, onDisk, why);
    if (!read) {
        faults.push_back("the settings file cannot be read: " + why);
        return;
    }
    const engine::Json inGame = store.snapshot();
    // Walks the game's keys, so a key found only in the file is not reported.
    for (const auto& [key, value] : inGame.members()) {
        auto found = onDisk.find(key);
        if (found == onDisk.end()) {
            faults.push_back("settings key \"" + key + "\" is not in the file");
            continue;
        }
        const double expected = numberOf(value);
        // The tolerance is relative for values above 1 and absolute below: 2000 may differ by
        // 0.002, 0 by 0.000001.
        if (std::fabs(found->second - expected) > 1e-6 * std::fmax(1.0, std::fabs(expected)))
            faults.push_back("settings key \"" + key + "\" reads " + std::to_string(found->second) +
                             " in the file, " + std::to_string(expected) + " in the game");
    }
}
