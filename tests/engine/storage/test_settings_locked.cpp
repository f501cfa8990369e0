// A settings file another process holds locked while the game launches: the session reads the
// defaults for as long as it cannot open the store, tries again at each flush, and once the
// store opens its stored values come back with only the session's own keys written over them.
#include "engine/storage/SettingsStore.h"
#include "engine/storage/desktop/SqliteSettingsBackend.h"

#include "services_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

using engine::Event;
using engine::SettingsStore;
using engine::SqliteSettingsBackend;
using services_test::ScratchDir;

namespace {

// A second connection to the settings file that holds an exclusive lock until it is released,
// as another process in the middle of a write would.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        release();
        sqlite3_close(db_);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool locked() const { return locked_; }
    void release() {
        if (std::exchange(locked_, false))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

class LockedSettingsTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    ScratchDir data;
    services_test::EngineForLogs engine{scratch};
    const std::string path = data.file(SettingsStore::kFileName);

    // No waiting in a test: the lock is held for the whole open.
    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SettingsStore>(std::make_unique<SqliteSettingsBackend>(path, 0),
                                               engine.events());
    }
    // The device after a finished spa.
    void finishTheSpa() {
        auto store = open();
        store->setIntegerForKey("First_Install", 1);
        store->setIntegerForKey("Spa_Lock", 1);
        store->setIntegerForKey("Makeup_Lock", 1);
        store->setIntegerForKey("Dressup_Lock", 1);
        store->setBoolForKey("ENTRY", true);
        store->setFloatForKey("Scale_Ratio", 0.91f);
        store->flush();
        engine.events().clear();
    }
    std::string lastFlush() {
        return engine.events().eventsOfType("settings").back().fields.dump();
    }
};

TEST_F(LockedSettingsTest, AStoreLockedAtLaunchComesBackWithItsValuesAndTheSessionsOwnKeys) {
    finishTheSpa();
    ExclusiveLock lock(path);
    ASSERT_TRUE(lock.locked());
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(engine.countLines("settings: could not open \"" + path + "\": database is locked"),
              1);
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 0); // all it can read for now
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    store->setIntegerForKey("MyMultiLanguageID", 4);
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(engine.countLines("settings: could not open"), 1); // not again at each flush

    lock.release();
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(engine.countLines("settings: the store opened at last; writing the keys "
                                "this session set: \"Ad_Gravity_Bottom\", \"MyMultiLanguageID\", "
                                "\"Scale_Ratio\""),
              1);
    // What the store held is what the session reads from now on.
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 1.0f);
    store.reset();
    EXPECT_EQ(open()->snapshot().dump(),
              R"({"Ad_Gravity_Bottom":true,"Dressup_Lock":1,"ENTRY":true,"First_Install":1,)"
              R"("Makeup_Lock":1,"MyMultiLanguageID":4,"Scale_Ratio":1,"Spa_Lock":1})");
}

// The system call a thread of this process is in now, -1 when the system does not say.
long systemCallOf(long thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    in >> call;
    return in ? call : -1;
}

// Whether the thread sleeps now, as a wait for a lock does. The kernel's own word for where it
// waits comes first: it is the same whatever the processor (or its emulator) numbers its calls.
bool isAsleep(long thread) {
    std::ifstream wchan("/proc/self/task/" + std::to_string(thread) + "/wchan");
    std::string where;
    if (wchan >> where && where.find("nanosleep") != std::string::npos)
        return true;
    const long call = systemCallOf(thread);
#ifdef SYS_nanosleep
    if (call == SYS_nanosleep)
        return true;
#endif
    return call == SYS_clock_nanosleep;
}

// Another process holds the lock for a moment as the game launches: the launch waits until it
// is free and reads the stored values. The lock is let go only once the launch is seen waiting
// for it, so the test needs no clock.
TEST_F(LockedSettingsTest, TheLaunchWaitsOutALockHeldForAMoment) {
    const long launchThread = ::syscall(SYS_gettid);
    if (systemCallOf(launchThread) < 0)
        GTEST_SKIP() << "this system does not say which system call a thread is in";
    finishTheSpa();
    ExclusiveLock lock(path);
    ASSERT_TRUE(lock.locked());
    std::atomic<bool> launched{false};
    std::atomic<bool> letGo{false};
    std::thread otherProcess([&] {
        while (!launched) {
            if (isAsleep(launchThread)) {
                lock.release();
                letGo = true;
                return;
            }
            std::this_thread::yield();
        }
    });
    auto store = std::make_unique<SettingsStore>(
        std::make_unique<SqliteSettingsBackend>(path, 60000), engine.events());
    launched = true;
    otherProcess.join();
    EXPECT_TRUE(letGo);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    EXPECT_EQ(engine.countLines("settings:"), 0);
}

