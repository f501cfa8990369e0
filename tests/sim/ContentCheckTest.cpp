// The content check: every kind of problem a dropped-in art folder may have is named, once,
// with the file, and a sound folder passes without a word.

#include "ContentCheck.h"
#include "SimTestSupport.h"

#include "engine/app/Engine.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete when this
// returns.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A short MP3 the game's decoder plays: twenty silent MPEG-1 layer III frames, 128 kbit/s,
// 44.1 kHz, mono (each 417 bytes: its header, then side information and audio all zero).
std::string silentMp3() {
    std::string frames;
    // A frame is 144 * 128000 / 44100 = 417 bytes, rounded down: 4 of header and 413 zeros. Twenty
    // frames of 1152 samples make about half a second.
    for (int i = 0; i < 20; ++i)
        frames += std::string("\xff\xfb\x90\xc4", 4) + std::string(413, '\0');
    return frames;
}

// extraKeys goes into the dict unescaped, so it must be made of complete key and value pairs.
std::string particleFile(const std::string& extraKeys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>1</real>" +
           extraKeys + "</dict></plist>\n";
}

class ContentCheckTest : public SimTest {
protected:
    void SetUp() override {
        // The base makes the content_ folder, so it runs before the files are written.
        SimTest::SetUp();
        addPicture("good.png", 8, 8, 0xff0000ff);
        addPicture("spark.png", 4, 4, 0xffffffff);
        const std::string good = readAll(content_ / "good.png");
        // The first half keeps the PNG signature, so the file is still recognised as a PNG and
        // fails in decoding instead.
        writeBytes(content_ / "half.png", good.substr(0, good.size() / 2));
        std::string huge = good; // the header says 30000 x 30000
        // A PNG holds its width at bytes 16 to 19 and its height at 20 to 23, high byte first:
        // 0x7530 = 30000. The checksum stays that of the 8 x 8 header, so the limit has to be
        // reported ahead of a decoding error.
        huge[16] = 0, huge[17] = 0, huge[18] = 0x75, huge[19] = 0x30;
        huge[20] = 0, huge[21] = 0, huge[22] = 0x75, huge[23] = 0x30;
        writeBytes(content_ / "huge.png", huge);
        writeBytes(content_ / "photo.png", std::string("\xff\xd8\xff\xe0 JFIF", 9));
        writeBytes(content_ / "voice.mp3", silentMp3());
        writeBytes(content_ / "wave.mp3", "RIFF\x10\x00\x00\x00WAVEfmt ");
        writeBytes(content_ / "burst.plist",
                   particleFile("<key>textureFileName</key><string>spark.png</string>"));
        writeBytes(content_ / "lost.plist",
                   particleFile("<key>textureFileName</key><string>gone.png</string>"));
        writeBytes(content_ / "broken.plist", "<plist><dict><key>");
    }
    // Starts a fresh simulator on each call, so the cases of a loop do not share an engine.
    std::vector<std::string> problemsFor(const std::vector<std::string>& names) {
        start();
        ContentCheck check(sim_->engine());
        check.check(names);
        std::vector<std::string> out;
        for (const auto& p : check.problems())
            out.push_back(p.text());
        return out;
    }
};

// good.png is listed twice, as a repeat must not be a problem either, and burst.plist names
// spark.png, which is there.
TEST_F(ContentCheckTest, GoodFilesPassWithoutAWord) {
    EXPECT_EQ(problemsFor({"good.png", "voice.mp3", "burst.plist", "good.png"}),
              std::vector<std::string>{});
}

struct BadContent {
    const char* name;
    const char* problem;
};

// lost.plist itself can be read, so what gets named is the picture it asks for, gone.png, and not
// the particle file.
TEST_F(ContentCheckTest, EachProblemIsNamedWithItsFile) {
    const BadContent cases[] = {
        {"nowhere.png", "missing: nowhere.png"},
        {"half.png", "undecodable: half.png: picture \"half.png\" could not be decoded"},
        {"huge.png", "over the picture limit: huge.png: 30000 x 30000 pixels, more than 8192 x "
                     "8192 pixels or 32 megapixels"},
        {"photo.png", "wrong kind: photo.png: it is a JPEG picture, not a PNG"},
        {"wave.mp3", "wrong kind: wave.mp3: it is a RIFF file (WAV or WebP), not an MP3"},
        {"good.png.mp3", "missing: good.png.mp3"},
        {"broken.plist", "undecodable: broken.plist: particle file \"broken.plist\" is not a "
                         "property list"},
        {"lost.plist", "missing: gone.png"},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found = problemsFor({c.name});
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
        // rfind from position 0 tests for a prefix, so further detail may follow: the text for
        // half.png goes on with "the file is cut short".
        EXPECT_EQ(found[0].rfind(c.problem, 0), 0u) << found[0];
    }
}

// The command: the report on standard output, exit 1 when anything is wrong.
TEST_F(ContentCheckTest, TheCommandExitsOneWhenAnyFileIsWrong) {
    writeText(dir_ / "names.txt", "good.png\nhalf.png\nvoice.mp3\nnowhere.png\n");
    auto run = [&](const std::string& names) {
        // The names go in on standard input and both output streams go to out.txt, so a stray
        // warning also breaks the exact comparison below.
        const std::string command = "SDL_VIDEODRIVER=dummy '" PRINCESS_CONTENT_CHECK_EXE
                                    "' --content '" +
                                    content_.string() + "' < '" + (dir_ / names).string() +
                                    "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A command ended by a signal gives
        // -1 here, which matches neither expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("names.txt"), 1);
    EXPECT_EQ(readLines(dir_ / "out.txt"),
              (std::vector<std::string>{
                  "undecodable: half.png: picture \"half.png\" could not be decoded: the file is "
                  "cut short",
                  "missing: nowhere.png", "content check: 4 files, 2 problems"}));
    writeText(dir_ / "fine.txt", "good.png\nvoice.mp3\n");
    EXPECT_EQ(run("fine.txt"), 0);
    EXPECT_EQ(readLines(dir_ / "out.txt").back(), "content check: 2 files, 0 problems");
}

} // namespace
