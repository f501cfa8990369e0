/*
 * Passes each event to the browser console as JSON text; the local string stays alive until the
 * synchronous JavaScript call returns.
 */
#include "ConsoleTrace.h"

#include "engine/base/EventStream.h"

#include <emscripten.h>

#include <string>

namespace {

EM_JS(void, writeConsoleLine, (const char* line), { console.log(UTF8ToString(line)); });

} // namespace

void ConsoleTrace::follow(engine::EventStream& events) {
    events.addListener([](const engine::Event& event) {
        const std::string line = event.toJson().dump();
        writeConsoleLine(line.c_str());
    });
}
