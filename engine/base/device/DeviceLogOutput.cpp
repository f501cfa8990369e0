#include "engine/base/LogOutput.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#endif

// The build names the game's tag; an application's log lines are found by it.
#ifndef PRINCESS_LOG_TAG
#define PRINCESS_LOG_TAG "engine"
#endif

namespace engine {

#ifdef __ANDROID__

// Nothing reads an application's standard error on Android: its lines go to the system log.
void writeLogLine(const std::string& text) {
    __android_log_print(ANDROID_LOG_INFO, PRINCESS_LOG_TAG, "%s", text.c_str());
}

#else

// A device build run on a development machine (its tests) has a console.
void writeLogLine(const std::string& text) {
    std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

#endif

} // namespace engine
