// Content read through the Java side: a static byte[] read(String) gives each file, null when
// there is none. A stand-in VM serves a few files, records every name asked for, and checks that
// no exception is left pending and no reference is left behind.

#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ContentLimit.h"
#include "engine/base/Files.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaContentSource.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "services_test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>

using engine::ContentLimit;
using engine::Files;
using engine::JavaBridge;
using services_test::ScratchDir;

namespace {

// Tests reading packaged content over JNI without a real Java runtime. The fixture hands a fake VM
// to JavaBridge and builds Files on the content named by kAssets, so a read goes through the
// fake's function tables and back to the FakeJava that owns them. That object answers from its
// files map and records names, attaches, references and exceptions, which the tests then compare
// with the returned content and the log. The VM has to be stored before content is read and stay
// stored until Files is gone, because Files holds a global reference until then.
constexpr const char* kAssets = "com/example/Assets";

// Plays both the VM and the Java class behind it. A reference is an opaque handle made by newRef,
// with its text or bytes kept in texts_. The object must stay where it was built, since the tables
// and owner pointers set in the constructor point into it.
class FakeJava {
public:
    FakeJava() {
        // Only the entries set here can be called; the rest of the table is null. Code under test
        // that starts using another JNI function, such as the variadic CallStaticObjectMethod in
        // place of the A form, needs an entry here first.
        env_.FindClass = &FakeJava::findClass;
        env_.GetStaticMethodID = &FakeJava::getStaticMethodID;
        env_.NewStringUTF = &FakeJava::newStringUTF;
        env_.DeleteLocalRef = &FakeJava::deleteLocalRef;
        env_.NewGlobalRef = &FakeJava::newGlobalRef;
        env_.DeleteGlobalRef = &FakeJava::deleteGlobalRef;
        env_.CallStaticObjectMethodA = &FakeJava::callStaticObjectMethodA;
        env_.GetArrayLength = &FakeJava::getArrayLength;
        env_.GetByteArrayRegion = &FakeJava::getByteArrayRegion;
        env_.ExceptionCheck = &FakeJava::exceptionCheck;
        env_.ExceptionClear = &FakeJava::exceptionClear;
        vm_.GetEnv = &FakeJava::getEnv;
        vm_.AttachCurrentThread = &FakeJava::attachCurrentThread;
        vm_.DetachCurrentThread = &FakeJava::detachCurrentThread;
        envHolder_.env.functions = &env_;
        envHolder_.owner = this;
        vmHolder_.vm.functions = &vm_;
        vmHolder_.owner = this;
    }
    JavaVM* vm() { return &vmHolder_.vm; }

    std::string className = kAssets;
    std::string methodSignature = "(Ljava/lang/String;)[B";
    std::map<std::string, std::string> files; // what read() returns; absent: null
    std::set<std::string> throwingNames;      // read() throws for these
    std::vector<std::string> reads;           // every name read() was called with
    // attachCurrentThread leaves this false, so GetEnv goes on answering "detached" even after an
    // attach. A reader has to keep the env that the attach gave it rather than ask again.
    bool threadAttached = true;
    // refsLiveAtDetach sums the local references still held at each detach, so one early detach
    // shows even if the references are deleted later.
    int attaches = 0, detaches = 0, refsLiveAtDetach = 0;
    bool exceptionPending = false;
    int exceptionsCleared = 0;
    // Stays true once set, so clearing the exception afterwards doesn't hide the forbidden call
    // from expectCleanJni.
    bool callWhilePending = false; // a JNI call made with an exception pending
    uint64_t bytesCopied = 0;
    // A global reference reuses the handle of the local one, so a handle can be in both sets, and
    // deleting it from one leaves it in the other.
    std::set<jobject> localRefs, globalRefs;

private:
    // env must stay the first member: of() casts the JNIEnv pointer it is given straight to Env to
    // find the owner, which works only while both share one address. Vm follows the same rule.
    struct Env {
        JNIEnv env;
        FakeJava* owner;
    };
    struct Vm {
        JavaVM vm;
        FakeJava* owner;
    };
    static FakeJava& of(JNIEnv* env) {
        FakeJava& f = *reinterpret_cast<Env*>(env)->owner;
        return f;
    }
    static FakeJava& of(JavaVM* vm) { return *reinterpret_cast<Vm*>(vm)->owner; }
    // Every call but the exception ones must find no exception pending.
    static FakeJava& calling(JNIEnv* env) {
        FakeJava& f = of(env);
        f.callWhilePending |= f.exceptionPending;
        return f;
    }
    // The address of a fresh char serves as the handle; the char itself is never read. A deque
    // keeps earlier elements in place as it grows, where a vector could move them and break
    // handles already given out. Nothing is removed from handles_ or texts_, so a handle isn't
    // reused and its text outlives deleteLocalRef, as a global reference needs.
    jobject newRef(std::string text) {
        handles_.emplace_back();
        auto handle = reinterpret_cast<jobject>(&handles_.back());
        texts_[handle] = std::move(text);
        localRefs.insert(handle);
        return handle;
    }

