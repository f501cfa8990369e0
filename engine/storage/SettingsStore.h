#pragma once

#include "engine/base/Json.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

class EventStream;

// Bool, int and float values by key, kept in one SQLite file in the writable directory. A key never
// written reads false, 0 or 0.0. Writes are kept in memory at once and written to the file; flush()
// makes every earlier write durable. A file that cannot be opened is moved aside (with a log line)
// and a fresh store starts; a write that fails is logged and the value stays in memory.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.sqlite";

    SettingsStore(const std::string& writableDir, EventStream& events);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0.0f) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    // Makes every earlier write durable; the trace's flush event follows the commit and says
    // whether it succeeded.
    void flush();

    // Every key with its value, for snapshots.
    Json snapshot() const;
    bool isPersistent() const { return db_ != nullptr; }

private:
    enum class Kind { Bool, Int, Float };
    struct Value {
        Kind kind;
        double number;
    };
    void set(const std::string& key, Kind kind, double value);
    bool open();
    void loadAll();
    void moveAside(const std::string& reason);
    // Private helpers of the writing side.
    void writeRow(const std::string& key);
    bool beginTransaction(const std::string& key);
    bool commit();
    void abandonTransaction();
    void reportFailure(const std::string& key, int code, const std::string& message);

    std::string path_;
    EventStream& events_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::map<std::string, Value> values_;
    std::string brokenReason_;          // why the file on disk is not a usable store, if it is not
    std::set<std::string> unsaved_;     // latest value not yet written into a transaction
    std::set<std::string> uncommitted_; // written into the open transaction, not committed yet
    std::set<int> reportedFailures_;    // failure kinds already logged, each logged once
};

} // namespace engine
