/*
 * Checks the sound backend that plays through static methods of a Java class, using a fake JNI
 * function table instead of a real VM. The backend looks up its class and methods when it is
 * built, then turns each operation into a static call, which the fake records as text for the
 * tests to compare. The fake also tracks live references and pending exceptions, so leaks and
 * calls made at a forbidden moment show up. Further tests cover missing classes and methods, the
 * bookkeeping of effect ids, foreign threads and the conversion of names to UTF-16.
 */
#include "engine/audio/JavaAudioBackend.h"

#include "FakeJavaVm.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using engine::JavaAudioBackend;
using engine::SoundFile;
using services_test::ScratchDir;

namespace {

// Written with slashes, the form that JNI's FindClass takes.
constexpr const char* kPlayer = "org/example/SoundPlayer";

// A stand-in for the Java VM holding one sound class: it answers the look-ups, records every
// call with its arguments as text, hands out effect ids and can throw or refuse on demand.
class FakeSoundJava : public fake_java::FakeJavaVm {
public:
    struct Call {
        std::string method;
        std::string args;
        bool operator==(const Call& o) const { return method == o.method && args == o.args; }
    };

    // Puts the fake's static functions into the JNI table, then fills the method list from the
    // backend's own names and signatures, so the two cannot drift apart.
    FakeSoundJava() {
        JNINativeInterface_& f = functions();
        f.FindClass = &FakeSoundJava::findClass;
        f.GetStaticMethodID = &FakeSoundJava::getStaticMethodID;
        f.NewGlobalRef = &FakeSoundJava::newGlobalRef;
        f.DeleteGlobalRef = &FakeSoundJava::deleteRef;
        f.DeleteLocalRef = &FakeSoundJava::deleteRef;
        f.NewString = &FakeSoundJava::newString;
        f.CallStaticVoidMethodA = &FakeSoundJava::callStaticVoidMethodA;
        f.CallStaticIntMethodA = &FakeSoundJava::callStaticIntMethodA;
        for (int m = 0; m < JavaAudioBackend::MethodCount; ++m)
            methods_.push_back({JavaAudioBackend::methodName(JavaAudioBackend::Method(m)),
                                JavaAudioBackend::methodSignature(JavaAudioBackend::Method(m))});
    }

    // Renames the entry instead of erasing it: the look-up by name fails, while the other entries
    // keep their places in the vector.
    void removeMethod(const std::string& name) {
        for (auto& m : methods_)
            if (m.name == name)
                m.name = "(gone)";
    }
    // Each later call of this method is still recorded, but leaves an exception pending, until
    // stopThrowing().
    void throwFrom(const std::string& name) { throwing_.insert(name); }
    void stopThrowing() { throwing_.clear(); }

    std::string className = kPlayer;
    jint nextId = 500; // what playEffect returns, then counts up; 0 keeps returning 0
    std::vector<Call> calls;
    // Counts the global references ever made and does not go down; liveRefs tells which references
    // are still held.
    int globalRefs = 0;

private:
    struct MethodEntry {
        std::string name, signature;
    };

