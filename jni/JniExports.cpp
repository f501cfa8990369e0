// The real JNI entry points of libprincess.so. What the host asks of the game, and every check
// of it, lives in HostSession, which every front end drives; here we only translate Java
// arguments.

#include "HostSession.h"
#include "NativeEntry.h"

#include "launch/JavaClasses.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/JavaAudioBackend.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// True when the exported prefix "Java_<class with '_' for '/'>_" names the class exactly, so the
// entry points below cannot drift away from the class names the Java side uses.
constexpr bool exportsClass(const char* prefix, const char* javaClass) {
    // Evaluated by the compiler in the assertions below. Both pointers advance in step, and a
    // prefix that is too short fails at its terminating zero, which matches no expected character,
    // so nothing is read past its end. A class "a/B" needs the prefix "Java_a_B_".
    const char* java = "Java_";
    for (; *java; ++java, ++prefix)
        if (*prefix != *java)
            return false;
    // Covers class names without underscores of their own: JNI writes those as "_1", which is not
    // translated here.
    for (; *javaClass; ++javaClass, ++prefix)
        if (*prefix != (*javaClass == '/' ? '_' : *javaClass))
            return false;
    // The underscore separates class from method name, and the zero after it rejects a prefix that
    // goes on.
    return prefix[0] == '_' && prefix[1] == '\0';
}
// What is checked is this literal. The functions below repeat the prefix by hand, so a renamed
// class means changing both.
static_assert(exportsClass("Java_com_moonpetal_princess_ShareBridge_", JavaClasses::ShareBridge),
              "bridge entry points must follow JavaClasses::ShareBridge");
static_assert(exportsClass("Java_com_moonpetal_princess_PrincessRenderer_", JavaClasses::Renderer),
              "renderer entry points must follow JavaClasses::Renderer");

// The library's one game: it lives until the process ends.
HostSession& session() {
    // Built on the first call, which is when HostSession reads its environment defaults; the
    // language makes that first construction thread-safe.
    static HostSession theSession;
    return theSession;
}

// The Java class that plays the game's sounds (a media player and a sound pool on a device).
constexpr const char* kSoundPlayerClass = "com/moonpetal/princess/SoundPlayer";

// With a Java side the game's sounds play through it. The load hook runs on the thread that
// loads the library, whose class loader sees the application's classes, so the sound class is
// looked up here once; without it the game is silent, with one log line.
void playSoundThroughJava(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env)
        return;
    auto sound = std::make_unique<engine::JavaAudioBackend>(env, kSoundPlayerClass);
    if (sound->available())
        session().useAudio(std::move(sound));
}

// The game pauses only its music in the background; effects a sound pool plays (a looping shower)
// are held too, so nothing sounds behind another application.
void holdEffects(bool hold) {
    engine::AudioBackend& sound = session().engine()->audio().backend();
    if (hold)
        sound.pauseAllEffects();
    else
        sound.resumeAllEffects();
}

double monotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    // A steady clock does not jump when the device's time is set. Its starting point is arbitrary,
    // which does no harm because FrameClock works with differences.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string toString(JNIEnv* env, jstring text) {
    // A null string becomes an empty one, which configure() takes as "keep the present value".
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // The VM returns null when it cannot provide the characters; there is then nothing to release.
    if (!chars)
        return {};
    // JNI's modified UTF-8 writes a zero character as two non-zero bytes, so copying up to the
    // first zero byte loses nothing.
    std::string out(chars);
    // The VM's characters must be given back, and the copy has to be made before that.
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// The ids and view points of one touch event; empty (with a log line) when the arrays are
// missing or of different lengths.
void readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                 std::vector<int>& outIds, std::vector<engine::Vec2>& outPoints) {
    if (!ids || !xs || !ys) {
        engine::log("host: a touch event without its ids or points; ignored");
        return;
    }
    const jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        engine::log("host: a touch event with %d ids and %d x %d points; ignored", int(n),
                    int(env->GetArrayLength(xs)), int(env->GetArrayLength(ys)));
        return;
    }
    // The region calls copy into these buffers, so no array stays pinned and nothing needs
    // releasing. They use JNI's own types, and the loop below converts the values.
    std::vector<jint> idValues(static_cast<size_t>(n));
    std::vector<jfloat> xValues(static_cast<size_t>(n)), yValues(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, idValues.data());
    env->GetFloatArrayRegion(xs, 0, n, xValues.data());
    env->GetFloatArrayRegion(ys, 0, n, yValues.data());
    // The three arrays are parallel: ids {4, 7}, xs {10, 20} and ys {30, 40} give finger 4 at (10,
    // 30) and finger 7 at (20, 40).
    for (jsize i = 0; i < n; ++i) {
        outIds.push_back(idValues[size_t(i)]);
        outPoints.emplace_back(xValues[size_t(i)], yValues[size_t(i)]);
    }
}

