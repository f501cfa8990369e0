/*
 * Reads the desktop's SQLite settings through a read-only connection of its own. The file must
 * open, pass SQLite's quick check and yield its rows to the end; otherwise the read fails with a
 * reason. Owning pointers release the connection and its statements on every return path.
 */
#include "StoredSettings.h"

#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <memory>

namespace {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed prepare gives an empty Statement; the reason stays on the connection for
// sqlite3_errmsg.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// The SQLite file opened read-only, checked, and read key to value.
bool readSqliteFile(const std::string& path, StoredSettings::Numbers& out, std::string& why) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the code is checked, because SQLite usually hands back a handle that needs
    // closing even when opening fails.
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
    // A sound database gives the single row "ok"; otherwise the first row describes a problem and
    // goes into the reason.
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
    // The loop also ends on an error, and only SQLITE_DONE means every row was read. Rows stored
    // before an error stay in out, so it counts only when true is returned.
    if (code != SQLITE_DONE) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    return true;
}

} // namespace

bool StoredSettings::readPlatformStore(const std::string& dataDir, Numbers& out, std::string& why) {
    return readSqliteFile(dataDir + "/" + engine::SettingsStore::kFileName, out, why);
}