    static jclass JNICALL findClass(JNIEnv* env, const char* name) {
        FakeSoundJava& f = calling<FakeSoundJava>(env);
        // A match hands out a tracked reference that the backend must delete. Any other name fails
        // as in JNI, with a null result and an exception pending.
        if (f.className == name)
            return static_cast<jclass>(f.newRef(name));
        f.exceptionPending = true; // NoClassDefFoundError
        return nullptr;
    }
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass, const char* name,
                                               const char* sig) {
        FakeSoundJava& f = calling<FakeSoundJava>(env);
        // Name and signature must both match, as in JNI. The address of the entry then serves as
        // the method id, and record() turns it back into the entry.
        for (MethodEntry& m : f.methods_)
            if (m.name == name && m.signature == sig)
                return reinterpret_cast<jmethodID>(&m);
        f.exceptionPending = true; // NoSuchMethodError
        return nullptr;
    }
    static jobject JNICALL newGlobalRef(JNIEnv* env, jobject ref) {
        FakeSoundJava& f = of<FakeSoundJava>(env);
        ++f.globalRefs;
        // Makes a separate reference with the same text, so the local and the global one must each
        // be deleted.
        return f.newRef(f.textOf(ref));
    }
    static void JNICALL deleteRef(JNIEnv* env, jobject ref) {
        FakeSoundJava& f = of<FakeSoundJava>(env);
        // Shared by local and global references. Erasing nothing means that the reference was
        // already deleted or never handed out, which fails the running test.
        if (f.liveRefs.erase(ref) == 0)
            ADD_FAILURE() << "a reference deleted twice or never made";
    }
    static jstring JNICALL newString(JNIEnv* env, const jchar* chars, jsize n) {
        FakeSoundJava& f = calling<FakeSoundJava>(env);
        std::string text;
        for (jsize i = 0; i < n; ++i) {
            char hex[8];
            if (chars[i] < 0x80)
                text += char(chars[i]);
            else {
                std::snprintf(hex, sizeof hex, "\\u%04x", unsigned(chars[i]));
                text += hex;
            }
        }
        return static_cast<jstring>(f.newRef(text));
    }
    // Walks the signature from just after the opening bracket to the closing one, with i counting
    // the arguments. For (Ljava/lang/String;Z)V it reads args[0] as an object and args[1] as a
    // boolean, giving text such as "shower.mp3, true".
    std::string argsText(const MethodEntry& m, const jvalue* args) {
        const std::string& s = m.signature;
        std::string out;
        int i = 0;
        for (size_t k = 1; s[k] != ')'; ++k, ++i) {
            if (!out.empty())
                out += ", ";
            switch (s[k]) {
            case 'L':
                out += textOf(args[i].l);
                // Jumps to the end of the class name. Without this, each letter of the name would
                // be taken for another parameter and i would run past the arguments.
                k = s.find(';', k);
                break;
            case 'Z':
                out += args[i].z ? "true" : "false";
                break;
            case 'F': {
                char f[32];
                // Six significant digits hide the float's rounding, so 0.2f comes out as "0.2".
                std::snprintf(f, sizeof f, "%g", double(args[i].f));
                out += f;
                break;
            }
            case 'I':
                out += std::to_string(args[i].i);
                break;
            }
        }
        return out;
    }
    void record(jmethodID id, const jvalue* args) {
        // Adds one when a call arrives with an exception still pending, which JNI forbids. It has
        // to come before the throw below, or a call would count its own exception.
        callsWithExceptionPending += exceptionPending;
        const MethodEntry& m = *reinterpret_cast<MethodEntry*>(id);
        calls.push_back({m.name, argsText(m, args)});
        if (throwing_.count(m.name))
            exceptionPending = true;
    }
    static void JNICALL callStaticVoidMethodA(JNIEnv* env, jclass, jmethodID id,
                                              const jvalue* args) {
        of<FakeSoundJava>(env).record(id, args);
    }
    static jint JNICALL callStaticIntMethodA(JNIEnv* env, jclass, jmethodID id,
                                             const jvalue* args) {
        FakeSoundJava& f = of<FakeSoundJava>(env);
        f.record(id, args);
        // A throwing call returns a number that looks like a valid id, so the backend must check
        // for the exception before using it. nextId is not used up.
        if (f.exceptionPending)
            return 12345; // whatever a throwing call leaves behind
        // Ids run 500, 501 and so on. Zero stays zero, standing for an effect that could not be
        // played.
        return f.nextId == 0 ? 0 : f.nextId++;
    }

    // Method ids point into this vector, so it must not grow or lose entries after a backend has
    // looked them up.
    std::vector<MethodEntry> methods_;
    std::set<std::string> throwing_;
};

class JavaAudioBackendTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    // Declared after scratch because it is built from it; members are made in this order and
    // destroyed in reverse.
    services_test::EngineForLogs logs{scratch};
    // Outlives the backends, which are local to each test and give back their class reference as
    // they go.
    FakeSoundJava java;

    static SoundFile sound(const std::string& name) { return SoundFile{name, ""}; }
    // Copies the calls recorded from index n on, so a test can look at just what its last steps
    // did.
    std::vector<FakeSoundJava::Call> callsSince(size_t n) {
        return {java.calls.begin() + long(n), java.calls.end()};
    }
};

using Calls = std::vector<FakeSoundJava::Call>;