    static jint JNICALL getEnv(JavaVM* vm, void** env, jint) {
        FakeJava& f = of(vm);
        if (!f.threadAttached)
            return JNI_EDETACHED;
        *env = &f.envHolder_.env;
        return JNI_OK;
    }
    static jint JNICALL attachCurrentThread(JavaVM* vm, void** env, void*) {
        FakeJava& f = of(vm);
        ++f.attaches;
        *env = &f.envHolder_.env;
        return JNI_OK;
    }
    static jint JNICALL detachCurrentThread(JavaVM* vm) {
        FakeJava& f = of(vm);
        ++f.detaches;
        f.refsLiveAtDetach += int(f.localRefs.size());
        return JNI_OK;
    }
    static jclass JNICALL findClass(JNIEnv* env, const char* name) {
        FakeJava& f = calling(env);
        if (f.className == name)
            return static_cast<jclass>(f.newRef(name));
        // As in real JNI, failure is a null result together with a pending exception, and the
        // caller has to clear it before its next lookup.
        f.exceptionPending = true; // NoClassDefFoundError
        return nullptr;
    }
    static jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass, const char* name,
                                               const char* sig) {
        FakeJava& f = calling(env);
        // Name and signature must both match exactly. The ID returned is just a non-null value;
        // callStaticObjectMethodA ignores it, having only one method to run.
        if (std::string(name) == "read" && f.methodSignature == sig)
            return reinterpret_cast<jmethodID>(&f);
        f.exceptionPending = true; // NoSuchMethodError
        return nullptr;
    }
    static jstring JNICALL newStringUTF(JNIEnv* env, const char* utf) {
        return static_cast<jstring>(calling(env).newRef(utf));
    }
    // Uses of() rather than calling(), because JNI allows references to be deleted while an
    // exception is pending.
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) { of(env).localRefs.erase(ref); }
    static jobject JNICALL newGlobalRef(JNIEnv* env, jobject ref) {
        FakeJava& f = calling(env);
        f.globalRefs.insert(ref);
        return ref;
    }
    static void JNICALL deleteGlobalRef(JNIEnv* env, jobject ref) { of(env).globalRefs.erase(ref); }
    static jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass, jmethodID,
                                                   const jvalue* args) {
        FakeJava& f = calling(env);
        const std::string name = f.texts_.at(args[0].l);
        // Recorded before the outcome is known, so names that throw or are missing count as asked
        // for too.
        f.reads.push_back(name);
        if (f.throwingNames.count(name)) {
            f.exceptionPending = true;
            return nullptr;
        }
        auto found = f.files.find(name);
        // Null with no exception pending means "no such file", which the caller can tell apart
        // from the throwing case above.
        if (found == f.files.end())
            return nullptr;
        jobject array = f.newRef(found->second);
        return array;
    }
    static jsize JNICALL getArrayLength(JNIEnv* env, jarray array) {
        return jsize(calling(env).texts_.at(array).size());
    }
    static void JNICALL getByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize len,
                                           jbyte* into) {
        FakeJava& f = calling(env);
        const std::string& bytes = f.texts_.at(array);
        // Negative values are ruled out first, and the sum is done in size_t so that it can't
        // overflow jsize. For 10 bytes, start 8 with len 3 gives 11 and throws, while start 10
        // with len 0 passes.
        if (start < 0 || len < 0 || size_t(start) + size_t(len) > bytes.size()) {
            f.exceptionPending = true; // ArrayIndexOutOfBoundsException
            return;
        }
        std::memcpy(into, bytes.data() + start, size_t(len));
        // Counts only bytes really copied, so a test can show that a file was turned away on its
        // length alone.
        f.bytesCopied += uint64_t(len);
    }
    static jboolean JNICALL exceptionCheck(JNIEnv* env) { return of(env).exceptionPending; }
    static void JNICALL exceptionClear(JNIEnv* env) {
        FakeJava& f = of(env);
        // Adds 1 only if an exception was pending, so clearing as a precaution doesn't raise the
        // count.
        f.exceptionsCleared += f.exceptionPending;
        f.exceptionPending = false;
    }

    // The braces zero the table, so an entry the constructor doesn't set is a null pointer rather
    // than a stray one.
    JNINativeInterface_ env_{};
    JNIInvokeInterface_ vm_{};
    Env envHolder_{};
    Vm vmHolder_{};
    std::deque<char> handles_;
    std::map<jobject, std::string> texts_;
};

