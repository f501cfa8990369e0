// The trace: JSON Lines, one object per event with t, frame and type, written as the events
// happen, and the same for the same script, seed and data.

#include "Script.h"
#include "SimTestSupport.h"
#include "TraceWriter.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Plays scripts with a TraceWriter attached to the event stream and examines the text it wrote.
// traceOf() wipes the data folder, opens the writer, lets it follow a new simulator's events, runs
// the script and returns the finished file. Two tests use that text, one to check every line and
// the timing, the other to compare two runs byte for byte. The last two use the writer alone, on a
// pipe and on a path that cannot be opened.
class TraceTest : public SimTest {
protected:
    // Runs a script on a fresh install and returns the trace's text.
    std::string traceOf(const std::string& source, SimOptions o) {
        // Without this the second of two runs would begin with whatever the first had saved, and
        // their traces could differ.
        std::filesystem::remove_all(data_);
        std::filesystem::path path = dir_ / "trace.jsonl";
        std::string error;
        {
            auto writer = TraceWriter::open(path.string(), error);
            EXPECT_TRUE(writer) << error;
            if (!writer)
                return {};
            o.recordEvents = false;
            // Declared after the writer, so it is destroyed first and the writer is still there
            // for anything the engine reports while closing down.
            Simulator sim(o);
            // Must come before the script runs, or the events of the launch would be missing from
            // the trace.
            writer->follow(sim.engine().events());
            Script script;
            Script::Error scriptError;
            EXPECT_TRUE(Script::parse(source, script, scriptError)) << scriptError.text();
            EXPECT_TRUE(script.run(sim));
            EXPECT_TRUE(writer->finish());
        }
        return readText(path);
    }

    const std::string script_ = "launch\nwait 0.5\ndump\ntap @img_Play\nwait 1\n"
                                "java ScaleMyView 89\nwait 1\ndump\nback\nframes 2\n";
};

TEST_F(TraceTest, EveryLineIsAnObjectWithTimeFrameAndType) {
    std::string trace = traceOf(script_, options());
    ASSERT_FALSE(trace.empty());
    ASSERT_EQ(trace.back(), '\n');
    int lines = 0;
    std::vector<long> dumpFrames;
    long lastFrame = 0;
    size_t start = 0;
    // Ends when no newline is left. The check above made sure that the text ends with one, so no
    // unfinished last line is passed over.
    for (size_t end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = trace.substr(start, end - start);
        bool ok = false;
        engine::Json event = engine::Json::parse(line, &ok);
        ASSERT_TRUE(ok) << line;
        ASSERT_EQ(event.kind(), engine::Json::Kind::Object) << line;
        ASSERT_TRUE(event.has("t") && event.has("frame") && event.has("type")) << line;
        EXPECT_EQ(event.members()[0].first, "t") << "t, frame and type lead each line";
        EXPECT_EQ(event.members()[1].first, "frame");
        EXPECT_EQ(event.members()[2].first, "type");
        long frame = static_cast<long>(event["frame"].asNumber());
        EXPECT_DOUBLE_EQ(event["t"].asNumber(), frame / 60.0) << line;
        // Frames may repeat, as several events can happen in one frame, but they must never go
        // back.
        EXPECT_GE(frame, lastFrame) << line;
        lastFrame = frame;
        if (event["type"].asString() == "dump")
            dumpFrames.push_back(frame);
        ++lines;
    }
    // wait 0.5 is 30 frames; then a tap (2), wait 1 (60) and wait 1 (60).
    EXPECT_EQ(dumpFrames, (std::vector<long>{30, 152}));
    // The last dump is at 152; back adds nothing and "frames 2" brings the end to 154.
    EXPECT_LE(lastFrame, 154);
    EXPECT_GT(lines, 2);
}

TEST_F(TraceTest, TheSameScriptSeedAndDataGiveTheSameTraceByteForByte) {
    std::string first = traceOf(script_, options());
    std::string second = traceOf(script_, options());
    // Two empty traces would also be equal, so this keeps the comparison from passing on nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(TraceTest, LinesReachAPipeAsTheyHappen) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* out = fdopen(fds[1], "w");
    ASSERT_NE(out, nullptr);
    {
        TraceWriter writer(out, true);
        engine::Event event;
        event.frame = 3;
        event.t = 0.05;
        event.type = "log";
        event.fields.set("text", "hello");
        writer.write(event);
        char buffer[256] = {};
        // Reads while the writer is still open, so the line must have been pushed out by write()
        // itself and not by closing the stream.
        ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        ASSERT_GT(got, 0) << "the line was not flushed";
        EXPECT_EQ(std::string(buffer, size_t(got)),
                  "{\"t\":0.05,\"frame\":3,\"type\":\"log\",\"text\":\"hello\"}\n");
    }
    close(fds[0]);
}

TEST_F(TraceTest, AnUnwritableTraceIsRefusedUpFront) {
    std::string error;
    // The null result comes with a message, so a caller can refuse before any simulator is made.
    EXPECT_EQ(TraceWriter::open((dir_ / "no-such-dir" / "t.jsonl").string(), error), nullptr);
    EXPECT_NE(error.find("cannot write the trace to"), std::string::npos) << error;
}

} // namespace
