// A device without a settings file of its own keeps the settings for the run: the store behaves
// as it does whenever its storage cannot be used.

#include "services_test_support.h"

#include "engine/base/EventStream.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/device/UnopenedSettingsBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class UnopenedSettingsTest : public ::testing::Test {
protected:
    services_test::ScratchDir dir;
    // Log lines are reported on the running engine's events.
    services_test::EngineForLogs running{dir};
    engine::EventStream events;
};

TEST_F(UnopenedSettingsTest, ValuesLiveInMemoryAndNoFlushSaysItSaved) {
    engine::SettingsStore store(std::make_unique<engine::UnopenedSettingsBackend>("no file here"),
                                events);
    EXPECT_FALSE(store.isPersistent());
    store.setBoolForKey("ENTRY", true);
    store.setIntegerForKey("MyMultiLanguageID", 4);
    store.setFloatForKey("volume", 0.5f);
    store.flush();
    EXPECT_TRUE(store.getBoolForKey("ENTRY"));
    EXPECT_EQ(store.getIntegerForKey("MyMultiLanguageID"), 4);
    EXPECT_FLOAT_EQ(store.getFloatForKey("volume"), 0.5f);
    const auto flushes = events.eventsOfType("settings");
    ASSERT_FALSE(flushes.empty());
    const engine::Event& last = flushes.back();
    EXPECT_EQ(last.fields["op"].asString(), "flush");
    EXPECT_FALSE(last.fields["ok"].asBool());
}

TEST_F(UnopenedSettingsTest, SaysOnceWhyNothingIsKept) {
    {
        engine::SettingsStore store(
            std::make_unique<engine::UnopenedSettingsBackend>("no file here"), events);
        store.setBoolForKey("ENTRY", true);
        store.flush();
        store.flush();
    }
    EXPECT_EQ(running.countLines("settings: kept in memory only: no file here"), 1);
}

} // namespace
