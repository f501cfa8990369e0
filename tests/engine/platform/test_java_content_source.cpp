// Content read through the Java side: a static byte[] read(String) gives each file, null when
// there is none. A stand-in VM serves a few files, records every name asked for, and checks that
// no exception is left pending and no reference is left behind.

#include "engine/app/ContentLocation.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ContentLimit.h"
#include "engine/base/Files.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaContentSource.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "FakeJavaContent.h"
#include "services_test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

using engine::ContentLimit;
namespace ContentLocation = engine::ContentLocation;
using engine::Files;
using engine::JavaBridge;
using fake_java::FakeJava;
using fake_java::StoredVm;
using services_test::ScratchDir;

namespace {

constexpr const char* kAssets = "com/example/Assets";

// A backend that keeps what it was told to play.
class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::vector<engine::SoundFile>& played) : played_(played) {}
    // Music and effects land in the same list, so a test can check the order across both kinds.
    bool playMusic(const engine::SoundFile& file, bool) override {
        played_.push_back(file);
        return true;
    }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    bool playEffect(unsigned, const engine::SoundFile& file, bool) override {
        played_.push_back(file);
        return true;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    // A reference, since the backend itself is handed over to the audio engine while the test goes
    // on reading the list. The list must therefore outlive that engine.
    std::vector<engine::SoundFile>& played_;
};

// Gives the bytes of a real PNG in one solid colour. SDL_image writes it to a scratch file, which
// is read back, so the result can be served as a Java file and truly decoded.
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
    FakeJava java;
    StoredVm stored{java.vm()};
    std::unique_ptr<Files> files = std::make_unique<Files>(
        ContentLocation::open(ContentLocation::javaReader(kAssets)), scratch.file("data"));

    int lines(const std::string& fragment) { return logs.countLines(fragment); }
    // The first check sees only an exception still pending at the end. The second also catches one
    // that was cleared too late, after further JNI calls had been made on top of it.
    void expectCleanJni() {
        EXPECT_FALSE(java.exceptionPending) << "an exception was left pending";
        EXPECT_EQ(java.callsWithExceptionPending, 0)
            << "a JNI call was made with an exception pending";
        EXPECT_TRUE(java.liveRefs.empty()) << java.liveRefs.size() << " local references left";
    }
};

TEST_F(JavaContentTest, ReadsEveryKindThroughTheJavaReader) {
    // The length 12 is the eight bytes of the PNG signature plus "rest". Reading doesn't decode,
    // so this need not be a whole picture.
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
    // Missing and refused both convert to false; refused() is what tells them apart, and a file
    // Java doesn't have must not count as refused.
    EXPECT_FALSE(files->readContent("nothing.png", engine::PictureFileLimit::limit()).refused());

    // The missing picture is listed twice because readContent asks Java again on each call.
    EXPECT_EQ(java.reads, (std::vector<std::string>{"girl.png", "myscene1.plist", "moonpetal.mp3",
                                                    "nothing.png", "nothing.png"}));
    EXPECT_EQ(files->contentDir(), "");
    // A file that is simply absent is no fault of the Java side, so no "content:" line may appear
    // for it.
    EXPECT_EQ(lines("content:"), 0);
    expectCleanJni();
    EXPECT_TRUE(java.globalRefs.empty()) << "nothing is kept for a VM that may be gone at exit";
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
    // A sound whose look-up threw is asked for again: a throw is no answer to remember.
    java.throwingNames = {"voice.mp3"};
    EXPECT_FALSE(files->findContent("voice.mp3", ContentLimit::sound()));
    java.throwingNames.clear();
    java.files["voice.mp3"] = "mp3";
    EXPECT_TRUE(files->findContent("voice.mp3", ContentLimit::sound()));
    EXPECT_TRUE(files->findContent("voice.mp3", ContentLimit::sound()));
    // Three look-ups make two reads: the first threw and was not remembered, the second asked Java
    // again and found the sound, and the third was answered from memory.
    EXPECT_EQ(std::count(java.reads.begin(), java.reads.end(), "voice.mp3"), 2);
    expectCleanJni();
}