TEST_F(JavaAudioBackendTest, EveryOperationReachesJavaByTheGamesNames) {
    JavaAudioBackend backend(java.env(), kPlayer);
    ASSERT_TRUE(backend.available());
    EXPECT_TRUE(
        backend.playMusic(SoundFile{"LEVEL SCREEN.mp3", "/content/LEVEL SCREEN.mp3"}, true));
    backend.setMusicVolume(0.2f);
    backend.pauseMusic();
    backend.resumeMusic();
    EXPECT_TRUE(backend.playEffect(1, sound("Play Button.mp3"), false));
    EXPECT_TRUE(backend.playEffect(2, sound("shower.mp3"), true));
    backend.pauseAllEffects();
    backend.resumeAllEffects();
    // Effect 2 was the second one played and got Java id 501, and that is the number passed on,
    // not the game's own.
    backend.stopEffect(2);
    backend.setEffectsVolume(0.5f);
    backend.stopAllEffects();
    backend.stopMusic();
    EXPECT_EQ(java.calls, (Calls{
                              {"playMusic", "LEVEL SCREEN.mp3, true"},
                              {"setMusicVolume", "0.2"},
                              {"pauseMusic", ""},
                              {"resumeMusic", ""},
                              {"playEffect", "Play Button.mp3, false"},
                              {"playEffect", "shower.mp3, true"},
                              {"pauseAllEffects", ""},
                              {"resumeAllEffects", ""},
                              {"stopEffect", "501"},
                              {"setEffectsVolume", "0.5"},
                              {"stopAllEffects", ""},
                              {"stopMusic", ""},
                          }));
    // The class is kept once; the names went back at once.
    EXPECT_EQ(java.globalRefs, 1);
    // What remains is the global reference to the class; the local one and the name strings have
    // been deleted.
    EXPECT_EQ(java.liveRefs.size(), 1u);
    EXPECT_EQ(java.attaches, 0);
    EXPECT_EQ(logs.logLines().size(), 0u);
}

TEST_F(JavaAudioBackendTest, TheReferenceToTheClassGoesWithTheBackend) {
    {
        // The inner scope destroys the backend before the references are checked.
        JavaAudioBackend backend(java.env(), kPlayer);
        ASSERT_TRUE(backend.available());
    }
    EXPECT_TRUE(java.liveRefs.empty());
}

TEST_F(JavaAudioBackendTest, AMissingClassIsOneLogLineAndSilence) {
    java.className = "org/example/Other";
    JavaAudioBackend backend(java.env(), kPlayer);
    EXPECT_FALSE(backend.available());
    EXPECT_FALSE(backend.playMusic(sound("a.mp3"), true));
    EXPECT_FALSE(backend.playEffect(1, sound("b.mp3"), false));
    backend.pauseMusic();
    backend.stopEffect(1);
    backend.stopAllEffects();
    backend.pauseAllEffects();
    EXPECT_TRUE(java.calls.empty());
    // The failed class look-up left an exception behind; the backend has cleared it and made no
    // Java call while it was pending.
    EXPECT_FALSE(java.exceptionPending);
    EXPECT_EQ(java.callsWithExceptionPending, 0);
    EXPECT_EQ(logs.logLines(), (std::vector<std::string>{
                                   "sound: the Java class org/example/SoundPlayer is missing; the "
                                   "game plays silently"}));
}

class MissingSoundMethod : public JavaAudioBackendTest,
                           public ::testing::WithParamInterface<int> {};

TEST_P(MissingSoundMethod, IsOneLogLineAndSilenceNeverACrash) {
    const auto method = JavaAudioBackend::Method(GetParam());
    java.removeMethod(JavaAudioBackend::methodName(method));
    JavaAudioBackend backend(java.env(), kPlayer);
    EXPECT_FALSE(backend.available());
    // Three rounds of calls would repeat the message if it were logged per call; the single line
    // expected below shows that it is logged only once.
    for (int i = 0; i < 3; ++i) {
        backend.playMusic(sound("a.mp3"), true);
        backend.playEffect(unsigned(i + 1), sound("b.mp3"), true);
        backend.stopEffect(unsigned(i + 1));
        backend.setEffectsVolume(1);
    }
    EXPECT_TRUE(java.calls.empty());
    EXPECT_EQ(java.callsWithExceptionPending, 0);
    EXPECT_FALSE(java.exceptionPending);
    ASSERT_EQ(logs.logLines().size(), 1u);
    // The message must give the name directly followed by the signature, which identifies the
    // exact method to add on the Java side.
    EXPECT_NE(logs.logLines()[0].find(std::string("no static method ") +
                                      JavaAudioBackend::methodName(method) +
                                      JavaAudioBackend::methodSignature(method)),
              std::string::npos)
        << logs.logLines()[0];
    EXPECT_TRUE(java.liveRefs.empty()); // the class it found is not held
}

