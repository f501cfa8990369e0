#pragma once

#include "engine/storage/SettingsBackend.h"

#include <string>

struct sqlite3;

namespace engine {

// The settings in one SQLite file, table settings(key, kind, value). Writes go into one open
// transaction that a commit makes durable (rollback journal, full syncs). A file that is there
// but is not a usable store is moved aside (with a log line) and a fresh one started. The first
// open waits a while for a lock another process holds; an open that fails is tried again, without
// waiting, each time the store asks.
class SqliteSettingsBackend : public SettingsBackend {
public:
    static constexpr int kLaunchBusyTimeoutMs = 3000;

    explicit SqliteSettingsBackend(std::string path,
                                   int launchBusyTimeoutMs = kLaunchBusyTimeoutMs);
    ~SqliteSettingsBackend() override;
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    bool load(Rows& rows) override;
    bool isOpen() const override { return db_ != nullptr; }
    bool write(const std::string& key, const SettingsValue& value) override;
    bool commit() override;
    void abandon() override;
    const SettingsFailure& lastFailure() const override { return failure_; }

private:
    bool open(Rows& rows);
    bool readRows(sqlite3* db, Rows& rows, int& code);
    void moveAside(const std::string& reason);
    bool beginTransaction();
    bool fail(int code, const std::string& why);

    void logOpenProblem(const std::string& reason);

    std::string path_;
    int launchBusyTimeoutMs_;
    bool triedToOpen_ = false;
    bool stuckWithBrokenFile_ = false;
    std::string lastOpenProblem_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::string brokenReason_; // why the file on disk is not a usable store, if it is not
    SettingsFailure failure_;
};

} // namespace engine
