#include "engine/storage/SettingsStore.h"

#include "engine/base/EventStream.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// A failure that has no SQLite code of its own: the file could never be opened.
constexpr int kNotOpen = -1;

// The sibling files SQLite may keep beside a database. They belong to the file they sit beside: a
// fresh store must never pick up the journal of a broken one.
const char* const kSiblingSuffixes[] = {"-journal", "-wal", "-shm"};

// Finalizes a prepared statement when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return code_ == SQLITE_OK && stmt_; }
    int code() const { return code_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_;
};

bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string joinPath(const std::string& dir, const char* name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

const char* kindName(int kind) {
    static const char* const names[] = {"bool", "int", "float"};
    return names[kind];
}

// Codes that say the file itself is not a settings store we can use (as opposed to a file we may
// not touch right now): such a file is moved aside and a fresh store starts.
bool isBrokenFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_MISMATCH || primary == SQLITE_FORMAT;
}

// A value the table refuses (a NaN float) fails its own row only; the rest of the transaction
// is sound and stays.
bool failsOnlyThisRow(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH ||
           primary == SQLITE_RANGE;
}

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
    : path_(joinPath(writableDir, kFileName)), events_(events) {
    loadAll();
}

// A clean shutdown keeps every write, flushed or not; only a crash loses what was not flushed.
SettingsStore::~SettingsStore() {
    if (!db_)
        return;
    commit();
    sqlite3_close_v2(db_);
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
    set(key, Kind::Bool, value ? 1 : 0);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Kind::Int, value);
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, Kind::Float, value);
}

// The flush is reported once the commit has returned, with its outcome: whoever reads the trace
// may rely on a flush that says ok being on the disk.
void SettingsStore::flush() {
    const bool durable = db_ && commit();
    Json fields = Json::object();
    fields.set("op", "flush");
    fields.set("ok", durable);
    events_.emit("settings", std::move(fields));
}

// The keys come from a map, each once: adding them without a search keeps a dump of a store
// with very many keys linear in their number.
Json SettingsStore::snapshot() const {
    Json out = Json::object();
    for (const auto& [key, value] : values_) {
        switch (value.kind) {
        case Kind::Bool:
            out.addNew(key, value.number != 0);
            break;
        case Kind::Int:
            out.addNew(key, clampToInt(value.number));
            break;
        case Kind::Float:
            out.addNew(key, static_cast<float>(value.number));
            break;
        }
    }
    return out;
}

void SettingsStore::set(const std::string& key, Kind kind, double value) {
    values_[key] = Value{kind, value};

    Json fields = Json::object();
    fields.set("op", "set");
    fields.set("key", key);
    fields.set("kind", kindName(static_cast<int>(kind)));
    switch (kind) {
    case Kind::Bool:
        fields.set("value", value != 0);
        break;
    case Kind::Int:
        fields.set("value", static_cast<int>(value));
        break;
    case Kind::Float:
        fields.set("value", static_cast<float>(value));
        break;
    }
    events_.emit("settings", std::move(fields));

    unsaved_.insert(key);
    writeRow(key);
}

// One attempt at opening the file: on success the store is open and every value is loaded. When
// the file is there but is not a usable store, brokenReason_ says why.
bool SettingsStore::open() {
    brokenReason_.clear();
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failCode, const std::string& reason) {
        if (isBrokenFileCode(failCode))
            brokenReason_ = reason;
        else
            log("settings: could not open \"%s\": %s", path_.c_str(), reason.c_str());
        sqlite3_close_v2(db);
        return false;
    };
    if (code != SQLITE_OK)
        return fail(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));

    // Reading every page first tells a damaged file from a sound one before anything is written.
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok())
            return fail(check.code(), sqlite3_errmsg(db));
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW)
            return fail(step, sqlite3_errmsg(db));
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok")
            return fail(SQLITE_CORRUPT, "integrity check: " + text);
    }

    // The rollback journal with full syncs: a commit is on the disk when it returns, and a crash
    // half way through a write leaves a journal that the next open rolls back.
    const char* setup = "PRAGMA journal_mode=DELETE;"
                        "PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS settings("
                        "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value REAL NOT NULL)";
    code = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(db));

    std::map<std::string, Value> loaded;
    Statement rows(db, "SELECT key, kind, value FROM settings");
    if (!rows.ok())
        return fail(rows.code(), sqlite3_errmsg(db));
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(rows.get(), 0);
        const unsigned char* kind = sqlite3_column_text(rows.get(), 1);
        if (!key || !kind)
            continue;
        std::string kindText = reinterpret_cast<const char*>(kind);
        Kind k = kindText == "bool" ? Kind::Bool : kindText == "int" ? Kind::Int : Kind::Float;
        loaded[reinterpret_cast<const char*>(key)] = Value{k, sqlite3_column_double(rows.get(), 2)};
    }
    if (code != SQLITE_DONE)
        return fail(code, sqlite3_errmsg(db));

    db_ = db;
    values_ = std::move(loaded);
    return true;
}