// Range leaves out its end, so this runs for each method from 0 to MethodCount - 1, and a method
// added to the backend is covered without a change here.
INSTANTIATE_TEST_SUITE_P(EachMethod, MissingSoundMethod,
                         ::testing::Range(0, int(JavaAudioBackend::MethodCount)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the Java method names must keep to them.
                             return std::string(JavaAudioBackend::methodName(
                                 JavaAudioBackend::Method(info.param)));
                         });

TEST_F(JavaAudioBackendTest, AnEffectJavaCouldNotPlayHasNothingToStop) {
    // A zero from Java means that the effect did not play: playEffect reports false and stores no
    // id, so the later stop makes no Java call.
    java.nextId = 0;
    JavaAudioBackend backend(java.env(), kPlayer);
    EXPECT_FALSE(backend.playEffect(7, sound("shower.mp3"), true));
    EXPECT_EQ(backend.effectsRemembered(), 0u);
    size_t before = java.calls.size();
    backend.stopEffect(7);
    EXPECT_TRUE(callsSince(before).empty());
}

// A sound pool plays a handful of streams at once: the ids of long-gone one-shots are not kept
// for ever, but a looping effect is stopped by its own id however many played since.
TEST_F(JavaAudioBackendTest, OneShotIdsAreBoundedAndALoopKeepsItsId) {
    JavaAudioBackend backend(java.env(), kPlayer);
    ASSERT_TRUE(backend.playEffect(1, sound("shower.mp3"), true)); // Java id 500
    // Java ids keep step with the game's: effect n gets 499 + n, so effect 1001 gets 1500.
    for (unsigned id = 2; id <= 1001; ++id)
        ASSERT_TRUE(backend.playEffect(id, sound("Play Button.mp3"), false));
    // The thousand one-shots are cut down to the limit, and the loop is kept on top of it.
    EXPECT_EQ(backend.effectsRemembered(), JavaAudioBackend::kRememberedOneShots + 1);

    size_t before = java.calls.size();
    backend.stopEffect(2);    // long gone
    backend.stopEffect(1001); // the latest: Java id 500 + 1000
    backend.stopEffect(1);    // the loop
    backend.stopEffect(1);    // already stopped
    // Only two of the four stops reach Java: effect 2 has been dropped from memory, and the second
    // stop of the loop finds its id already forgotten.
    EXPECT_EQ(callsSince(before), (Calls{{"stopEffect", "1500"}, {"stopEffect", "500"}}));
    // From the limit plus one, stopping effect 1001 and the loop takes away two entries.
    EXPECT_EQ(backend.effectsRemembered(), JavaAudioBackend::kRememberedOneShots - 1);
}

TEST_F(JavaAudioBackendTest, StoppingEveryEffectForgetsTheirIds) {
    JavaAudioBackend backend(java.env(), kPlayer);
    backend.playEffect(1, sound("shower.mp3"), true);
    backend.playEffect(2, sound("Partical.mp3"), false);
    // One Java call stops everything, and the remembered ids go with it, both the loop's and the
    // one-shot's, so the single stops that follow stay silent.
    backend.stopAllEffects();
    EXPECT_EQ(backend.effectsRemembered(), 0u);
    size_t before = java.calls.size();
    backend.stopEffect(1);
    backend.stopEffect(2);
    EXPECT_TRUE(callsSince(before).empty());
}

