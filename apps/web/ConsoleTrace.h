#pragma once

namespace engine {
class EventStream;
} // namespace engine

// Writes every event of the game to the browser's console as one line of JSON, the same object
// the simulator's trace writes, so a test or a person with the console open sees what the game
// does. The stream must not outlive the page. The bridge's note that a Java call was skipped is
// left out: the page has no Java side, and the call's own line says it all, one line a call.
namespace ConsoleTrace {
void follow(engine::EventStream& events);
} // namespace ConsoleTrace
