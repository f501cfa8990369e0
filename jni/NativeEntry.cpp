#include "NativeEntry.h"

#include "launch/GameLauncher.h"
#include "launch/SharedState.h"
#include "launch/demoClass.h"
#include "routes/SceneTable.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/app/NotificationCenter.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/MessageBox.h"
#include "engine/storage/SettingsStore.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>

namespace NativeEntry {

void onLoad(JavaVM* vm) {
    engine::JavaBridge::storeJavaVM(vm);
}

void rendererInit(int width, int height) {
    auto& engine = engine::Engine::current();
    engine::Director& director = engine.director();
    if (!director.hasView()) {
        director.setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        engine.setApplication(std::make_unique<GameLauncher>(sceneTable()));
        engine.runApplication();
        return;
    }
    // The Java side recreated its surface (the application came back): the host has rebuilt the
    // renderer's GL objects; the game carries on where it was and hears that it is back.
    engine::log("GL context recreated: event_come_to_foreground");
    engine.notifications().post("event_come_to_foreground");
}

void ScaleMyView(const std::string& percent) {
    const int n = clampPercent(parsePercent(percent));
    ScalePixels = static_cast<float>(n + 1);
    demoClass::ScaleMyView_Global();
    engine::log("%d View Scale", n);
}

void saveShareCallback() {
    engine::log("Sharing Done");
}

void isAdColonyAdAvailable() {
    auto& engine = engine::Engine::current();
    engine.messageBox().show("AdColony ad Available", "AdColony");
    engine.settings().setBoolForKey(Keys::isAdColonyAdAvailable, true);
    engine.settings().flush();
}

namespace {

using NativeMethods = std::map<std::string, std::function<void(const std::string&)>>;

const NativeMethods& nativeMethods() {
    static const NativeMethods methods = {
        {"ScaleMyView", [](const std::string& text) { ScaleMyView(text); }},
        {"saveShareCallback", [](const std::string&) { saveShareCallback(); }},
        {"isAdColonyAdAvailable", [](const std::string&) { isAdColonyAdAvailable(); }},
        {"AdColonyVideoShown", [](const std::string&) { AdColonyVideoShown(); }},
    };
    return methods;
}

} // namespace

bool hasNativeMethod(const std::string& method) {
    return nativeMethods().count(method) != 0;
}

bool callByName(const std::string& method, const std::string& argument) {
    auto found = nativeMethods().find(method);
    if (found == nativeMethods().end())
        return false;
    found->second(argument);
    return true;
}

void AdColonyVideoShown() {
    auto& engine = engine::Engine::current();
    engine.messageBox().show("AdColony Video Compelte", "AdColony");
    engine.settings().setBoolForKey(Keys::isAdColonyAdAvailable, false);
    engine.settings().flush();
}

// Reads the banner percentage the way the Java side has always had it read: leading white space
// and one sign are allowed, digits are taken up to the first other character, and text without
// digits reads as 0. Unlike the C library's conversion, a number too large for an int is not
// undefined: it saturates at INT_MIN or INT_MAX.
int parsePercent(const std::string& text) {
    size_t i = 0;
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
            break;
        }
    }
    if (negative)
        return static_cast<int>(value);
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

// A share of the screen height can only be 0 to 100 per cent. Anything else would squeeze the
// scene to nothing, turn it over or blow it up to thousands of screens, so it is brought back
// into range and said so.
int clampPercent(int percent) {
    const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (clamped != percent)
        engine::log("ScaleMyView: %d is not a percentage, using %d", percent, clamped);
    return clamped;
}

} // namespace NativeEntry
