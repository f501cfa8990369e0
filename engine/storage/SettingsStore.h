#pragma once

#include "engine/base/Json.h"
#include "engine/storage/SettingsBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class EventStream;

// Bool, int and float values by key, kept between runs by a backend: one SQLite file in the
// writable directory, or the browser's own storage on the web page. A key never written reads
// false, 0 or 0.0. Writes are kept in memory at once and handed to the backend; flush() makes
// every earlier write durable. A storage that cannot be used leaves the values in memory, and
// every flush tries to open it again; when it opens, its values come back and the keys the
// session set are written over them. A write that fails is logged (once for each kind of
// failure), the value stays in memory and the next flush tries it again.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.sqlite";

    // The store of this platform: the SQLite file in writableDir, or the browser's storage.
    SettingsStore(const std::string& writableDir, EventStream& events);
    SettingsStore(std::unique_ptr<SettingsBackend> backend, EventStream& events);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0.0f) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    // A first value, as a set: written and reported as one while the store could be read. While
    // it could not, the value stands in only until the store opens: a value the store holds for
    // the key then wins, since the session could not know of it (a first launch's seeding must
    // never reset what an earlier launch saved).
    void seedBoolForKey(const std::string& key, bool value);
    void seedIntegerForKey(const std::string& key, int value);
    // Makes every earlier write durable; the trace's flush event follows the commit and says
    // whether it succeeded.
    void flush();

    // Every key with its value, for snapshots.
    Json snapshot() const;
    bool isPersistent() const { return backend_->isOpen(); }

private:
    void set(const std::string& key, SettingsKind kind, double value);
    void seed(const std::string& key, SettingsKind kind, double value);
    void openAtLast();
    static std::string keysForLog(const std::set<std::string>& keys);
    void writeRow(const std::string& key);
    bool commit();
    void abandonBatch();
    void reportFailure(const std::string& key, const SettingsFailure& failure);

    EventStream& events_;
    std::unique_ptr<SettingsBackend> backend_;
    std::map<std::string, SettingsValue> values_;
    std::set<std::string> unsaved_;     // latest value not yet handed to the backend
    std::set<std::string> uncommitted_; // handed to the backend, not committed yet
    std::set<int> reportedFailures_;    // failure kinds already logged, each logged once
    std::set<std::string> standIns_;    // seeded while the store could not be read
};

} // namespace engine