// Opens the store; a file that is not a usable store is moved aside once and a fresh one started.
void SettingsStore::loadAll() {
    if (open())
        return;
    if (brokenReason_.empty())
        return; // could not open at all: the values live in memory only (already logged)
    moveAside(brokenReason_);
    if (pathExists(path_)) {
        log("settings: the settings stay in memory only");
        return;
    }
    if (!open())
        log("settings: could not start a fresh store at \"%s\": %s", path_.c_str(),
            brokenReason_.empty() ? "see above" : brokenReason_.c_str());
}

void SettingsStore::moveAside(const std::string& reason) {
    std::string target = path_ + ".broken";
    for (int n = 1; pathExists(target); ++n)
        target = path_ + ".broken-" + std::to_string(n);
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        log("settings: \"%s\" is not a usable settings file (%s) and could not be moved to "
            "\"%s\": %s",
            path_.c_str(), reason.c_str(), target.c_str(), std::strerror(errno));
        return;
    }
    for (const char* suffix : kSiblingSuffixes) {
        std::string sibling = path_ + suffix;
        if (pathExists(sibling) && ::rename(sibling.c_str(), (target + suffix).c_str()) != 0)
            ::unlink(sibling.c_str());
    }
    log("settings: \"%s\" is not a usable settings file (%s); moved it to \"%s\" and started "
        "afresh",
        path_.c_str(), reason.c_str(), target.c_str());
}

// Writes the key's current value into the open transaction, opening one if needed. A key whose
// write fails stays unsaved and is tried again at the next flush.
void SettingsStore::writeRow(const std::string& key) {
    if (!db_) {
        reportFailure(key, kNotOpen, "the settings file could not be opened");
        return;
    }
    if (!beginTransaction(key))
        return;
    const Value& value = values_.at(key);
    Statement insert(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)");
    int code = insert.code();
    if (insert.ok()) {
        sqlite3_bind_text(insert.get(), 1, key.c_str(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, kindName(static_cast<int>(value.kind)), -1,
                          SQLITE_STATIC);
        sqlite3_bind_double(insert.get(), 3, value.number);
        code = sqlite3_step(insert.get());
    }
    if (code == SQLITE_DONE) {
        unsaved_.erase(key);
        uncommitted_.insert(key);
        return;
    }
    reportFailure(key, code, sqlite3_errmsg(db_));
    if (!failsOnlyThisRow(code))
        abandonTransaction();
}

bool SettingsStore::beginTransaction(const std::string& key) {
    if (inTransaction_)
        return true;
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reportFailure(key, code, sqlite3_errmsg(db_));
        return false;
    }
    inTransaction_ = true;
    return true;
}

// Writes what is still unsaved, then commits. Afterwards every write so far is on the disk (true),
// or a failure has been logged and the keys concerned are tried again next time (false).
bool SettingsStore::commit() {
    std::set<std::string> retry = unsaved_;
    for (const std::string& key : retry)
        writeRow(key);
    if (!inTransaction_)
        return unsaved_.empty();
    int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        inTransaction_ = false;
        uncommitted_.clear();
        return unsaved_.empty();
    }
    reportFailure(uncommitted_.empty() ? std::string() : *uncommitted_.begin(), code,
                  sqlite3_errmsg(db_));
    abandonTransaction();
    return false;
}

// After a failed write or commit the transaction is given up (SQLite may already have rolled it
// back, and a connection that hit an I/O error refuses to go on until it is). Every value is
// still in memory: the writes it held are unsaved again and the next flush writes them anew.
void SettingsStore::abandonTransaction() {
    if (!inTransaction_)
        return;
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    unsaved_.insert(uncommitted_.begin(), uncommitted_.end());
    uncommitted_.clear();
}

void SettingsStore::reportFailure(const std::string& key, int code, const std::string& message) {
    int kind = code == kNotOpen ? kNotOpen : (code & 0xff);
    if (!reportedFailures_.insert(kind).second)
        return;
    log("settings: could not save \"%s\": %s", key.c_str(), message.c_str());
}

} // namespace engine
