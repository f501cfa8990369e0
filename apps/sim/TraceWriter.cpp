/*
 * Serializes engine events to a C stream and latches the first failure. Events arrive through the
 * listener that follow adds, or by direct calls to write. Once a write or flush fails, later
 * events are dropped, and finish reports the loss.
 */
#include "TraceWriter.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool isRegularFile(std::FILE* out) {
    // When fstat fails the stream counts as not regular, so it is flushed after every line.
    struct stat info {};
    return fstat(fileno(out), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path, std::string& error) {
    if (path == "-")
        return std::make_unique<TraceWriter>(stdout, false);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write the trace to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<TraceWriter>(out, true);
}

TraceWriter::TraceWriter(std::FILE* out, bool owned)
    : out_(out), owned_(owned), flushEachLine_(!isRegularFile(out)) {}

TraceWriter::~TraceWriter() {
    // Standard output is not closed here, yet its buffered lines still get flushed.
    finish();
    if (owned_)
        std::fclose(out_);
}

void TraceWriter::follow(engine::EventStream& events) {
    events.addListener([this](const engine::Event& event) { write(event); });
}

void TraceWriter::write(const engine::Event& event) {
    if (failed_)
        return; // nothing more reaches a trace that already lost a line
    std::string line = event.toJson().dump();
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size())
        noteFailure();
    if (flushEachLine_ && std::fflush(out_) != 0)
        noteFailure();
}

bool TraceWriter::finish() {
    // Lines buffered for a file may fail only at this flush.
    if (std::fflush(out_) != 0 || std::ferror(out_))
        noteFailure();
    return !failed_;
}

void TraceWriter::noteFailure() {
    if (errno == EPIPE)
        readerLeft_ = true;
    failed_ = true;
}
