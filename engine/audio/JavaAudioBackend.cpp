#include "engine/audio/JavaAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaThreadEnv.h"

#include <vector>

namespace engine {
namespace {

struct MethodInfo {
    const char* name;
    const char* signature;
};

constexpr MethodInfo kMethods[JavaAudioBackend::MethodCount] = {
    {"playMusic", "(Ljava/lang/String;Z)V"},
    {"pauseMusic", "()V"},
    {"resumeMusic", "()V"},
    {"stopMusic", "()V"},
    {"setMusicVolume", "(F)V"},
    {"playEffect", "(Ljava/lang/String;Z)I"},
    {"stopEffect", "(I)V"},
    {"stopAllEffects", "()V"},
    {"pauseAllEffects", "()V"},
    {"resumeAllEffects", "()V"},
    {"setEffectsVolume", "(F)V"},
};

// The length of the UTF-8 sequence that starts with lead; 0 when no sequence starts so.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 0;
}

// The code point of the length bytes at i, or -1 when they are not well-formed UTF-8 (cut
// short, overlong, a surrogate or past U+10FFFF).
long codePointAt(const unsigned char* bytes, size_t size, size_t i, size_t length) {
    static const unsigned char kLeadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    static const long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || length > size - i)
        return -1;
    long code = bytes[i] & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) {
        if ((bytes[i + k] & 0xc0) != 0x80)
            return -1;
        code = (code << 6) | (bytes[i + k] & 0x3f);
    }
    if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return -1;
    return code;
}

} // namespace

// Sound names come from the game, its scripts and its particle files, so they are not always
// well-formed UTF-8, which NewStringUTF requires (a checking VM aborts the application on a bad
// byte). Decoded here instead: a byte that is not UTF-8 becomes U+FFFD and names no asset.
std::vector<jchar> JavaAudioBackend::utf16Of(const std::string& text) {
    std::vector<jchar> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(bytes[i]);
        const long code = codePointAt(bytes, text.size(), i, length);
        if (code < 0) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out.push_back(jchar(0xd800 + ((code - 0x10000) >> 10)));
            out.push_back(jchar(0xdc00 + ((code - 0x10000) & 0x3ff)));
        } else {
            out.push_back(jchar(code));
        }
        i += length;
    }
    return out;
}

namespace {

jvalue floatValue(float f) {
    jvalue v;
    v.f = f;
    return v;
}

jvalue intValue(jint i) {
    jvalue v;
    v.i = i;
    return v;
}

} // namespace

const char* JavaAudioBackend::methodName(Method method) {
    return kMethods[method].name;
}

const char* JavaAudioBackend::methodSignature(Method method) {
    return kMethods[method].signature;
}

JavaAudioBackend::JavaAudioBackend(JNIEnv* env, const std::string& className)
    : className_(className) {
    if (!env || env->GetJavaVM(&vm_) != JNI_OK) {
        vm_ = nullptr;
        log("sound: no Java environment to find %s in; the game plays silently",
            className_.c_str());
        return;
    }
    lookUp(env);
}

JavaAudioBackend::~JavaAudioBackend() {
    if (!player_ || !vm_)
        return;
    // Only on a thread that is still a Java thread: at the very end of a process there may be
    // none, and the reference goes with the VM.
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env)
        env->DeleteGlobalRef(player_);
}

bool JavaAudioBackend::lookUp(JNIEnv* env) {
    jclass local = env->FindClass(className_.c_str());
    if (!local) {
        env->ExceptionClear();
        log("sound: the Java class %s is missing; the game plays silently", className_.c_str());
        return false;
    }
    for (int m = 0; m < MethodCount; ++m) {
        methods_[m] = env->GetStaticMethodID(local, kMethods[m].name, kMethods[m].signature);
        if (!methods_[m]) {
            env->ExceptionClear();
            log("sound: %s has no static method %s%s; the game plays silently", className_.c_str(),
                kMethods[m].name, kMethods[m].signature);
            env->DeleteLocalRef(local);
            return false;
        }
    }
    player_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!player_)
        log("sound: no reference to %s could be kept; the game plays silently", className_.c_str());
    return player_ != nullptr;
}

