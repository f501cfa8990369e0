/*
 * Formats printf-style calls into text, then passes the line to the platform's log output and,
 * when one is set, an event stream. Both entry points share one publishing step. The stream
 * pointer is not owned here, so it must be cleared before the stream dies.
 */
#include "engine/base/Log.h"

#include "engine/base/EventStream.h"
#include "engine/base/LogOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

EventStream* reportedTo = nullptr;

std::string formatV(const char* format, va_list args) {
    // Measuring consumes a va_list, so it uses a copy and leaves args for the second pass.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    // The extra byte holds vsnprintf's terminator: "abc" needs 4, then shrinks to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool quiet() {
    const char* value = std::getenv("PRINCESS_QUIET");
    return value && std::strcmp(value, "1") == 0;
}

void publish(const std::string& text) {
    // Quiet mode drops only the written line; the event is still emitted.
    if (!quiet())
        writeLogLine(text);
    if (reportedTo) {
        Json fields = Json::object();
        fields.set("text", text);
        reportedTo->emit("log", std::move(fields));
    }
}

} // namespace

void reportLogLinesTo(EventStream* events) {
    reportedTo = events;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    publish(text);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    publish(std::string(tag ? tag : "") + ": " + text);
}

} // namespace engine