// Keeps the VM stored for one scope. Storing null at the end stops later tests from reaching a
// FakeJava that no longer exists.
struct StoredVm {
    explicit StoredVm(JavaVM* vm) { JavaBridge::storeJavaVM(vm); }
    ~StoredVm() { JavaBridge::storeJavaVM(nullptr); }
};

// A backend that keeps what it was told to play.
class RecordingBackend : public engine::AudioBackend {
public:
    // The audio engine takes ownership of the backend, so the record lives in a vector of the
    // test's own, which must outlive the backend.
    explicit RecordingBackend(std::vector<engine::SoundFile>& played) : played_(played) {}
    bool playMusic(const engine::SoundFile& file, bool) override {
        played_.push_back(file);
        return true;
    }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    bool playEffect(unsigned, const engine::SoundFile& file, bool) override {
        // Effects go into the same list as music, so the list shows the order of both.
        played_.push_back(file);
        return true;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    std::vector<engine::SoundFile>& played_;
};

// Makes a real, decodable PNG of one opaque colour. SDL_image writes it to a scratch file, and the
// bytes are read back before the folder object goes out of scope.
std::string pngOf(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ScratchDir dir;
    IMG_SavePNG(s, dir.file("p.png").c_str());
    SDL_FreeSurface(s);
    return dir.read("p.png");
}

class JavaContentTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    services_test::EngineForLogs logs{scratch};
    // Declaration order matters here: members are destroyed in reverse, so files releases its
    // global reference while the VM is still stored, and stored lets go of the VM before java is
    // destroyed.
    FakeJava java;
    StoredVm stored{java.vm()};
    std::unique_ptr<Files> files =
        std::make_unique<Files>(Files::javaContent(kAssets), scratch.file("data"));

    int lines(const std::string& fragment) { return logs.countLines(fragment); }
    // Global references are left out, since the reader's class is rightly held for as long as
    // files lives.
    void expectCleanJni() {
        EXPECT_FALSE(java.exceptionPending) << "an exception was left pending";
        EXPECT_FALSE(java.callWhilePending) << "a JNI call was made with an exception pending";
        EXPECT_TRUE(java.localRefs.empty()) << java.localRefs.size() << " local references left";
    }
};

