// The content check: every kind of problem a dropped-in art folder may have is named, once,
// with the file, and a sound folder passes without a word.

#include "ContentCheck.h"
#include "SimTestSupport.h"

#include "engine/app/Engine.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sys/wait.h>

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A short MP3 the game's decoder plays: twenty silent MPEG-1 layer III frames, 128 kbit/s,
// 44.1 kHz, mono (each 417 bytes: its header, then side information and audio all zero).
std::string silentMp3() {
    std::string frames;
    for (int i = 0; i < 20; ++i)
        frames += std::string("\xff\xfb\x90\xc4", 4) + std::string(413, '\0');
    return frames;
}

std::string particleFile(const std::string& extraKeys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>1</real>" +
           extraKeys + "</dict></plist>\n";
}

std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A 2 x 2 RGB TIFF, uncompressed, little-endian: a header, one directory of nine entries, the
// three bits-per-sample values and twelve bytes of pixels.
std::string tinyTiff() {
    std::string t("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { t += char(v & 0xff), t += char(v >> 8 & 0xff); };
    auto u32 = [&](unsigned v) { u16(v & 0xffff), u16(v >> 16); };
    auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag), u16(type), u32(count);
        type == 3 && count == 1 ? (u16(value), u16(0)) : u32(value);
    };
    const unsigned entries = 9, bits = 8 + 2 + entries * 12 + 4, pixels = bits + 6;
    u16(entries);
    entry(256, 3, 1, 2);      // width
    entry(257, 3, 1, 2);      // height
    entry(258, 3, 3, bits);   // 8 bits per sample
    entry(259, 3, 1, 1);      // no compression
    entry(262, 3, 1, 2);      // RGB
    entry(273, 4, 1, pixels); // where the strip is
    entry(277, 3, 1, 3);      // three samples a pixel
    entry(278, 3, 1, 2);      // rows per strip
    entry(279, 4, 1, 12);     // the strip's bytes
    u32(0);
    u16(8), u16(8), u16(8);
    t += std::string(12, '\x7f');
    return t;
}

class ContentCheckTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        addPicture("good.png", 8, 8, 0xff0000ff);
        addPicture("spark.png", 4, 4, 0xffffffff);
        const std::string good = readAll(content_ / "good.png");
        writeBytes(content_ / "half.png", good.substr(0, good.size() / 2));
        std::string huge = good; // the header says 30000 x 30000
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
    // Grows a file without writing it: the rest reads as zeros and takes no disk.
    void resize(const std::string& name, uint64_t size) {
        if (!std::filesystem::exists(content_ / name))
            writeBytes(content_ / name, "");
        std::filesystem::resize_file(content_ / name, size);
    }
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

TEST_F(ContentCheckTest, GoodFilesPassWithoutAWord) {
    EXPECT_EQ(problemsFor({"good.png", "voice.mp3", "burst.plist", "good.png"}),
              std::vector<std::string>{});
}

struct BadContent {
    const char* name;
    const char* problem;
};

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
        EXPECT_EQ(found[0].rfind(c.problem, 0), 0u) << found[0];
    }
}

