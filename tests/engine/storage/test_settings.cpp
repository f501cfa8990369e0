/*
 * Runs the settings store against real SQLite files in scratch directories and checks typed reads,
 * trace events, durability and recovery from bad files. A test opens a store, writes and flushes
 * through it, then looks at the values it returns, the events and log lines on the shared engine,
 * and the files on disk. Durability is judged by opening a second store on a copy of the files
 * while the first still runs, or on the same directory once the first is destroyed. Destroying a
 * store also saves pending writes, so reopening a directory does not by itself prove that a flush
 * worked.
 */
#include "engine/storage/SettingsStore.h"

#include "DiskFull.h"
#include "services_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using engine::Event;
using engine::SettingsStore;
using services_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

// The journal and WAL belong to the database's state: SQLite needs them to roll back or replay a
// transaction, so a copy of the main file alone could show a state no crash leaves.
const char* const kDatabaseFiles[] = {"settings.sqlite", "settings.sqlite-journal",
                                      "settings.sqlite-wal"};

// Copies the store's files exactly as they are on disk now, as a crash or power cut would leave
// them.
void copyAsACrashLeavesThem(const ScratchDir& from, const ScratchDir& to) {
    // Which side files exist depends on the journal mode and on whether a transaction is open, so
    // absent ones are skipped.
    for (const char* name : kDatabaseFiles)
        if (fs::exists(from.file(name)))
            fs::copy_file(from.file(name), to.file(name), fs::copy_options::overwrite_existing);
}

// The engine and its event stream live for the whole test and are shared by every store the test
// opens, so events and log counts add up across stores.
class SettingsTest : public ::testing::Test {
protected:
    // Holds the engine's own paths, apart from the settings files under test in data.
    ScratchDir scratch;
    ScratchDir data;
    // Must stay declared after scratch: its initializer reads that directory's path, and reverse
    // destruction stops the engine before the directory is removed.
    services_test::EngineForLogs engine{scratch};

    std::unique_ptr<SettingsStore> open(const ScratchDir& dir) {
        return std::make_unique<SettingsStore>(dir.dir(), engine.events());
    }
    std::unique_ptr<SettingsStore> open() { return open(data); }

    // Each event's fields as JSON text, oldest first, so a test can compare values and field order
    // in one go.
    std::vector<std::string> settingsEvents() {
        std::vector<std::string> out;
        for (const Event& e : engine.events().eventsOfType("settings"))
            out.push_back(e.fields.dump());
        return out;
    }
};

TEST_F(SettingsTest, KeysNeverWrittenReadTheFallback) {
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->getBoolForKey("ENTRY"));
    EXPECT_EQ(store->getIntegerForKey("First_Install"), 0);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_TRUE(store->getBoolForKey("ENTRY", true));
    EXPECT_EQ(store->getIntegerForKey("First_Install", 7), 7);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio", 0.5f), 0.5f);
    // Reading with a fallback must not store the fallback: the snapshot is still empty after six
    // reads.
    EXPECT_EQ(store->snapshot().dump(), "{}");
}

// A double holds each int and each float exactly, INT_MAX and INT_MIN included, so one field
// serves the three kinds and the casts back lose nothing.
struct RoundTrip {
    const char* key;
    char kind; // b, i, f
    double value;
};

