#include "ConsoleTrace.h"

#include "engine/base/EventStream.h"

#include <emscripten.h>

#include <string>

namespace {

EM_JS(void, writeConsoleLine, (const char* line), { console.log(UTF8ToString(line)); });

// The page has no Java side, so every call towards it is answered by the bridge's note that it
// was skipped: the call's own line already says which it was.
bool isSkippedJavaCallNote(const engine::Event& event) {
    static const std::string kNote = "Java side missing: skipped ";
    if (event.type != "log" || !event.fields.has("text"))
        return false;
    return event.fields.get("text").asString().compare(0, kNote.size(), kNote) == 0;
}

} // namespace

void ConsoleTrace::follow(engine::EventStream& events) {
    events.addListener([](const engine::Event& event) {
        if (isSkippedJavaCallNote(event))
            return;
        const std::string line = event.toJson().dump();
        writeConsoleLine(line.c_str());
    });
}