TEST_F(JavaContentTest, ReadsEveryKindThroughTheJavaReader) {
    // Eight signature bytes plus "rest" make the 12. It is no complete picture, which is enough
    // because readContent is expected to hand bytes back undecoded.
    java.files["girl.png"] = std::string("\x89PNG\r\n\x1a\nrest", 12);
    java.files["myscene1.plist"] = "<plist/>";
    java.files["moonpetal.mp3"] = std::string(5000, '\x55');

    auto picture = files->readContent("girl.png", engine::PictureFileLimit::limit());
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(picture.bytes.begin(), picture.bytes.end()), java.files["girl.png"]);
    EXPECT_EQ(picture.path, "") << "packaged content is no file on disk";
    auto particles = files->readContent("myscene1.plist", ContentLimit::particleFile());
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles.bytes.size(), 8u);
    auto sound = files->findContent("moonpetal.mp3", ContentLimit::sound());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound.path, "");
    EXPECT_FALSE(files->readContent("nothing.png", engine::PictureFileLimit::limit()));
    // A missing file is empty but not refused; refusal is kept for files that exist and break
    // their limit.
    EXPECT_FALSE(files->readContent("nothing.png", engine::PictureFileLimit::limit()).refused());

    // "nothing.png" appears twice: Files asks Java again on each call and doesn't remember a miss.
    EXPECT_EQ(java.reads, (std::vector<std::string>{"girl.png", "myscene1.plist", "moonpetal.mp3",
                                                    "nothing.png", "nothing.png"}));
    EXPECT_EQ(files->contentDir(), "");
    EXPECT_EQ(lines("content:"), 0);
    expectCleanJni();
    EXPECT_EQ(java.globalRefs.size(), 1u) << "the reader's class is kept";
    // Destroys Files early, while the fake VM is still stored, so that the release of its global
    // reference can be seen.
    files.reset();
    EXPECT_TRUE(java.globalRefs.empty()) << "the reader's class is let go with the content";
}

TEST_F(JavaContentTest, AnExceptionInTheReaderIsClearedLoggedAndTheFileIsMissing) {
    java.files["ok.plist"] = "<plist/>";
    java.throwingNames = {"broken.plist"};
    EXPECT_FALSE(files->readContent("broken.plist", ContentLimit::particleFile()));
    EXPECT_EQ(java.exceptionsCleared, 1);
    EXPECT_EQ(lines("content: reading \"broken.plist\" through the Java side threw an exception; "
                    "taken as missing"),
              1);
    EXPECT_TRUE(files->readContent("ok.plist", ContentLimit::particleFile()))
        << "the reader goes on working after an exception";
    expectCleanJni();
}

TEST_F(JavaContentTest, AFileOverItsLimitIsRefusedBeforeItsBytesAreCopied) {
    java.files["big.plist"] = std::string(100, 'x');
    ContentLimit limit = ContentLimit::particleFile();
    // One byte below the file's 100, so the test sits right at the edge of the limit.
    limit.maxBytes = 99;
    EXPECT_TRUE(files->readContent("big.plist", limit).refused());
    EXPECT_EQ(java.bytesCopied, 0u);
    EXPECT_EQ(lines("particle file \"big.plist\" is 100 bytes, more than 99 bytes; refused"), 1);
    expectCleanJni();
}

TEST_F(JavaContentTest, AThreadThatIsNoJavaThreadIsAttachedForTheReadAndDetachedAfter) {
    java.threadAttached = false;
    java.files["a.plist"] = std::string(200000, 'a'); // several pieces
    auto read = files->readContent("a.plist", ContentLimit::particleFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.bytes.size(), 200000u);
    // One attach and one detach cover the whole read, however many pieces the bytes are copied in.
    EXPECT_EQ(java.attaches, 1);
    EXPECT_EQ(java.detaches, 1);
    EXPECT_EQ(java.refsLiveAtDetach, 0) << "references must go before the thread detaches";
    expectCleanJni();
}

// One way for the Java side to be unusable: breakIt changes the fake, and line is the log text
// expected for it.
struct Unusable {
    const char* what;
    std::function<void(FakeJava&)> breakIt;
    const char* line;
};

class UnusableJava : public JavaContentTest, public ::testing::WithParamInterface<Unusable> {};