void deliverTouches(JNIEnv* env, HostSession::TouchPhase phase, jintArray ids, jfloatArray xs,
                    jfloatArray ys) {
    std::vector<int> touchIds;
    std::vector<engine::Vec2> points;
    readTouches(env, ids, xs, ys, touchIds, points);
    session().touches(phase, touchIds, points);
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    NativeEntry::onLoad(vm);
    playSoundThroughJava(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeConfigure(
    JNIEnv* env, jclass, jstring language, jstring contentDir, jstring dataDir) {
    HostSession::Folders folders;
    folders.language = toString(env, language);
    folders.contentDir = toString(env, contentDir);
    folders.dataDir = toString(env, dataDir);
    // Has no gameStarted() check because it belongs before nativeInit; once the engine exists, the
    // session ignores it.
    session().configure(folders);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeInit(JNIEnv*, jclass,
                                                                               jint width,
                                                                               jint height) {
    // Not guarded either, since this is the call that starts the game. If the size is refused, the
    // game stays unstarted and later calls are logged and dropped.
    session().rendererInit(width, height);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeRender(JNIEnv*, jclass) {
    session().renderFrame(monotonicSeconds());
}

JNIEXPORT void JNICALL
Java_com_moonpetal_princess_PrincessRenderer_nativeRenderAt(JNIEnv*, jclass, jlong frameTimeNanos) {
    session().renderFrame(double(frameTimeNanos) * 1e-9);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeTouchesBegin(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    deliverTouches(env, HostSession::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeTouchesMove(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    deliverTouches(env, HostSession::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeTouchesEnd(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    deliverTouches(env, HostSession::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeTouchesCancel(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // The session forgets the fingers just as for an end, but the game hears of a cancelled touch.
    deliverTouches(env, HostSession::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeKeyBack(JNIEnv*, jclass) {
    session().backKey();
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeOnPause(JNIEnv*, jclass) {
    // The effects hold only when the session really goes to the background.
    const bool wasPaused = session().paused();
    session().pause();
    if (!wasPaused && session().paused())
        holdEffects(true);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_PrincessRenderer_nativeOnResume(JNIEnv*,
                                                                                   jclass) {
    const bool wasPaused = session().paused();
    session().resume();
    if (wasPaused && !session().paused())
        holdEffects(false);
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_ScaleMyView(JNIEnv* env, jclass,
                                                                           jstring percent) {
    session().nativeMethod("ScaleMyView", toString(env, percent));
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_saveShareCallback(JNIEnv*, jclass) {
    session().nativeMethod("saveShareCallback", {});
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_isAdColonyAdAvailable(JNIEnv*,
                                                                                     jclass) {
    session().nativeMethod("isAdColonyAdAvailable", {});
}

JNIEXPORT void JNICALL Java_com_moonpetal_princess_ShareBridge_AdColonyVideoShown(JNIEnv*, jclass) {
    session().nativeMethod("AdColonyVideoShown", {});
}

} // extern "C"
