#include "SanityCheck.h"

#include "SceneTree.h"
#include "Simulator.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/Json.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSettingsBackend.h"
#include "engine/storage/SettingsFileFormat.h"
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

constexpr size_t kDefaultNodeBound = 5000;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// The settings file as a second reader sees it: key to value.
bool readSettingsFile(const std::string& path, std::map<std::string, double>& out,
                      std::string& why) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return false;
    }
    Statement check = prepare(db.get(), "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
        why =
            "its check says " + std::string(verdict ? reinterpret_cast<const char*>(verdict) : "");
        return false;
    }
    Statement rows = prepare(db.get(), "SELECT key, value FROM settings");
    if (!rows) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(rows.get(), 0);
        if (key)
            out[reinterpret_cast<const char*>(key)] = sqlite3_column_double(rows.get(), 1);
    }
    if (code != SQLITE_DONE) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    return true;
}

// Our own settings file as a second reader sees it.
bool readOwnSettingsFile(const std::string& path, std::map<std::string, double>& out,
                         std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::SettingsBackend::Rows rows;
    if (!engine::SettingsFileFormat::read(bytes, rows, why))
        return false;
    for (const auto& [key, value] : rows)
        out[key] = value.number;
    return true;
}

double numberOf(const engine::Json& value) {
    return value.kind() == engine::Json::Kind::Bool ? (value.asBool() ? 1.0 : 0.0)
                                                    : value.asNumber();
}

} // namespace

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
    for (engine::Node* node : nodes)
        popups += node->getName() == kPopupName;
    if (popups > 1)
        faults.push_back(name + " shows " + std::to_string(popups) + " language popups at once");
    if (popups > 0 && !isOpenMultiLanguage)
        faults.push_back(name + " still shows a language popup that the game believes closed");
}

// Every write of the game is followed by a flush, so between steps the file holds exactly what
// the game holds.
void SanityCheck::checkSettingsFile(std::vector<std::string>& faults) const {
    engine::SettingsStore& store = sim_.engine().settings();
    if (!store.isPersistent())
        return;
    const bool ownFile = sim_.options().settingsFile == SimOptions::SettingsFile::OwnFormat;
    const std::string path =
        sim_.options().dataDir + "/" +
        (ownFile ? engine::FileSettingsBackend::kFileName : engine::SettingsStore::kFileName);
    std::map<std::string, double> onDisk;
    std::string why;
    if (!(ownFile ? readOwnSettingsFile(path, onDisk, why) : readSettingsFile(path, onDisk, why))) {
        faults.push_back("the settings file cannot be read: " + why);
        return;
    }
    const engine::Json inGame = store.snapshot();
    for (const auto& [key, value] : inGame.members()) {
        auto found = onDisk.find(key);
        if (found == onDisk.end()) {
            faults.push_back("settings key \"" + key + "\" is not in the file");
            continue;
        }
        const double expected = numberOf(value);
        if (std::fabs(found->second - expected) > 1e-6 * std::fmax(1.0, std::fabs(expected)))
            faults.push_back("settings key \"" + key + "\" reads " + std::to_string(found->second) +
                             " in the file, " + std::to_string(expected) + " in the game");
    }
}