// The VM takes names in modified UTF-8 only (a checking VM ends the process on anything else):
// a name it cannot take never reaches it.
TEST_F(JavaContentTest, ANameTheVmCannotTakeIsNeverHandedToIt) {
    java.files["caf\xc3\xa9.png"] = "bytes";
    EXPECT_TRUE(files->readContent("caf\xc3\xa9.png", ContentLimit::particleFile()));
    // Three ways to fail: ff occurs nowhere in UTF-8, c3 opens a two-byte sequence that is cut
    // short, and the emoji is valid UTF-8 in four bytes, a form modified UTF-8 lacks because it
    // writes such characters as two surrogates of three bytes each.
    for (const char* name : {"broken\xff.png", "cut\xc3", "emoji\xf0\x9f\x98\x80.png"})
        EXPECT_FALSE(files->readContent(name, ContentLimit::particleFile())) << name;
    EXPECT_EQ(java.reads, std::vector<std::string>{"caf\xc3\xa9.png"});
    EXPECT_EQ(lines("is not UTF-8 the Java side can take; taken as missing"), 3);
    expectCleanJni();
}

TEST_F(JavaContentTest, AFileOverItsLimitIsRefusedBeforeItsBytesAreCopied) {
    java.files["big.plist"] = std::string(100, 'x');
    ContentLimit limit = ContentLimit::particleFile();
    // One byte under the file's 100, so the test sits right at the boundary. Only this local copy
    // of the limit is changed.
    limit.maxBytes = 99;
    EXPECT_TRUE(files->readContent("big.plist", limit).refused());
    // The size has to come from the Java array's length, so that an oversized file costs no copy.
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
    // One attachment serves the whole read, however many pieces the bytes are copied in.
    EXPECT_EQ(java.attaches, 1);
    EXPECT_EQ(java.detaches, 1);
    EXPECT_EQ(java.refsLiveAtDetach, 0) << "references must go before the thread detaches";
    expectCleanJni();
}

struct Unusable {
    // Also becomes the test's name, so it must be unique and made of letters and digits only.
    const char* what;
    std::function<void(FakeJava&)> breakIt;
    const char* line;
};

class UnusableJava : public JavaContentTest, public ::testing::WithParamInterface<Unusable> {};

// Nothing can be read, said once however often the game asks.
TEST_P(UnusableJava, ReadsNothingAndSaysSoOnce) {
    java.files["girl.png"] = "bytes";
    // The fixture has already opened the reader by now, so these cases also require that the VM,
    // class and method are looked up at reading time, not at opening.
    GetParam().breakIt(java);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(files->readContent("girl.png", engine::PictureFileLimit::limit()));
        EXPECT_FALSE(files->findContent("voice.mp3", ContentLimit::sound()));
    }
    // Six failed calls, three of each kind, share a single line. Counting the bare prefix as well
    // as the full text shows that no other content message slipped in.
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
    EXPECT_NE(audio.playEffect("sparkle.mp3"), 0u);
    EXPECT_NE(audio.playEffect("sparkle.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("gone.mp3"), 0u);
    // The missing sound is asked for once too: unlike a throw, a plain "not there" is an answer
    // worth remembering.
    EXPECT_EQ(java.reads, (std::vector<std::string>{"Bg_Music.mp3", "sparkle.mp3", "gone.mp3"}));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Bg_Music.mp3");
    EXPECT_EQ(played[1].name, "sparkle.mp3");
    for (const engine::SoundFile& file : played)
        EXPECT_EQ(file.path, "");
    // Remembering the answer doesn't silence the log: each of the two failed plays reports the
    // missing sound.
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
    // Width and height differ so that swapping them would show.
    java.files["girl.png"] = pngOf(6, 5);
    engine::Engine::Config config;
    config.contentDir = ContentLocation::javaReader(kAssets);
    config.writableDir = scratch.file("data");
    engine::Engine engine(std::move(config));
    auto texture = engine.textureCache().addImage("girl.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 5);
    EXPECT_EQ(engine.textureCache().addImage("../girl.png"), nullptr);
    EXPECT_EQ(java.reads, std::vector<std::string>{"girl.png"})
        << "an outside name never reaches Java";
    // This test has no fixture, so it checks for leftovers itself.
    EXPECT_FALSE(java.exceptionPending);
    EXPECT_TRUE(java.liveRefs.empty());
}

} // namespace
