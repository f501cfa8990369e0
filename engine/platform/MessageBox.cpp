/*
 * Emits the event and writes the log line before the presenter runs, so both happen with no
 * presenter installed; title reaches the presenter alone.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/EventStream.h"
#include "engine/base/Log.h"

namespace engine {

void MessageBox::show(const std::string& text, const std::string& title) {
    Json fields = Json::object();
    fields.set("text", text);
    events_.emit("messageBox", std::move(fields));
    log("message box: %s", text.c_str());
    if (presenter_)
        presenter_(text, title);
}

} // namespace engine
