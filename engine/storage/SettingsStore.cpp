#include "engine/storage/SettingsStore.h"

#include "engine/base/EventStream.h"
#include "engine/base/Log.h"
#include "engine/storage/PlatformSettingsBackend.h"
#include "engine/storage/SettingsEntryText.h"

#include <climits>
#include <cmath>
#include <utility>

namespace engine {
namespace {

int clampToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

SettingsStore::SettingsStore(const std::string& writableDir, EventStream& events)
    : SettingsStore(makePlatformSettingsBackend(writableDir), events) {}

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend, EventStream& events)
    : events_(events), backend_(std::move(backend)) {
    SettingsBackend::Rows rows;
    if (backend_->load(rows))
        values_ = std::move(rows);
}

// A clean shutdown keeps every write, flushed or not; only a crash loses what was not flushed.
// A store that could not be opened so far gets one more try.
SettingsStore::~SettingsStore() {
    if (!backend_->isOpen())
        openAtLast();
    if (backend_->isOpen())
        commit();
}

bool SettingsStore::getBoolForKey(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.number != 0;
}

int SettingsStore::getIntegerForKey(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : clampToInt(it->second.number);
}

float SettingsStore::getFloatForKey(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : static_cast<float>(it->second.number);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, SettingsKind::Bool, value ? 1 : 0);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, SettingsKind::Int, value);
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, SettingsKind::Float, value);
}

void SettingsStore::seedBoolForKey(const std::string& key, bool value) {
    seed(key, SettingsKind::Bool, value ? 1 : 0);
}

void SettingsStore::seedIntegerForKey(const std::string& key, int value) {
    seed(key, SettingsKind::Int, value);
}

void SettingsStore::seed(const std::string& key, SettingsKind kind, double value) {
    set(key, kind, value);
    if (!backend_->isOpen())
        standIns_.insert(key);
}

// The flush is reported once the commit has returned, with its outcome: whoever reads the trace
// may rely on a flush that says ok being on the disk.
void SettingsStore::flush() {
    if (!backend_->isOpen())
        openAtLast();
    const bool durable = backend_->isOpen() && commit();
    Json fields = Json::object();
    fields.set("op", "flush");
    fields.set("ok", durable);
    events_.emit("settings", std::move(fields));
}

// The session could not read the store at launch (another process held it, say), so what it
// read were the defaults, not the stored values. Once the store opens, what it holds comes back,
// and of this session only the keys it set itself go over it: a default it merely read must
// never replace a stored value.
void SettingsStore::openAtLast() {
    SettingsBackend::Rows stored;
    if (!backend_->load(stored))
        return;
    for (const auto& [key, value] : values_) {
        // A stand-in gives way to the value the store kept.
        if (standIns_.count(key) && stored.count(key)) {
            unsaved_.erase(key);
            uncommitted_.erase(key);
            continue;
        }
        stored[key] = value;
    }
    standIns_.clear();
    values_ = std::move(stored);
    log("settings: the store opened at last; writing the keys this session set: %s",
        keysForLog(unsaved_).c_str());
}

// The keys the session set, quoted, as many as a log line can hold.
std::string SettingsStore::keysForLog(const std::set<std::string>& keys) {
    constexpr size_t kMostShown = 16;
    if (keys.empty())
        return "none";
    std::string out;
    size_t shown = 0;
    for (const std::string& key : keys) {
        if (shown == kMostShown) {
            out += " and " + std::to_string(keys.size() - shown) + " more";
            break;
        }
        out += (shown ? ", \"" : "\"") + settingsEntryNameForLog(key) + "\"";
        ++shown;
    }
    return out;
}

// The keys come from a map, each once: adding them without a search keeps a dump of a store
// with very many keys linear in their number.
Json SettingsStore::snapshot() const {
    Json out = Json::object();
    for (const auto& [key, value] : values_) {
        switch (value.kind) {
        case SettingsKind::Bool:
            out.addNew(key, value.number != 0);
            break;
        case SettingsKind::Int:
            out.addNew(key, clampToInt(value.number));
            break;
        case SettingsKind::Float:
            out.addNew(key, static_cast<float>(value.number));
            break;
        }
    }
    return out;
}

void SettingsStore::set(const std::string& key, SettingsKind kind, double value) {
    values_[key] = SettingsValue{kind, value};

    Json fields = Json::object();
    fields.set("op", "set");
    fields.set("key", key);
    fields.set("kind", settingsKindName(kind));
    switch (kind) {
    case SettingsKind::Bool:
        fields.set("value", value != 0);
        break;
    case SettingsKind::Int:
        fields.set("value", static_cast<int>(value));
        break;
    case SettingsKind::Float:
        fields.set("value", static_cast<float>(value));
        break;
    }
    events_.emit("settings", std::move(fields));

    standIns_.erase(key);
    unsaved_.insert(key);
    writeRow(key);
}

// Hands the key's current value to the backend. A key whose write fails stays unsaved and is
// tried again at the next flush; a failure that spoils the whole batch gives the batch up.
void SettingsStore::writeRow(const std::string& key) {
    if (backend_->write(key, values_.at(key))) {
        unsaved_.erase(key);
        uncommitted_.insert(key);
        return;
    }
    const SettingsFailure& failure = backend_->lastFailure();
    reportFailure(key, failure);
    if (!failure.onlyThisRow)
        abandonBatch();
}

// Writes what is still unsaved, then commits. Afterwards every write so far is durable (true),
// or a failure has been logged and the keys concerned are tried again next time (false).
bool SettingsStore::commit() {
    std::set<std::string> retry = unsaved_;
    for (const std::string& key : retry)
        writeRow(key);
    if (backend_->commit()) {
        uncommitted_.clear();
        return unsaved_.empty();
    }
    reportFailure(uncommitted_.empty() ? std::string() : *uncommitted_.begin(),
                  backend_->lastFailure());
    abandonBatch();
    return false;
}

// Every value is still in memory: the writes the given-up batch held are unsaved again and the
// next flush writes them anew.
void SettingsStore::abandonBatch() {
    backend_->abandon();
    unsaved_.insert(uncommitted_.begin(), uncommitted_.end());
    uncommitted_.clear();
}

void SettingsStore::reportFailure(const std::string& key, const SettingsFailure& failure) {
    if (!reportedFailures_.insert(failure.kind).second)
        return;
    log("settings: could not save \"%s\": %s", key.c_str(), failure.why.c_str());
}

} // namespace engine
