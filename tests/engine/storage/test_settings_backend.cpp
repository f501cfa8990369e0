// The store's side of the split between values and storage: what it asks of any backend, shown
// with a backend whose storage the test can look into and make fail.
#include "engine/storage/FileSettingsBackend.h"
#include "engine/storage/SettingsBackend.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/desktop/SqliteSettingsBackend.h"

#include "DiskFull.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using engine::Event;
using engine::SettingsBackend;
using engine::SettingsFailure;
using engine::SettingsKind;
using engine::SettingsStore;
using engine::SettingsValue;
using services_test::ScratchDir;

namespace {

// What a fake backend keeps and how it is told to fail; it outlives the store, so a test can
// look at what a store left behind.
struct FakeStorage {
    SettingsBackend::Rows durable; // what a later run would find
    SettingsBackend::Rows pending; // written, waiting for the commit
    bool opens = true;
    bool commitsFail = false;
    bool writesSpoilTheBatch = false;  // as a full disk does to a transaction
    std::set<std::string> refusedKeys; // refused row by row, as a NaN is
    int writes = 0;
    int commits = 0;
};

class FakeBackend : public SettingsBackend {
public:
    static constexpr int kRefused = 20;
    static constexpr int kSpoiled = 21;
    static constexpr int kCommitFailed = 22;

    explicit FakeBackend(FakeStorage& storage) : storage_(storage) {}

    bool load(Rows& rows) override {
        open_ = storage_.opens;
        if (open_)
            rows = storage_.durable;
        return open_;
    }
    bool isOpen() const override { return open_; }
    bool write(const std::string& key, const SettingsValue& value) override {
        ++storage_.writes;
        if (!open_)
            return fail(SettingsFailure::kNotOpen, "no storage", true);
        if (storage_.refusedKeys.count(key))
            return fail(kRefused, "value refused", true);
        if (storage_.writesSpoilTheBatch)
            return fail(kSpoiled, "no room", false);
        storage_.pending[key] = value;
        return true;
    }
    bool commit() override {
        ++storage_.commits;
        if (storage_.commitsFail)
            return fail(kCommitFailed, "commit failed", false);
        for (const auto& [key, value] : storage_.pending)
            storage_.durable[key] = value;
        storage_.pending.clear();
        return true;
    }
    void abandon() override { storage_.pending.clear(); }
    const SettingsFailure& lastFailure() const override { return failure_; }

private:
    bool fail(int kind, const char* why, bool onlyThisRow) {
        failure_ = SettingsFailure{kind, why, onlyThisRow};
        return false;
    }

    FakeStorage& storage_;
    bool open_ = false;
    SettingsFailure failure_;
};

class SettingsBackendTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    services_test::EngineForLogs engine{scratch};
    FakeStorage storage;

    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SettingsStore>(std::make_unique<FakeBackend>(storage),
                                               engine.events());
    }
    std::string lastSettingsEvent() {
        return engine.events().eventsOfType("settings").back().fields.dump();
    }
    // The durable rows as "key=kind:number", in key order.
    std::vector<std::string> durableRows() const {
        std::vector<std::string> out;
        for (const auto& [key, value] : storage.durable)
            out.push_back(key + "=" + engine::settingsKindName(value.kind) + ":" +
                          std::to_string(value.number));
        return out;
    }
};

using Rows = std::vector<std::string>;

TEST_F(SettingsBackendTest, TheStoreReadsWhatTheBackendLoadsWithoutWritingIt) {
    storage.durable = {{"ENTRY", {SettingsKind::Bool, 1}},
                       {"MyMultiLanguageID", {SettingsKind::Int, 4}},
                       {"Scale_Ratio", {SettingsKind::Float, 0.91f}}};
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), 4);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.91f);
    EXPECT_EQ(store->snapshot().dump(),
              R"({"ENTRY":true,"MyMultiLanguageID":4,"Scale_Ratio":0.91})");
    store.reset();
    EXPECT_EQ(storage.writes, 0);
    EXPECT_TRUE(engine.events().eventsOfType("settings").empty());
}