bool JavaAudioBackend::threwException(JNIEnv* env, Method method) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    const unsigned bit = 1u << unsigned(method);
    if (!(exceptionsLogged_ & bit)) {
        exceptionsLogged_ |= bit;
        log("sound: %s.%s threw an exception; cleared (logged once)", className_.c_str(),
            kMethods[method].name);
    }
    return true;
}

bool JavaAudioBackend::callVoid(Method method, const jvalue* args) {
    if (!player_)
        return false;
    // The game calls on the GL thread, a Java thread on a device; any other is attached for
    // the call.
    JavaThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env)
        return false;
    env->CallStaticVoidMethodA(player_, methods_[method], args);
    return !threwException(env, method);
}

jint JavaAudioBackend::callInt(Method method, const jvalue* args) {
    if (!player_)
        return 0;
    JavaThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env)
        return 0;
    jint result = env->CallStaticIntMethodA(player_, methods_[method], args);
    return threwException(env, method) ? 0 : result;
}

// The methods that take a sound's name: the name as a Java string for the one call.
bool JavaAudioBackend::callWithName(Method method, const std::string& name, bool loop,
                                    jint* result) {
    if (!player_)
        return false;
    JavaThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env)
        return false;
    std::vector<jchar> chars = utf16Of(name);
    jstring text = env->NewString(chars.data(), jsize(chars.size()));
    if (!text) {
        threwException(env, method);
        return false;
    }
    jvalue args[2];
    args[0].l = text;
    args[1].z = loop ? JNI_TRUE : JNI_FALSE;
    bool ok;
    if (result) {
        *result = env->CallStaticIntMethodA(player_, methods_[method], args);
        ok = !threwException(env, method);
    } else {
        env->CallStaticVoidMethodA(player_, methods_[method], args);
        ok = !threwException(env, method);
    }
    env->DeleteLocalRef(text);
    return ok;
}

bool JavaAudioBackend::playMusic(const SoundFile& file, bool loop) {
    return callWithName(PlayMusic, file.name, loop, nullptr);
}

void JavaAudioBackend::pauseMusic() {
    callVoid(PauseMusic);
}

void JavaAudioBackend::resumeMusic() {
    callVoid(ResumeMusic);
}

void JavaAudioBackend::stopMusic() {
    callVoid(StopMusic);
}

void JavaAudioBackend::setMusicVolume(float volume) {
    jvalue arg = floatValue(volume);
    callVoid(SetMusicVolume, &arg);
}

bool JavaAudioBackend::playEffect(unsigned id, const SoundFile& file, bool loop) {
    jint javaId = 0;
    if (!callWithName(PlayEffect, file.name, loop, &javaId) || javaId == 0)
        return false;
    if (loop) {
        looping_[id] = javaId;
        return true;
    }
    oneShots_.emplace_back(id, javaId);
    if (oneShots_.size() > kRememberedOneShots)
        oneShots_.pop_front();
    return true;
}

// The Java id of the engine's effect id, forgotten from now on; 0 when it is not known.
jint JavaAudioBackend::forgetEffect(unsigned id) {
    auto loop = looping_.find(id);
    if (loop != looping_.end()) {
        jint javaId = loop->second;
        looping_.erase(loop);
        return javaId;
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end(); ++it)
        if (it->first == id) {
            jint javaId = it->second;
            oneShots_.erase(it);
            return javaId;
        }
    return 0;
}

// An effect that never played (or ended long ago) has nothing to stop.
void JavaAudioBackend::stopEffect(unsigned id) {
    jint javaId = forgetEffect(id);
    if (javaId == 0)
        return;
    jvalue arg = intValue(javaId);
    callVoid(StopEffect, &arg);
}

void JavaAudioBackend::stopAllEffects() {
    looping_.clear();
    oneShots_.clear();
    callVoid(StopAllEffects);
}

void JavaAudioBackend::setEffectsVolume(float volume) {
    jvalue arg = floatValue(volume);
    callVoid(SetEffectsVolume, &arg);
}

void JavaAudioBackend::pauseAllEffects() {
    callVoid(PauseAllEffects);
}

void JavaAudioBackend::resumeAllEffects() {
    callVoid(ResumeAllEffects);
}

} // namespace engine
