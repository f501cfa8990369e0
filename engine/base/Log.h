#pragma once

namespace engine {

class EventStream;

// Formats a line printf-style, writes it to stderr and reports it as a "log" event on the stream
// the lines are reported to, when there is one.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same with a tag in front, "tag: text", as the Java side's log does.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Where log lines are reported as events from now on: the running engine hands its own stream
// while it lives and takes it back (null) before its services go.
void reportLogLinesTo(EventStream* events);

} // namespace engine
