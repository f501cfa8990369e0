#pragma once

#include <string>

namespace engine {

// Writes one formatted log line where this platform shows a program's log: the console's
// standard error, or the system log on a device.
void writeLogLine(const std::string& text);

} // namespace engine
