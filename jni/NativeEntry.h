#pragma once

#include <jni.h>

#include <string>

// What the Java side's entry points do, as plain functions, so the simulator can drive exactly
// the same paths without a Java VM.
namespace NativeEntry {
// The library load hook: stores the VM (null: no Java side).
void onLoad(JavaVM* vm);
// The renderer's native initialisation. On the first call (no view yet) sets the frame size,
// creates the GameLauncher and runs it; later calls only reload the engine's graphics.
void rendererInit(int width, int height);
void ScaleMyView(const std::string& percent);
void saveShareCallback();
void isAdColonyAdAvailable();
void AdColonyVideoShown();
// Calls the native method of that name as the Java side would (ScaleMyView takes its text; the
// others take none). False for a name the Java side has no native method of.
bool callByName(const std::string& method, const std::string& argument);
// Whether the Java side has a native method of that name.
bool hasNativeMethod(const std::string& method);
// Parses the banner percentage as the Java side sends it: a decimal integer, anything else 0.
int parsePercent(const std::string& text);
// Brings a banner percentage into 0..100, with a log line when it was outside.
int clampPercent(int percent);
} // namespace NativeEntry