TEST_F(SettingsTest, EveryKindSurvivesReopening) {
    const RoundTrip cases[] = {
        {"ENTRY", 'b', 1},           {"IsLocalAppLanguage", 'b', 0},
        {"Spa_Lock", 'i', 1},        {"MyMultiLanguageID", 'i', 10},
        {"int_max", 'i', INT_MAX},   {"int_min", 'i', INT_MIN},
        {"Scale_Ratio", 'f', 0.91f}, {"negative", 'f', -123.456f},
        {"tiny", 'f', 1e-30f},       {"key with 'quote' and \xc3\xa9", 'i', 5},
    };
    {
        // This store is destroyed at the end of the block, so the reads below can only be answered
        // from the file.
        auto store = open();
        for (const RoundTrip& c : cases) {
            if (c.kind == 'b')
                store->setBoolForKey(c.key, c.value != 0);
            else if (c.kind == 'i')
                store->setIntegerForKey(c.key, static_cast<int>(c.value));
            else
                store->setFloatForKey(c.key, static_cast<float>(c.value));
            // Flushing inside the loop gives each value a commit of its own, so the store must
            // also start a new batch after each flush.
            store->flush();
        }
    }
    auto store = open();
    for (const RoundTrip& c : cases) {
        // Each fallback differs from the expected value, so a lost key fails: for ENTRY, stored as
        // 1, the fallback is false and true is expected. No number in the table is -1.
        if (c.kind == 'b')
            EXPECT_EQ(store->getBoolForKey(c.key, c.value == 0), c.value != 0) << c.key;
        else if (c.kind == 'i')
            EXPECT_EQ(store->getIntegerForKey(c.key, -1), static_cast<int>(c.value)) << c.key;
        else
            EXPECT_EQ(store->getFloatForKey(c.key, -1), static_cast<float>(c.value)) << c.key;
    }
}