TEST_F(SettingsBackendTest, AFlushCommitsEveryWriteWithItsKind) {
    auto store = open();
    store->setBoolForKey("ENTRY", true);
    store->setIntegerForKey("Spa_Lock", 2);
    store->setFloatForKey("Scale_Ratio", 0.5f);
    EXPECT_TRUE(storage.durable.empty()); // nothing durable before the flush
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(durableRows(),
              (Rows{"ENTRY=bool:1.000000", "Scale_Ratio=float:0.500000", "Spa_Lock=int:2.000000"}));
}

TEST_F(SettingsBackendTest, ACleanShutdownCommitsUnflushedWrites) {
    auto store = open();
    store->setIntegerForKey("MyMultiLanguageID", 4);
    store.reset();
    EXPECT_EQ(durableRows(), (Rows{"MyMultiLanguageID=int:4.000000"}));
}

// A failed commit: the flush says so, the log says so once, every value stays readable, and
// the next flush that succeeds writes every one of them again.
TEST_F(SettingsBackendTest, AFailedCommitIsReportedAndEveryValueSavedByALaterFlush) {
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->flush();
    storage.commitsFail = true;
    store->setIntegerForKey("Makeup_Lock", 1);
    store->setBoolForKey("ENTRY", true);
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(engine.countLines("settings: could not save \"ENTRY\": commit failed"), 1);
    EXPECT_EQ(engine.countLines("settings: could not save"), 1);
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_TRUE(store->getBoolForKey("ENTRY"));
    EXPECT_EQ(durableRows(), (Rows{"Spa_Lock=int:1.000000"}));
    EXPECT_TRUE(storage.pending.empty()); // the failed batch was given up, not left half kept

    storage.commitsFail = false;
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(durableRows(),
              (Rows{"ENTRY=bool:1.000000", "Makeup_Lock=int:1.000000", "Spa_Lock=int:1.000000"}));
}

// A write that spoils the batch (a full disk) takes the earlier writes of the batch with it:
// they must be written again, not taken as saved.
TEST_F(SettingsBackendTest, AWriteThatSpoilsTheBatchHasTheWholeBatchWrittenAgain) {
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1); // in the batch
    storage.writesSpoilTheBatch = true;
    store->setIntegerForKey("Makeup_Lock", 1);
    EXPECT_TRUE(storage.pending.empty());
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(engine.countLines("settings: could not save \"Makeup_Lock\": no room"), 1);

    storage.writesSpoilTheBatch = false;
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(durableRows(), (Rows{"Makeup_Lock=int:1.000000", "Spa_Lock=int:1.000000"}));
}

// A value refused on its own (a NaN float) keeps the flush from claiming success while it
// stands, and costs the other writes nothing.
TEST_F(SettingsBackendTest, ARefusedValueFailsOnlyItsOwnRow) {
    storage.refusedKeys = {"Scale_Ratio"};
    auto store = open();
    store->setIntegerForKey("Spa_Lock", 1);
    store->setFloatForKey("Scale_Ratio", NAN);
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(durableRows(), (Rows{"Makeup_Lock=int:1.000000", "Spa_Lock=int:1.000000"}));
    EXPECT_TRUE(std::isnan(store->getFloatForKey("Scale_Ratio")));

    int writesBefore = storage.writes;
    store->flush(); // tried again, still refused
    EXPECT_EQ(storage.writes, writesBefore + 1);
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");

    storage.refusedKeys.clear();
    store->setFloatForKey("Scale_Ratio", 0.5f);
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":true})");
    EXPECT_EQ(storage.durable.at("Scale_Ratio").number, 0.5);
    EXPECT_EQ(engine.countLines("settings: could not save \"Scale_Ratio\": value refused"), 1);
}

