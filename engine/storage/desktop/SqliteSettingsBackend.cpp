#include "engine/storage/desktop/SqliteSettingsBackend.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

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

// Rows written by an older or foreign hand may name a kind we do not know: they read as floats,
// which every getter turns into its own kind.
SettingsKind kindOfRow(const unsigned char* text) {
    return settingsKindFromName(reinterpret_cast<const char*>(text)).value_or(SettingsKind::Float);
}

} // namespace

SqliteSettingsBackend::SqliteSettingsBackend(std::string path, int launchBusyTimeoutMs)
    : path_(std::move(path)), launchBusyTimeoutMs_(launchBusyTimeoutMs) {}

SqliteSettingsBackend::~SqliteSettingsBackend() {
    if (db_)
        sqlite3_close_v2(db_);
}

// Opens the store; a file that is not a usable store is moved aside once and a fresh one started.
bool SqliteSettingsBackend::load(Rows& rows) {
    if (open(rows)) {
        lastOpenProblem_.clear();
        return true;
    }
    if (brokenReason_.empty())
        return false; // could not open at all: the values live in memory only (already logged)
    // A broken file that could not be moved aside once stays where it is for this session: trying
    // again at every flush would only log the same two lines again.
    if (stuckWithBrokenFile_)
        return false;
    moveAside(brokenReason_);
    if (pathExists(path_)) {
        log("settings: the settings stay in memory only");
        stuckWithBrokenFile_ = true;
        return false;
    }
    if (open(rows))
        return true;
    log("settings: could not start a fresh store at \"%s\": %s", path_.c_str(),
        brokenReason_.empty() ? "see above" : brokenReason_.c_str());
    return false;
}

// One attempt at opening the file: on success the store is open and every row is read. When
// the file is there but is not a usable store, brokenReason_ says why.
bool SqliteSettingsBackend::open(Rows& rows) {
    brokenReason_.clear();
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failCode, const std::string& reason) {
        if (isBrokenFileCode(failCode))
            brokenReason_ = reason;
        else
            logOpenProblem(reason);
        sqlite3_close_v2(db);
        return false;
    };
    if (code != SQLITE_OK)
        return fail(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // What the launch reads decides what the whole session sees, so it waits out a lock that
    // another process holds for a moment. A later try comes at a flush, on the game's thread,
    // and must not stall it: it takes the store as it finds it.
    sqlite3_busy_timeout(db, triedToOpen_ ? 0 : launchBusyTimeoutMs_);
    triedToOpen_ = true;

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

    Rows loaded;
    if (!readRows(db, loaded, code))
        return fail(code, sqlite3_errmsg(db));
    // Writes do not wait for a lock: a flush that meets one fails and the next tries again, as
    // a stalled game would be worse than a write that comes a little later.
    sqlite3_busy_timeout(db, 0);
    db_ = db;
    rows = std::move(loaded);
    return true;
}

// Every row of the table; false with the failing code when the table cannot be read through.
bool SqliteSettingsBackend::readRows(sqlite3* db, Rows& rows, int& code) {
    Statement select(db, "SELECT key, kind, value FROM settings");
    if (!select.ok()) {
        code = select.code();
        return false;
    }
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select.get(), 0);
        const unsigned char* kind = sqlite3_column_text(select.get(), 1);
        if (!key || !kind)
            continue;
        rows[reinterpret_cast<const char*>(key)] =
            SettingsValue{kindOfRow(kind), sqlite3_column_double(select.get(), 2)};
    }
    return code == SQLITE_DONE;
}

// The store tries again at later flushes: the same reason is not logged again each time.
void SqliteSettingsBackend::logOpenProblem(const std::string& reason) {
    if (reason == lastOpenProblem_)
        return;
    lastOpenProblem_ = reason;
    log("settings: could not open \"%s\": %s", path_.c_str(), reason.c_str());
}

void SqliteSettingsBackend::moveAside(const std::string& reason) {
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

// Writes the row into the open transaction, opening one if needed.
bool SqliteSettingsBackend::write(const std::string& key, const SettingsValue& value) {
    if (!db_) {
        failure_ = SettingsFailure{SettingsFailure::kNotOpen,
                                   "the settings file could not be opened", true};
        return false;
    }
    if (!beginTransaction())
        return false;
    Statement insert(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?, ?, ?)");
    int code = insert.code();
    if (insert.ok()) {
        sqlite3_bind_text(insert.get(), 1, key.c_str(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, settingsKindName(value.kind), -1, SQLITE_STATIC);
        sqlite3_bind_double(insert.get(), 3, value.number);
        code = sqlite3_step(insert.get());
    }
    if (code == SQLITE_DONE)
        return true;
    return fail(code, sqlite3_errmsg(db_));
}

bool SqliteSettingsBackend::beginTransaction() {
    if (inTransaction_)
        return true;
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(db_));
    inTransaction_ = true;
    return true;
}

bool SqliteSettingsBackend::commit() {
    if (!inTransaction_)
        return true;
    int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(db_));
    inTransaction_ = false;
    return true;
}

// SQLite may already have rolled the transaction back, and a connection that hit an I/O error
// refuses to go on until it is.
void SqliteSettingsBackend::abandon() {
    if (!inTransaction_)
        return;
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
}

bool SqliteSettingsBackend::fail(int code, const std::string& why) {
    failure_ = SettingsFailure{code & 0xff, why, failsOnlyThisRow(code)};
    return false;
}

} // namespace engine