// Nothing can be read, said once however often the game asks.
TEST_P(UnusableJava, ReadsNothingAndSaysSoOnce) {
    java.files["girl.png"] = "bytes";
    // Runs after the fixture has built files, so the case takes effect only because the VM and
    // class are looked up at the first read, not at construction.
    GetParam().breakIt(java);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(files->readContent("girl.png", engine::PictureFileLimit::limit()));
        EXPECT_FALSE(files->findContent("voice.mp3", ContentLimit::sound()));
    }
    // Six lookups, two in each of three rounds, may leave a single "content: " line. The next
    // check makes sure it is the right one.
    EXPECT_EQ(lines("content: "), 1);
    EXPECT_EQ(lines(GetParam().line), 1);
    expectCleanJni();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableJava,
    ::testing::Values(
        Unusable{"noVm", [](FakeJava&) { JavaBridge::storeJavaVM(nullptr); },
                 "content: there is no Java VM to read the packaged content through; no content "
                 "can be read"},
        Unusable{"noClass", [](FakeJava& j) { j.className = "x/Y"; },
                 "content: the Java side has no com/example/Assets.read (Ljava/lang/String;)[B; "
                 "no content can be read"},
        Unusable{"otherSignature", [](FakeJava& j) { j.methodSignature = "(Ljava/lang/String;)V"; },
                 "content: the Java side has no com/example/Assets.read (Ljava/lang/String;)[B; "
                 "no content can be read"}),
    [](const auto& info) { return std::string(info.param.what); });

// A sound need only be known to exist; packaged content does not change while the game runs,
// so each sound is asked for once however often it plays, and the backend gets its name alone.
TEST_F(JavaContentTest, SoundsAreLookedUpOnceAndPlayedByName) {
    java.files["sparkle.mp3"] = std::string(3000, 's');
    java.files["Bg_Music.mp3"] = std::string(3000, 'm');
    std::vector<engine::SoundFile> played;
    engine::AudioEngine audio(*files, logs.events(), std::make_unique<RecordingBackend>(played));
    audio.playBackgroundMusic("Bg_Music.mp3", true);
    // A non-zero result means the effect was started; 0 means it was not.
    EXPECT_NE(audio.playEffect("sparkle.mp3"), 0u);
    EXPECT_NE(audio.playEffect("sparkle.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3"), 0u);
    // Five play calls lead to three reads, because the audio engine remembers both the sounds it
    // found and the one it didn't.
    EXPECT_EQ(java.reads, (std::vector<std::string>{"Bg_Music.mp3", "sparkle.mp3", "gone.mp3"}));
    // One piece of music and two plays of "sparkle.mp3"; the missing sound never reaches the
    // backend.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Bg_Music.mp3");
    EXPECT_EQ(played[1].name, "sparkle.mp3");
    for (const engine::SoundFile& file : played)
        EXPECT_EQ(file.path, "");
    // The lookup happens once, but the missing sound is logged at each of its two plays.
    EXPECT_EQ(lines("sound \"gone.mp3\" is missing"), 2);
    expectCleanJni();
}

// The whole engine on packaged content: a picture named by the game is decoded from the bytes
// the Java side gave.
TEST(JavaContent, TheEngineDrawsPicturesReadThroughJava) {
    services_test::QuietLog quiet;
    ScratchDir scratch;
    FakeJava java;
    StoredVm stored(java.vm());
    // Width and height differ so that swapping them would fail the checks below.
    java.files["girl.png"] = pngOf(6, 5);
    engine::Engine::Config config;
    config.contentDir = Files::javaContent(kAssets);
    config.writableDir = scratch.file("data");
    engine::Engine engine(std::move(config));
    auto texture = engine.textureCache().addImage("girl.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 5);
    // The name climbs out of the content folder, so it gives no texture, and the list of reads
    // still holds only the first picture.
    EXPECT_EQ(engine.textureCache().addImage("../girl.png"), nullptr);
    EXPECT_EQ(java.reads, std::vector<std::string>{"girl.png"})
        << "an outside name never reaches Java";
    EXPECT_FALSE(java.exceptionPending);
    EXPECT_TRUE(java.localRefs.empty());
}

} // namespace