TEST_F(SettingsBackendTest, EachKindOfFailureIsLoggedOnce) {
    storage.refusedKeys = {"refused"};
    auto store = open();
    for (int round = 0; round < 3; ++round) {
        store->setIntegerForKey("refused", round);
        storage.writesSpoilTheBatch = true;
        store->setIntegerForKey("spoiled", round);
        storage.writesSpoilTheBatch = false;
        storage.commitsFail = true;
        store->setIntegerForKey("committed", round);
        store->flush();
        storage.commitsFail = false;
    }
    EXPECT_EQ(engine.countLines("settings: could not save \"refused\": value refused"), 1);
    EXPECT_EQ(engine.countLines("settings: could not save \"spoiled\": no room"), 1);
    EXPECT_EQ(engine.countLines(": commit failed"), 1);
    EXPECT_EQ(engine.countLines("settings: could not save"), 3);
}

TEST_F(SettingsBackendTest, AStorageThatCannotOpenKeepsValuesInMemoryAndNeverCommits) {
    storage.opens = false;
    auto store = open();
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("Spa_Lock", 1);
    store->setIntegerForKey("Makeup_Lock", 1);
    store->flush();
    EXPECT_EQ(lastSettingsEvent(), R"({"op":"flush","ok":false})");
    EXPECT_EQ(store->getIntegerForKey("Spa_Lock"), 1);
    EXPECT_EQ(store->getIntegerForKey("Makeup_Lock"), 1);
    EXPECT_EQ(engine.countLines("settings: could not save \"Spa_Lock\": no storage"), 1);
    EXPECT_EQ(engine.countLines("settings: could not save"), 1);
    store.reset();
    EXPECT_EQ(storage.commits, 0);
    EXPECT_TRUE(storage.durable.empty());
}

// What the game and the trace see of a failing storage does not depend on which storage it is:
// the same requests, with the SQLite file and our own file on a full disk and with a backend
// whose commits fail,
// give the same trace, the same values and, once storage works again, the same stored state.
TEST_F(SettingsBackendTest, AFailingStorageLooksTheSameWhicheverBackendFails) {
    ScratchDir sqliteDir;
    auto sqlite = [&] {
        return std::make_unique<engine::SqliteSettingsBackend>(sqliteDir.file("settings.sqlite"));
    };
    auto fake = [&] { return std::make_unique<FakeBackend>(storage); };

    auto play = [&](std::function<std::unique_ptr<SettingsBackend>()> backend,
                    std::function<void(bool)> failing) {
        engine.events().clear();
        auto store = std::make_unique<SettingsStore>(backend(), engine.events());
        store->setIntegerForKey("Spa_Lock", 1);
        store->flush();
        failing(true);
        store->setIntegerForKey("Makeup_Lock", 1);
        store->setFloatForKey("Scale_Ratio", 0.91f);
        store->flush();
        std::string duringFailure = store->snapshot().dump();
        failing(false);
        store->flush();
        store.reset();
        std::vector<std::string> trace;
        for (const Event& e : engine.events().eventsOfType("settings"))
            trace.push_back(e.fields.dump());
        SettingsStore reopened(backend(), engine.events());
        return std::make_tuple(trace, duringFailure, reopened.snapshot().dump());
    };

    ScratchDir fileDir;
    auto file = [&] {
        return std::make_unique<engine::FileSettingsBackend>(fileDir.file("settings.dat"));
    };

    std::unique_ptr<DiskFull> full;
    auto diskFull = [&](bool on) { full = on ? std::make_unique<DiskFull>() : nullptr; };
    auto onSqlite = play(sqlite, diskFull);
    auto onFile = play(file, diskFull);
    auto onFake = play(fake, [&](bool on) { storage.commitsFail = on; });
    EXPECT_EQ(std::get<0>(onFake), std::get<0>(onSqlite));
    EXPECT_EQ(std::get<1>(onFake), std::get<1>(onSqlite));
    EXPECT_EQ(std::get<2>(onFake), std::get<2>(onSqlite));
    EXPECT_EQ(std::get<0>(onFake), std::get<0>(onFile));
    EXPECT_EQ(std::get<1>(onFake), std::get<1>(onFile));
    EXPECT_EQ(std::get<2>(onFake), std::get<2>(onFile));
    EXPECT_EQ(std::get<0>(onFake)[4], R"({"op":"flush","ok":false})");
    EXPECT_EQ(std::get<2>(onFake), R"({"Makeup_Lock":1,"Scale_Ratio":0.91,"Spa_Lock":1})");
}

} // namespace
