/*
 * Joins text and newline first, so both reach stderr in one fwrite.
 */
#include "engine/base/LogOutput.h"

#include <cstdio>

namespace engine {

void writeLogLine(const std::string& text) {
    std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace engine