// The command: the report on standard output, exit 1 when anything is wrong.
TEST_F(ContentCheckTest, TheCommandExitsOneWhenAnyFileIsWrong) {
    writeText(dir_ / "names.txt", "good.png\nhalf.png\nvoice.mp3\nnowhere.png\n");
    auto run = [&](const std::string& names) {
        const std::string command = "SDL_VIDEODRIVER=dummy '" PRINCESS_CONTENT_CHECK_EXE
                                    "' --content '" +
                                    content_.string() + "' < '" + (dir_ / names).string() +
                                    "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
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

// A pack of large pictures, each within the limit: the check holds one decoded picture at a time,
// so it needs no more memory than its largest picture, not the sum of them all.
TEST_F(ContentCheckTest, HoldsOneDecodedPictureAtATime) {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("large" + std::to_string(i) + ".png");
        addPicture(names.back(), 2048, 2048, 0x336699ffu + unsigned(i));
    }
    start();
    ContentCheck check(sim_->engine());
    std::vector<std::weak_ptr<engine::Texture>> decoded;
    size_t mostAlive = 0;
    check.onPictureDecoded([&](const std::shared_ptr<engine::Texture>& picture) {
        decoded.push_back(picture);
        size_t alive = 0;
        for (const auto& earlier : decoded)
            alive += !earlier.expired();
        mostAlive = std::max(mostAlive, alive);
    });
    check.check(names);
    EXPECT_TRUE(check.problems().empty());
    ASSERT_EQ(decoded.size(), names.size()) << "every picture was decoded";
    EXPECT_EQ(mostAlive, 1u) << "decoded pictures were kept while the next was decoded";
    for (const auto& picture : decoded)
        EXPECT_TRUE(picture.expired()) << "a decoded picture outlived the check of its file";
}

// Random bytes under an MP3's name: the game's decoder refuses every one of them, and so does
// the check (a search for an MPEG frame header passes about half of such files).
TEST_F(ContentCheckTest, SoundsAreCheckedWithTheGamesDecoder) {
    std::mt19937 random(20240611);
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) {
        std::string bytes(4096 + random() % 8192, '\0');
        for (char& c : bytes)
            c = char(random());
        names.push_back("noise" + std::to_string(i) + ".mp3");
        writeBytes(content_ / names.back(), bytes);
    }
    const std::vector<std::string> found = problemsFor(names);
    ASSERT_EQ(found.size(), names.size()) << ::testing::PrintToString(found);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string start = "undecodable: " + names[i] + ": SDL_mixer cannot play it";
        EXPECT_EQ(found[i].rfind(start, 0), 0u) << found[i];
    }
}

TEST_F(ContentCheckTest, FilesOverTheLimitOfTheirKindAreNamedWithTheLimit) {
    writeBytes(content_ / "tail.png", readAll(content_ / "good.png"));
    resize("tail.png", 3ull << 30); // a real 8 x 8 picture with gigabytes behind it
    resize("long.mp3", (32ull << 20) + 1);
    resize("heavy.plist", (16ull << 20) + 1);
    EXPECT_EQ(problemsFor({"tail.png", "long.mp3", "heavy.plist"}),
              (std::vector<std::string>{
                  "over the size limit: tail.png: picture \"tail.png\" is 3221225472 bytes, more "
                  "than the " +
                      std::to_string(engine::PictureFileLimit::ceilingFor(8, 8)) +
                      " bytes a 8 x 8 picture may take; refused",
                  "over the size limit: long.mp3: sound \"long.mp3\" is 33554433 bytes, more than "
                  "32 MB; refused",
                  "over the size limit: heavy.plist: particle file \"heavy.plist\" is 16777217 "
                  "bytes, more than 16 MB; refused"}));
}

TEST_F(ContentCheckTest, NamesOutsideTheContentAreReported) {
    writeBytes(dir_ / "outside.png", readAll(content_ / "good.png"));
    writeBytes(content_ / "escape.plist",
               particleFile("<key>textureFileName</key><string>../outside.png</string>"));
    EXPECT_EQ(problemsFor({"escape.plist", "/etc/hostname"}),
              (std::vector<std::string>{
                  "outside the content: escape.plist: its picture \"../outside.png\": it has a "
                  "\"..\" component",
                  "outside the content: /etc/hostname: it is an absolute path"}));
}

// The desktop decodes TIFF; the device and web builds read PNG only.
TEST_F(ContentCheckTest, AnEmbeddedTiffIsNamedAsUnreadableOnTheDevice) {
    writeBytes(content_ / "tiff.plist", particleFile("<key>textureImageData</key><string>" +
                                                     base64(tinyTiff()) + "</string>"));
    EXPECT_EQ(problemsFor({"tiff.plist"}),
              std::vector<std::string>{"not on the device: tiff.plist (its embedded picture): it "
                                       "is a TIFF picture; the device and web builds read PNG "
                                       "only"});
}

} // namespace