// A key the session only read is never written: its default must not replace the stored value.
TEST_F(LockedSettingsTest, KeysTheSessionOnlyReadAreNeverWritten) {
    finishTheSpa();
    ExclusiveLock lock(path);
    ASSERT_TRUE(lock.locked());
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("Dressup_Lock"), 0);
    EXPECT_FALSE(store->getBoolForKey("ENTRY"));
    lock.release();
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(engine.countLines("writing the keys this session set: none"), 1);
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("Dressup_Lock"), 1);
    EXPECT_TRUE(reopened->getBoolForKey("ENTRY"));
}

// The lock released before the session writes anything: the first flush opens the store and
// the trace shows nothing but the game's own requests.
TEST_F(LockedSettingsTest, TheSettingsEventsStayAsTheGameMadeThem) {
    finishTheSpa();
    ExclusiveLock lock(path);
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    lock.release();
    store->flush();
    std::vector<std::string> events;
    for (const Event& e : engine.events().eventsOfType("settings"))
        events.push_back(e.fields.dump());
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"({"op":"set","key":"Spa_Lock","kind":"int","value":1})",
                          R"({"op":"flush","ok":false})",
                          R"({"op":"flush","ok":true})",
                      }));
}

// The lock let go after the last flush: a clean shutdown still saves what the session set.
TEST_F(LockedSettingsTest, ACleanShutdownGivesALockedStoreOneMoreTry) {
    finishTheSpa();
    {
        ExclusiveLock lock(path);
        auto store = open();
        store->setIntegerForKey("MyMultiLanguageID", 2);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
        lock.release();
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("MyMultiLanguageID"), 2);
    EXPECT_EQ(reopened->getIntegerForKey("Makeup_Lock"), 1);
}

// A store that opens at launch is not opened again, and a lock met later fails the flush, which
// the next flush makes good.
TEST_F(LockedSettingsTest, ALockMetAfterTheLaunchFailsOneFlushOnly) {
    finishTheSpa();
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    {
        ExclusiveLock lock(path);
        ASSERT_TRUE(lock.locked());
        store->setIntegerForKey("MyMultiLanguageID", 3);
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":false})");
    }
    store->flush();
    EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(engine.countLines("opened at last"), 0);
    store.reset();
    EXPECT_EQ(open()->getIntegerForKey("MyMultiLanguageID"), 3);
}

// The launch seeds a fresh install's level keys from what it could read: a store locked through
// the launch reads as a fresh install, yet its finished spa must survive the seeds, while a store
// that really lacks them gets them.
TEST_F(LockedSettingsTest, FirstValuesSeededWhileLockedGiveWayToStoredOnes) {
    finishTheSpa();
    {
        ExclusiveLock lock(path);
        auto store = open();
        store->seedIntegerForKey("First_Install", 1);
        store->seedIntegerForKey("Makeup_Lock", 0);
        store->seedBoolForKey("ENTRY", false);
        store->seedIntegerForKey("Hint_Shown", 1);            // a key the store does not have
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 0); // what the session plays with now
        store->flush();
        lock.release();
        store->flush();
        EXPECT_EQ(lastFlush(), R"({"op":"flush","ok":true})");
        EXPECT_EQ(engine.countLines("writing the keys this session set: \"Hint_Shown\""), 1);
        EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
        EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(reopened->getBoolForKey("ENTRY"));
    EXPECT_EQ(reopened->getIntegerForKey("Hint_Shown"), 1);
}

// With the store open the seeds are plain writes, and a set after a seed is the session's own.
TEST_F(LockedSettingsTest, SeedsOnAnOpenStoreAndSetsAfterSeedsAreWritten) {
    finishTheSpa();
    {
        auto store = open();
        store->seedIntegerForKey("Makeup_Lock", 0);
        store->flush();
    }
    EXPECT_EQ(open()->getIntegerForKey("Makeup_Lock"), 0);
    {
        ExclusiveLock lock(path);
        auto store = open();
        store->seedIntegerForKey("Dressup_Lock", 0);
        store->setIntegerForKey("Dressup_Lock", 5);
        lock.release();
        store->flush();
    }
    EXPECT_EQ(open()->getIntegerForKey("Dressup_Lock"), 5);
}

} // namespace