TEST_F(SettingsTest, AValueWrittenAsOneKindReadsSensiblyAsAnother) {
    auto store = open();
    store->setIntegerForKey("int7", 7);
    store->setIntegerForKey("int-3", -3);
    store->setIntegerForKey("int0", 0);
    store->setFloatForKey("float2.9", 2.9f);
    store->setFloatForKey("floatHuge", 1e30f);
    store->setBoolForKey("boolTrue", true);
    store->flush();

    EXPECT_TRUE(store->getBoolForKey("int7"));
    EXPECT_TRUE(store->getBoolForKey("int-3"));
    // The fallback is true here, so false can only come from the stored 0.
    EXPECT_FALSE(store->getBoolForKey("int0", true));
    EXPECT_EQ(store->getFloatForKey("int7"), 7.0f);
    // Converting to int drops the fraction: 2.9 reads as 2, not 3.
    EXPECT_EQ(store->getIntegerForKey("float2.9"), 2);
    // 1e30 is far outside int, where a plain cast is undefined behaviour, so the store has to
    // clamp it.
    EXPECT_EQ(store->getIntegerForKey("floatHuge"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("boolTrue"), 1);
    EXPECT_EQ(store->getFloatForKey("boolTrue"), 1.0f);

    // Writing a key again with another kind replaces it.
    store->setFloatForKey("int7", 0.25f);
    store->flush();
    // The old store must be gone first: in a bare assignment, open() would run while the old store
    // still held the file.
    store.reset();
    store = open();
    EXPECT_EQ(store->getFloatForKey("int7"), 0.25f);
    EXPECT_EQ(store->snapshot()["int7"].dump(), "0.25");
}

TEST_F(SettingsTest, ReportsEveryWriteAndFlushInOrder) {
    auto store = open();
    store->setIntegerForKey("First_Install", 1);
    store->flush();
    store->setBoolForKey("ENTRY", false);
    store->setFloatForKey("Scale_Ratio", 0.91f);
    store->flush();
    // The comparison is exact, so it also catches an extra event, a missing one, or a float
    // written with its full double digits instead of 0.91.
    EXPECT_EQ(settingsEvents(),
              (std::vector<std::string>{
                  R"({"op":"set","key":"First_Install","kind":"int","value":1})",
                  R"({"op":"flush","ok":true})",
                  R"({"op":"set","key":"ENTRY","kind":"bool","value":false})",
                  R"({"op":"set","key":"Scale_Ratio","kind":"float","value":0.91})",
                  R"({"op":"flush","ok":true})",
              }));
    // The snapshot is ordered by key, unlike the trace, which keeps the order of the calls.
    EXPECT_EQ(store->snapshot().dump(), R"({"ENTRY":false,"First_Install":1,"Scale_Ratio":0.91})");
}

// After a flush the files on disk, copied as a crash would leave them, hold every value.
TEST_F(SettingsTest, AFlushIsDurable) {
    auto store = open();
    store->setIntegerForKey("Makeup_Lock", 1);
    store->setIntegerForKey("Dressup_Lock", 1);
    store->setBoolForKey("ENTRY", true);
    store->flush();

    ScratchDir crashed;
    // The first store is still open here. Closing it before the copy would save its writes and
    // hide a flush that did nothing.
    copyAsACrashLeavesThem(data, crashed);
    auto afterCrash = open(crashed);
    EXPECT_EQ(afterCrash->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_EQ(afterCrash->getIntegerForKey("Dressup_Lock"), 1);
    EXPECT_TRUE(afterCrash->getBoolForKey("ENTRY"));
}

// A crash between a write and its flush loses that write and nothing else, and the store still
// opens.
TEST_F(SettingsTest, ACrashBeforeTheFlushKeepsExactlyTheFlushedState) {
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setIntegerForKey("Spa_Lock", 2);
    // The keys alone come to about 41 KB, over ten pages of 4096 bytes, so the open transaction is
    // more than a page or two of changes.
    for (int i = 0; i < 200; ++i) // a big transaction, still open
        store->setIntegerForKey("filler" + std::to_string(i) + std::string(200, 'x'), i);

    ScratchDir crashed;
    copyAsACrashLeavesThem(data, crashed);
    auto afterCrash = open(crashed);
    EXPECT_TRUE(afterCrash->isPersistent());
    EXPECT_EQ(afterCrash->getIntegerForKey("Spa_Lock"), 1);
    EXPECT_EQ(afterCrash->getFloatForKey("Scale_Ratio"), 1.0f);
    // Only the two flushed keys remain; a single filler row here would mean part of the open
    // transaction leaked through.
    EXPECT_EQ(afterCrash->snapshot().size(), 2u);
    // Leftovers of an unfinished transaction are normal after a crash and must not get the file
    // moved aside as broken.
    EXPECT_EQ(engine.countLines("not a usable settings file"), 0);
}

// Whoever reads the trace may kill the game the moment a flush is reported: the flushed values
// must already be on the disk then, not only once the commit that follows has run.
TEST_F(SettingsTest, AReportedFlushIsAlreadyOnTheDisk) {
    auto store = open();
    int flushes = 0;
    // The listener runs inside flush(), at the moment the event is reported, so its copy shows
    // what the disk holds before flush() returns.
    engine.events().addListener([&](const Event& e) {
        if (e.type != "settings" || e.fields["op"].asString() != "flush")
            return;
        ++flushes;
        ScratchDir killed;
        copyAsACrashLeavesThem(data, killed);
        auto afterKill = open(killed);
        // The flush count doubles as the expected value, since Makeup_Lock is set to 1 before the
        // first flush and to 2 before the second. ENTRY is set only before the second.
        EXPECT_EQ(afterKill->getIntegerForKey("Makeup_Lock"), flushes);
        EXPECT_EQ(afterKill->getBoolForKey("ENTRY"), flushes == 2);
    });
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    store->setIntegerForKey("Makeup_Lock", 2);
    store->setBoolForKey("ENTRY", true);
    store->flush();
    // Without this check the test would pass even if the listener never ran.
    EXPECT_EQ(flushes, 2);
}

TEST_F(SettingsTest, ACleanShutdownKeepsUnflushedWrites) {
    {
        auto store = open();
        store->setIntegerForKey("MyMultiLanguageID", 4);
    }
    EXPECT_EQ(open()->getIntegerForKey("MyMultiLanguageID"), 4);
}

// One way to spoil a settings file: damage leaves a bad settings.sqlite in an empty directory, and
// what names the case in failure messages.
struct BrokenFile {
    const char* what;
    std::function<void(const ScratchDir&)> damage;
};

// Damaged files are moved aside with a log line naming both paths, and a fresh store starts.
TEST_F(SettingsTest, ABrokenFileIsMovedAsideAndAFreshStoreWorks) {
    const BrokenFile cases[] = {
        {"garbage",
         [](const ScratchDir& d) { d.write("settings.sqlite", std::string(5000, 'g')); }},
        {"truncated database",
         [this](const ScratchDir& d) {
             {
                 auto store = open(d);
                 for (int i = 0; i < 300; ++i)
                     store->setIntegerForKey("key" + std::to_string(i) + std::string(100, 'k'), i);
                 store->flush();
             }
             auto size = fs::file_size(d.file("settings.sqlite"));
             // Ensures the file is longer than four pages, so that cutting it in half really loses
             // pages.
             ASSERT_GT(size, 4u * 4096);
             fs::resize_file(d.file("settings.sqlite"), size / 2);
         }},
        {"damaged page",
         [this](const ScratchDir& d) {
             {
                 auto store = open(d);
                 for (int i = 0; i < 300; ++i)
                     store->setIntegerForKey("key" + std::to_string(i) + std::string(100, 'k'), i);
                 store->flush();
             }
             std::string bytes = d.read("settings.sqlite");
             // Overwrites bytes 4104 to 12287: page two after its first 8 bytes, and all of page
             // three. Page one, with the file header and schema, stays intact, so the file still
             // looks like a database until its later pages are read.
             for (size_t i = 4096 + 8; i < 4096 * 3; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             d.write("settings.sqlite", bytes);
         }},
        {"damaged index",
         [this](const ScratchDir& d) {
             // The rows still read back, but the key index is destroyed: every later write
             // would fail.
             {
                 auto store = open(d);
                 for (int i = 0; i < 300; ++i)
                     store->setIntegerForKey("key" + std::to_string(i) + std::string(100, 'k'), i);
                 store->flush();
             }
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(d.file("settings.sqlite").c_str(), &db), SQLITE_OK);
             sqlite3_stmt* stmt = nullptr;
             // The index's root page is looked up rather than assumed, as its place depends on how
             // the table was created.
             sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1,
                                &stmt, nullptr);
             ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
             int root = sqlite3_column_int(stmt, 0);
             sqlite3_finalize(stmt);
             sqlite3_close(db);
             std::string bytes = d.read("settings.sqlite");
             // SQLite numbers pages from 1, so page root starts at (root - 1) * 4096; root 3 would
             // cover bytes 8192 to 12287. This relies on 4096-byte pages.
             for (size_t i = 0; i < 4096; ++i)
                 bytes[(root - 1) * 4096 + i] = static_cast<char>(0x5A);
             d.write("settings.sqlite", bytes);
         }},
        {"not our table",
         [](const ScratchDir& d) {
             // A sound SQLite file that some other program made, with a table of its own shape.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(d.file("settings.sqlite").c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE settings(name TEXT, data BLOB);"
                                    "INSERT INTO settings VALUES('a', x'00')",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        c.damage(dir);
        // A failed ASSERT inside a damage lambda returns only from that lambda, so the test has to
        // stop here itself.
        if (HasFatalFailure())
            return;
        // Read before the store opens, because opening moves the file away.
        std::string damaged = dir.read("settings.sqlite");
        // The log is shared by the cases, so each one compares against the count it started with.
        int movedBefore = engine.countLines("not a usable settings file");
        {
            auto store = open(dir);
            EXPECT_EQ(engine.countLines("not a usable settings file"), movedBefore + 1);
            std::string line = engine.logLines().back();
            EXPECT_NE(line.find(dir.file("settings.sqlite.broken")), std::string::npos) << line;
            // The closing quote matters: without it, the path would also match as the start of the
            // .broken path.
            EXPECT_NE(line.find("\"" + dir.file("settings.sqlite") + "\""), std::string::npos)
                << line;
            EXPECT_TRUE(store->isPersistent());
            // Three of the cases had stored 1 under this key, so 0 shows that the new store starts
            // empty instead of salvaging rows.
            EXPECT_EQ(store->getIntegerForKey("key1" + std::string(100, 'k')), 0);
            store->setIntegerForKey("Spa_Lock", 1);
            store->flush();
        }
        EXPECT_EQ(dir.read("settings.sqlite.broken"), damaged); // kept as it was
        auto reopened = open(dir);
        EXPECT_EQ(reopened->getIntegerForKey("Spa_Lock"), 1);
        // The replacement file opens cleanly, so no second line is logged.
        EXPECT_EQ(engine.countLines("not a usable settings file"), movedBefore + 1);
    }
}

// The first free name is used: .broken and .broken-1 are taken, so the new file becomes .broken-2.
TEST_F(SettingsTest, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    data.write("settings.sqlite.broken", "first");
    data.write("settings.sqlite.broken-1", "second");
    data.write("settings.sqlite", "third, not a database either, long enough to have a header");
    auto store = open();
    EXPECT_EQ(data.read("settings.sqlite.broken"), "first");
    EXPECT_EQ(data.read("settings.sqlite.broken-1"), "second");
    EXPECT_EQ(data.read("settings.sqlite.broken-2").substr(0, 5), "third");
    store->setBoolForKey("ENTRY", true);
    store->flush();
    store.reset();
    EXPECT_TRUE(open()->getBoolForKey("ENTRY"));
}

TEST_F(SettingsTest, AStoreThatCannotOpenKeepsValuesInMemory) {
    // A directory under the database's name cannot be opened as a file, whatever the user's
    // rights, so this also works for root.
    fs::create_directory(data.file("settings.sqlite")); // something in the way
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(engine.countLines("settings: could not open"), 1);
    store->setIntegerForKey("Spa_Lock", 1);
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 1);
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    // The one line names the first key that failed; Makeup_Lock fails for the same reason and adds
    // none.
    EXPECT_EQ(engine.countLines("settings: could not save \"Spa_Lock\""), 1);
    EXPECT_EQ(engine.countLines("settings: could not save"), 1); // once per kind of failure
    // Two sets and one flush.
    EXPECT_EQ(settingsEvents().size(), 3u); // the game's requests are still reported
    EXPECT_TRUE(fs::is_directory(data.file("settings.sqlite"))); // nothing of ours destroyed
}

TEST_F(SettingsTest, AWriteThatFailsIsLoggedKeptAndSavedByALaterFlush) {
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    {
        // The store is already open, so only its writes fail. The limit covers the whole process,
        // so copies and new stores have to wait until the block ends.
        DiskFull full;
        store->setIntegerForKey("Makeup_Lock", 1);
        store->setBoolForKey("ENTRY", true);
        store->flush();
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        EXPECT_TRUE(store->getBoolForKey("ENTRY"));
        // The trace does not claim the failed flush made anything durable.
        EXPECT_EQ(settingsEvents().back(), R"({"op":"flush","ok":false})");
    }
    EXPECT_EQ(engine.countLines("settings: could not save \"Makeup_Lock\""), 1);
    EXPECT_EQ(engine.countLines("settings: could not save"), 1);

    // Nothing new is set before this flush, so it succeeds only if the store remembered both
    // unsaved values and writes them again.
    store->flush(); // the disk has room again
    EXPECT_EQ(settingsEvents().back(), R"({"op":"flush","ok":true})");
    ScratchDir crashed;
    copyAsACrashLeavesThem(data, crashed);
    auto afterCrash = open(crashed);
    EXPECT_EQ(afterCrash->getIntegerForKey("Spa_Lock"), 1);
    EXPECT_EQ(afterCrash->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(afterCrash->getBoolForKey("ENTRY"));
}

// Asks by trying, since permission bits do not bind a user such as root.
bool canStillWriteInto(const std::string& dir) {
    std::string probe = dir + "/probe";
    int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

TEST_F(SettingsTest, AReadOnlyDirectoryKeepsValuesInMemory) {
    {
        // The file is made while the directory is still writable, so the read-only part below has
        // something to read.
        auto store = open();
        store->setIntegerForKey("Spa_Lock", 1);
        store->flush();
    }
    ::chmod(data.path().c_str(), 0555);
    if (canStillWriteInto(data.path())) {
        ::chmod(data.path().c_str(), 0755);
        GTEST_SKIP() << "this user can write into a read-only directory";
    }
    {
        auto store = open();
        // Reading still works; saving does not, because SQLite has to create its journal or WAL
        // file in the directory.
        EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 1);
        store->setIntegerForKey("Makeup_Lock", 1);
        store->flush();
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        EXPECT_EQ(engine.countLines("settings: could not save \"Makeup_Lock\""), 1);
    }
    // The other read-only case: there is no file yet and none can be created, so the store is not
    // persistent from the start. The directory's destructor gives back the owner's rights before
    // removing it.
    ScratchDir fresh;
    ::chmod(fresh.path().c_str(), 0555);
    auto store = open(fresh);
    EXPECT_FALSE(store->isPersistent());
    store->setBoolForKey("ENTRY", true);
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    ::chmod(data.path().c_str(), 0755);
}

} // namespace
