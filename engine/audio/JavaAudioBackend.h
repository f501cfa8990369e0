#pragma once

#include "engine/audio/AudioBackend.h"

#include <jni.h>

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Plays the sounds through static methods of a Java class of the host, the way an application
// plays them (a media player for the music, a sound pool for the effects): playMusic(String,
// boolean), pauseMusic(), resumeMusic(), stopMusic(), setMusicVolume(float), playEffect(String,
// boolean) returning the Java side's id of the effect (0: it did not play), stopEffect(int),
// stopAllEffects(), pauseAllEffects(), resumeAllEffects(), setEffectsVolume(float). Sounds go by
// the name the game gives them; the Java side finds them in its own assets.
//
// The class and its methods are looked up once, when the backend is made: a missing class or
// method is one log line and a silent game. A Java exception in a call is cleared (and logged
// the first time for each method), never left pending.
class JavaAudioBackend : public AudioBackend {
public:
    // A one-shot effect's Java id is kept for the latest this many; a sound pool plays only a
    // handful of streams at once, so an older one has long ended or been taken over. Looping
    // effects keep theirs until they are stopped.
    static constexpr size_t kRememberedOneShots = 64;

    // env must belong to a thread whose class loader sees the host's classes: a Java thread
    // inside a native method or the library's load hook.
    JavaAudioBackend(JNIEnv* env, const std::string& className);
    ~JavaAudioBackend() override;
    JavaAudioBackend(const JavaAudioBackend&) = delete;
    JavaAudioBackend& operator=(const JavaAudioBackend&) = delete;

    // False when the class or one of its methods is missing: every call then does nothing.
    bool available() const { return player_ != nullptr; }
    // Effects whose Java id is still known (the looping ones and the latest one-shots).
    size_t effectsRemembered() const { return looping_.size() + oneShots_.size(); }

    bool playMusic(const SoundFile& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(unsigned id, const SoundFile& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    enum Method {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        MethodCount
    };
    // The Java method's name and JNI signature.
    static const char* methodName(Method method);
    static const char* methodSignature(Method method);
    // A sound's name as the Java string's UTF-16: what is not UTF-8 in it becomes U+FFFD.
    static std::vector<jchar> utf16Of(const std::string& text);

private:
    bool lookUp(JNIEnv* env);
    // Calls a void method / an int method with these arguments; false (0) when it could not.
    bool callVoid(Method method, const jvalue* args = nullptr);
    jint callInt(Method method, const jvalue* args);
    bool callWithName(Method method, const std::string& name, bool loop, jint* result);
    bool threwException(JNIEnv* env, Method method);
    jint forgetEffect(unsigned id);

    std::string className_;
    JavaVM* vm_ = nullptr;
    jclass player_ = nullptr; // a global reference while available
    jmethodID methods_[MethodCount] = {};
    unsigned exceptionsLogged_ = 0; // one bit a method
    std::map<unsigned, jint> looping_;
    std::deque<std::pair<unsigned, jint>> oneShots_;
};

} // namespace engine
