/*
 * Checks how events are stamped, recorded and handed to listeners, and how a log line becomes an
 * event. The stream tests each use an EventStream of their own. The log tests call engine::log and
 * engine::logTagged, which take no stream: while an engine exists the line arrives there as a
 * "log" event, and it also goes to stderr unless PRINCESS_QUIET is set. With no engine, stderr is
 * the only place left. That variable belongs to the whole process, so the tests that look at
 * stderr set or clear it themselves first.
 */
#include "engine/base/EventStream.h"
#include "engine/base/Log.h"

#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using engine::Event;
using engine::EventStream;
using engine::Json;

namespace {

// Members are set in the order they are listed and Json keeps that order, so the tests can compare
// whole dumped texts.
Json fieldsOf(std::initializer_list<std::pair<const char*, Json>> members) {
    Json o = Json::object();
    for (const auto& [key, value] : members)
        o.set(key, value);
    return o;
}

TEST(EventStream, StampsEventsWithTheClock) {
    EventStream events;
    double t = 0.5;
    long frame = 30;
    // The clock captures both variables by reference and is asked at each emit. The first event
    // therefore keeps 0.5 and 30 although the variables change before it is looked at.
    events.setClock([&] { return std::make_pair(t, frame); });
    events.emit("audio", fieldsOf({{"op", "playMusic"}, {"file", "a.mp3"}}));
    t = 1.25;
    frame = 75;
    events.emit("scene", fieldsOf({{"scene", "HelloWorld"}}));

    ASSERT_EQ(events.events().size(), 2u);
    EXPECT_EQ(
        events.events()[0].toJson().dump(),
        "{\"t\":0.5,\"frame\":30,\"type\":\"audio\",\"op\":\"playMusic\",\"file\":\"a.mp3\"}");
    EXPECT_EQ(events.events()[1].toJson().dump(),
              "{\"t\":1.25,\"frame\":75,\"type\":\"scene\",\"scene\":\"HelloWorld\"}");
}

TEST(EventStream, WithoutAClockEventsAreAtTheStart) {
    EventStream events;
    events.emit("dump", Json::object());
    ASSERT_EQ(events.events().size(), 1u);
    EXPECT_EQ(events.events()[0].toJson().dump(), "{\"t\":0,\"frame\":0,\"type\":\"dump\"}");
}

TEST(EventStream, ListenersHearEveryEventWhetherRecordingOrNot) {
    EventStream events;
    std::vector<std::string> heardA, heardB;
    events.addListener([&](const Event& e) { heardA.push_back(e.type); });
    events.addListener([&](const Event& e) { heardB.push_back(e.type); });
    events.emit("java", Json::object());
    // Turning recording off stops only the storing. The "log" event is heard by both listeners but
    // leaves no gap in the record, so "settings" ends up at index 1.
    events.setRecording(false);
    events.emit("log", fieldsOf({{"text", "x"}}));
    events.setRecording(true);
    events.emit("settings", Json::object());

    EXPECT_EQ(heardA, (std::vector<std::string>{"java", "log", "settings"}));
    EXPECT_EQ(heardB, heardA);
    ASSERT_EQ(events.events().size(), 2u);
    EXPECT_EQ(events.events()[1].type, "settings");
}

TEST(EventStream, FiltersByTypeAndClears) {
    EventStream events;
    for (const char* type : {"audio", "log", "audio", "scene", "audio"})
        events.emit(type, Json::object());
    EXPECT_EQ(events.eventsOfType("audio").size(), 3u);
    EXPECT_EQ(events.eventsOfType("scene").size(), 1u);
    EXPECT_TRUE(events.eventsOfType("java").empty());
    events.clear();
    EXPECT_TRUE(events.events().empty());
}

TEST(EventStream, AListenerMayEmitInTurn) {
    EventStream events;
    // The nested emit calls this same listener again, this time with "log"; the type check is what
    // ends the recursion. The outer event is recorded before listeners run, so "java" comes ahead
    // of the "log" it caused.
    events.addListener([&](const Event& e) {
        if (e.type == "java")
            events.emit("log", fieldsOf({{"text", "called"}}));
    });
    events.emit("java", Json::object());
    ASSERT_EQ(events.events().size(), 2u);
    EXPECT_EQ(events.events()[0].type, "java");
    EXPECT_EQ(events.events()[1].type, "log");
}

class LogTest : public ::testing::Test {
protected:
    services_test::ScratchDir dir;
    // Declared after the folder it is built on, so it is also destroyed before it.
    services_test::EngineForLogs engine{dir};

    std::string lastLine() {
        auto lines = engine.logLines();
        return lines.empty() ? std::string("<none>") : lines.back();
    }
};

TEST_F(LogTest, FormatsPrintfStyleIntoALogEvent) {
    engine::log("Sharing Done");
    EXPECT_EQ(lastLine(), "Sharing Done");
    engine::log("page %d of %s at %.2f", 3, "spa", 0.5);
    EXPECT_EQ(lastLine(), "page 3 of spa at 0.50");
    engine::logTagged("GoogleAnalyticsJni", "Failed to find static method of %s", "sendScreen");
    EXPECT_EQ(lastLine(), "GoogleAnalyticsJni: Failed to find static method of sendScreen");
    engine::log("%s", "");
    EXPECT_EQ(lastLine(), "");
}

TEST_F(LogTest, KeepsLongLinesWhole) {
    // 1023 characters and their closing NUL fill 1024 bytes exactly and 1024 characters need one
    // more, so both sides of that common buffer size are covered, then far larger ones.
    for (size_t length : {1023u, 1024u, 4096u, 100000u}) {
        std::string text(length, 'x');
        text.back() = 'E';
        engine::log("%s", text.c_str());
        EXPECT_EQ(lastLine(), text) << length;
        // The tagged line holds the text twice: at length 1023 it is 3 + 1023 + 1 + 1023 = 2050
        // characters, so it crosses such a size even where the plain line would not.
        engine::logTagged("T", "%s|%s", text.c_str(), text.c_str());
        EXPECT_EQ(lastLine(), "T: " + text + "|" + text) << length;
    }
}

TEST_F(LogTest, WritesTheLineToStderrUnlessQuiet) {
    ::unsetenv("PRINCESS_QUIET");
    ::testing::internal::CaptureStderr();
    engine::log("visible %d", 1);
    engine::logTagged("Tag", "tagged");
    // Compared whole: each call writes exactly one line, and the newline is added by the log
    // function, not by the caller.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "visible 1\nTag: tagged\n");

    ::setenv("PRINCESS_QUIET", "1", 1);
    ::testing::internal::CaptureStderr();
    engine::log("hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lastLine(), "hidden"); // the event still goes out
}

TEST(LogWithoutEngine, OnlyWritesToStderr) {
    // A precondition: if an engine were still alive, this would not be testing the path without
    // one.
    ASSERT_FALSE(engine::Engine::exists());
    ::unsetenv("PRINCESS_QUIET");
    ::testing::internal::CaptureStderr();
    // The temporary string lives until the call returns, so the pointer stays valid while the line
    // is formatted.
    engine::log("no engine yet: %s", std::string(5000, 'y').c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "no engine yet: " + std::string(5000, 'y') + "\n");
}

} // namespace
