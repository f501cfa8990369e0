#pragma once

#include "engine/base/EventStream.h"

#include <cstdio>
#include <memory>
#include <string>

// Writes events as JSON Lines, each as it happens. Lines to a pipe or a terminal are flushed one
// by one so a reader sees them at once; a file is flushed at the end.
class TraceWriter {
public:
    // "-" is standard output. Null with a message when the file cannot be opened.
    static std::unique_ptr<TraceWriter> open(const std::string& path, std::string& error);
    TraceWriter(std::FILE* out, bool owned);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Streams every later event of the stream; the writer must outlive the stream's emitting.
    void follow(engine::EventStream& events);
    void write(const engine::Event& event);
    // Flushes; false when any line could not be written.
    bool finish();
    bool failed() const { return failed_; }
    // The failure was a pipe whose reader had gone.
    bool failedBecauseReaderLeft() const { return readerLeft_; }

private:
    void noteFailure();

    std::FILE* out_;
    bool owned_;
    bool flushEachLine_;
    bool failed_ = false;
    bool readerLeft_ = false;
};