TEST_F(JavaAudioBackendTest, AJavaExceptionIsClearedLoggedOnceAndTheNextCallWorks) {
    JavaAudioBackend backend(java.env(), kPlayer);
    java.throwFrom("playEffect");
    java.throwFrom("playMusic");
    EXPECT_FALSE(backend.playEffect(1, sound("a.mp3"), false));
    EXPECT_FALSE(backend.playEffect(2, sound("a.mp3"), false));
    EXPECT_FALSE(backend.playMusic(sound("m.mp3"), true));
    EXPECT_FALSE(java.exceptionPending);
    // Each of the three throwing calls has its exception cleared, but logging is once per method:
    // playEffect threw twice and has one line.
    EXPECT_EQ(java.exceptionsCleared, 3);
    EXPECT_EQ(java.callsWithExceptionPending, 0);
    EXPECT_EQ(logs.countLines("org/example/SoundPlayer.playEffect threw an exception"), 1);
    EXPECT_EQ(logs.countLines("org/example/SoundPlayer.playMusic threw an exception"), 1);
    // What a throwing playEffect left behind is no id to stop later.
    EXPECT_EQ(backend.effectsRemembered(), 0u);
    java.stopThrowing();
    EXPECT_TRUE(backend.playEffect(3, sound("a.mp3"), false));
    EXPECT_EQ(java.liveRefs.size(), 1u); // only the class: every name went back
}

TEST_F(JavaAudioBackendTest, AThreadThatIsNoJavaThreadIsAttachedForTheCallOnly) {
    JavaAudioBackend backend(java.env(), kPlayer);
    // Changed only after the backend was built, so the look-ups ran on an attached thread and the
    // counts below belong to the two calls alone.
    java.threadAttached = false;
    backend.pauseMusic();
    backend.playEffect(1, sound("a.mp3"), false);
    // Each call attaches and detaches for itself; nothing stays attached from one to the next.
    EXPECT_EQ(java.attaches, 2);
    EXPECT_EQ(java.detaches, 2);
    EXPECT_EQ(java.calls.size(), 2u);
}

TEST_F(JavaAudioBackendTest, NamesThatAreNotUtf8ReachJavaAsReplacementCharacters) {
    JavaAudioBackend backend(java.env(), kPlayer);
    // The first two escaped bytes are valid UTF-8 for U+00E9. The byte 0xff can never occur in
    // UTF-8, so it becomes U+FFFD, and the text after it survives.
    backend.playMusic(sound("caf\xc3\xa9 \xff.mp3"), false);
    EXPECT_EQ(java.calls.back(),
              (FakeSoundJava::Call{"playMusic", "caf\\u00e9 \\ufffd.mp3, false"}));
}

// One conversion: the name becomes the test's suffix, and utf16 holds the exact units expected for
// text.
struct Utf16Case {
    const char* name;
    std::string text;
    std::vector<jchar> utf16;
};

class SoundNameUtf16 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(SoundNameUtf16, DecodesUtf8AndReplacesWhatIsNot) {
    EXPECT_EQ(JavaAudioBackend::utf16Of(GetParam().text), GetParam().utf16);
}

// Bad input gives one U+FFFD per byte, not per sequence: the cut-short pair e2 82 gives two and
// the encoded surrogate three. The four-byte case is U+1F380; less 0x10000 that is 0xf380, whose
// upper bits make d83c and lower ten df80. The zero-byte case passes its length of 3, since a
// plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Names, SoundNameUtf16,
    ::testing::Values(
        Utf16Case{"Ascii", "shower.mp3", {'s', 'h', 'o', 'w', 'e', 'r', '.', 'm', 'p', '3'}},
        Utf16Case{"Empty", "", {}}, Utf16Case{"TwoBytes", "\xc3\xa9", {0xe9}},
        Utf16Case{"ThreeBytes", "\xe2\x82\xac", {0x20ac}},
        Utf16Case{"FourBytesIsASurrogatePair", "\xf0\x9f\x8e\x80", {0xd83c, 0xdf80}},
        Utf16Case{"ALoneContinuationByte",
                  "a\x80"
                  "b",
                  {'a', 0xfffd, 'b'}},
        Utf16Case{"CutShort", "a\xe2\x82", {'a', 0xfffd, 0xfffd}},
        Utf16Case{"Overlong", "\xc0\xaf", {0xfffd, 0xfffd}},
        Utf16Case{"AnEncodedSurrogate", "\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}},
        Utf16Case{"PastTheLastCodePoint", "\xf4\x90\x80\x80", {0xfffd, 0xfffd, 0xfffd, 0xfffd}},
        Utf16Case{"ANulByte", std::string("a\0b", 3), {'a', 0, 'b'}}),
    [](const ::testing::TestParamInfo<Utf16Case>& info) { return std::string(info.param.name); });

} // namespace
