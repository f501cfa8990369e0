#pragma once

namespace engine {

// Formats a line printf-style, writes it to stderr and reports it as a "log" event of the current
// engine, when there is one.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same with a tag in front, "tag: text", as the Java side's log does.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace engine
