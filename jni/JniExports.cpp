// The real JNI entry points of libprincess.so. Everything they do lives in NativeEntry, which
// the simulator drives directly; here we only own the process's engine and translate Java
// arguments.

#include "NativeEntry.h"

#include "launch/JavaClasses.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// True when the exported prefix "Java_<class with '_' for '/'>_" names the class exactly, so the
// entry points below cannot drift away from the class names the Java side uses.
constexpr bool exportsClass(const char* prefix, const char* javaClass) {
    const char* java = "Java_";
    for (; *java; ++java, ++prefix)
        if (*prefix != *java)
            return false;
    for (; *javaClass; ++javaClass, ++prefix)
        if (*prefix != (*javaClass == '/' ? '_' : *javaClass))
            return false;
    return prefix[0] == '_' && prefix[1] == '\0';
}
static_assert(exportsClass("Java_com_moonpetal_princess_ShareBridge_", JavaClasses::ShareBridge),
              "bridge entry points must follow JavaClasses::ShareBridge");
static_assert(exportsClass("Java_com_moonpetal_princess_PrincessRenderer_", JavaClasses::Renderer),
              "renderer entry points must follow JavaClasses::Renderer");

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The library has no front end around it, so the first renderer initialisation makes the
// process's engine; it lives until the process ends.
std::unique_ptr<engine::Engine>& processEngine() {
    static std::unique_ptr<engine::Engine> engine;
    return engine;
}

void makeEngineOnce(int width, int height) {
    auto& engine = processEngine();
    if (engine)
        return;
    engine::Engine::Config config;
    config.contentDir = environmentOr("PRINCESS_CONTENT_DIR", PRINCESS_DEFAULT_CONTENT_DIR);
    config.writableDir = environmentOr("PRINCESS_DATA_DIR", "princess-data");
    config.language = environmentOr("PRINCESS_LANG", "en");
    config.renderSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
    engine = std::make_unique<engine::Engine>(std::move(config));
}

// The Java side may call its native methods before the renderer has started the game; there is
// no game to tell yet, so the call is dropped instead of reaching for an engine that is not there.
bool gameStarted(const char* method) {
    if (engine::Engine::exists())
        return true;
    engine::log("%s ignored: the game has not started", method);
    return false;
}

std::string toString(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    NativeEntry::onLoad(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeInit(JNIEnv*, jclass,
                                                                               jint width,
                                                                               jint height) {
    makeEngineOnce(width, height);
    NativeEntry::rendererInit(width, height);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeRender(JNIEnv*, jclass) {
    if (gameStarted("nativeRender"))
        engine::Engine::current().stepFrame(kFrameSeconds);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_ScaleMyView(JNIEnv* env, jclass,
                                                                           jstring percent) {
    if (gameStarted("ScaleMyView"))
        NativeEntry::ScaleMyView(toString(env, percent));
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_saveShareCallback(JNIEnv*, jclass) {
    if (gameStarted("saveShareCallback"))
        NativeEntry::saveShareCallback();
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_isAdColonyAdAvailable(JNIEnv*,
                                                                                     jclass) {
    if (gameStarted("isAdColonyAdAvailable"))
        NativeEntry::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_AdColonyVideoShown(JNIEnv*, jclass) {
    if (gameStarted("AdColonyVideoShown"))
        NativeEntry::AdColonyVideoShown();
}

} // extern "C"
