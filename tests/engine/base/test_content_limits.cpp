// Every content file is held to a limit of its kind and refused with one log line before it is
// read whole: pictures by the size they declare, particle files and sounds by ceilings of their
// own. Large files here are sparse, so they cost the disk and the test nothing.

#include "EngineFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/ContentLimit.h"
#include "engine/base/ContentSource.h"
#include "engine/base/ContentStream.h"
#include "engine/base/Files.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using engine::ContentLimit;
using engine::PictureFileLimit;

namespace {

constexpr uint64_t kThreeGigabytes = 3ull << 30;

class ContentLimitsTest : public EngineFixture {
protected:
    void SetUp() override {
        ::setenv("PRINCESS_QUIET", "1", 1);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ::unsetenv("PRINCESS_QUIET");
    }

    std::string file(const std::string& name) const { return contentDir_ + "/" + name; }
    // Grows (or cuts) a content file to this size without writing it: the rest reads as zeros.
    void resize(const std::string& name, uint64_t size) {
        if (!fs::exists(file(name)))
            std::ofstream(file(name), std::ios::binary).flush();
        fs::resize_file(file(name), size);
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& e : engine_->events().eventsOfType("log"))
            lines.push_back(e.fields["text"].asString());
        return lines;
    }
    std::vector<std::string> linesAbout(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& line : logLines())
            if (line.find("\"" + name + "\"") != std::string::npos)
                found.push_back(line);
        return found;
    }
};

struct Oversized {
    const char* name;
    uint64_t size;
    // Asks for the file as the game does; true when the game got it.
    std::function<bool(engine::Engine&, const std::string&)> use;
    const char* line; // the one log line, in full
};

bool usePicture(engine::Engine& e, const std::string& name) {
    return e.textureCache().addImage(name) != nullptr;
}
bool useParticles(engine::Engine& e, const std::string& name) {
    engine::ParticleSystem::create(name);
    return e.files().readContent(name, ContentLimit::particleFile()).outcome ==
           engine::ContentRead::Outcome::Found;
}
bool useEffect(engine::Engine& e, const std::string& name) {
    return e.audio().playEffect(name) != 0;
}
bool useMusic(engine::Engine& e, const std::string& name) {
    e.audio().playBackgroundMusic(name, true);
    return e.files().findContent(name, ContentLimit::sound()).outcome ==
           engine::ContentRead::Outcome::Found;
}

class OversizedContent : public ContentLimitsTest,
                         public ::testing::WithParamInterface<Oversized> {};

// A real 8 x 8 picture with gigabytes behind it, and each kind one byte over its ceiling.
TEST_P(OversizedContent, IsRefusedWithOneLogLineAndNeverRead) {
    const Oversized& c = GetParam();
    if (std::string(c.name) == "tail.png")
        writePicture(c.name, 8, 8);
    resize(c.name, c.size);

    EXPECT_FALSE(c.use(engine(), c.name));
    EXPECT_EQ(linesAbout(c.name)[0], c.line);
    // The game asks again (a second burst, a second tap): refused again, never "missing".
    for (const std::string& line : linesAbout(c.name))
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, OversizedContent,
    ::testing::Values(
        Oversized{"tail.png", kThreeGigabytes, usePicture,
                  "picture \"tail.png\" is 3221225472 bytes, more than the 16777801 bytes a 8 x "
                  "8 picture may take; refused"},
        Oversized{"noheader.png", PictureFileLimit::largestCeiling() + 1, usePicture,
                  "picture \"noheader.png\" is 318776321 bytes, more than 318776320 bytes; "
                  "refused"},
        Oversized{"burst.plist", (16ull << 20) + 1, useParticles,
                  "particle file \"burst.plist\" is 16777217 bytes, more than 16 MB; refused"},
        Oversized{"effect.mp3", (32ull << 20) + 1, useEffect,
                  "sound \"effect.mp3\" is 33554433 bytes, more than 32 MB; refused"},
        Oversized{"music.mp3", kThreeGigabytes, useMusic,
                  "sound \"music.mp3\" is 3221225472 bytes, more than 32 MB; refused"}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST_F(ContentLimitsTest, AFileRefusedIsSaidOnceAndAMissingOneStillSaysMissing) {
    resize("huge.png", kThreeGigabytes);
    EXPECT_EQ(engine().textureCache().addImage("huge.png"), nullptr);
    EXPECT_EQ(engine().textureCache().addImage("huge.png"), nullptr);
    EXPECT_EQ(linesAbout("huge.png").size(), 1u) << "a broken picture is reported once";
    EXPECT_EQ(engine().textureCache().addImage("gone.png"), nullptr);
    EXPECT_EQ(linesAbout("gone.png"), std::vector<std::string>{"picture \"gone.png\" is missing"});
}

// At its ceiling a file is read: the limits leave room for every honest file.
TEST_F(ContentLimitsTest, AFileAtItsCeilingIsRead) {
    writePicture("padded.png", 8, 8);
    resize("padded.png", PictureFileLimit::ceilingFor(8, 8));
    EXPECT_NE(engine().textureCache().addImage("padded.png"), nullptr);
    resize("voice.mp3", ContentLimit::kMaxSoundBytes);
    EXPECT_NE(engine().audio().playEffect("voice.mp3"), 0u);
    resize("values.plist", ContentLimit::kMaxParticleFileBytes);
    auto read = engine().files().readContent("values.plist", ContentLimit::particleFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.bytes.size(), ContentLimit::kMaxParticleFileBytes);
}

TEST(PictureFileLimit, FollowsTheDeclaredSize) {
    // 8 bytes a pixel and a filter byte a row, an eighth more, and the metadata allowance.
    EXPECT_EQ(PictureFileLimit::ceilingFor(8, 8), 8 * 65 + 8 * 65 / 8 + (16ull << 20));
    EXPECT_LT(PictureFileLimit::ceilingFor(768, 1024), PictureFileLimit::ceilingFor(1536, 2048));
    // The largest picture decoded, 4096 x 8192, is the ceiling for files that declare nothing.
    EXPECT_EQ(PictureFileLimit::largestCeiling(), PictureFileLimit::ceilingFor(4096, 8192));
    EXPECT_EQ(PictureFileLimit::limit().maxBytes, PictureFileLimit::largestCeiling());
}

// A stream that says it is small and then never ends, like a file that grows while it is read.
class EndlessSource : public engine::ContentSource {
public:
    class Stream : public engine::ContentStream {
    public:
        Stream(EndlessSource& source) : source_(source) {}
        uint64_t size() const override { return 16; }
        bool read(unsigned char* into, size_t capacity, size_t& got) override {
            const size_t header = std::min<size_t>(capacity, source_.front.size());
            std::memcpy(into, source_.front.data(), header);
            source_.front.erase(0, header);
            std::memset(into + header, 'x', capacity - header);
            got = capacity;
            source_.delivered += capacity;
            return true;
        }

    private:
        EndlessSource& source_;
    };

    const std::string& folder() const override { return folder_; }
    std::string pathOf(const std::string&) const override { return {}; }
    std::optional<uint64_t> sizeOf(const std::string&) override { return 16; }
    std::unique_ptr<engine::ContentStream> open(const std::string&) override {
        return std::make_unique<Stream>(*this);
    }

    std::string front; // what the stream starts with
    uint64_t delivered = 0;

private:
    std::string folder_;
};

TEST_F(ContentLimitsTest, AFileThatGrowsWhileReadIsCutOffOneBytePastItsCeiling) {
    auto source = std::make_unique<EndlessSource>();
    EndlessSource& endless = *source;
    engine::Files files(std::move(source), writableDir_);
    ContentLimit limit = ContentLimit::particleFile();
    limit.maxBytes = 100000;
    EXPECT_TRUE(files.readContent("growing.plist", limit).refused());
    EXPECT_EQ(endless.delivered, limit.maxBytes + 1);
    EXPECT_EQ(logLines().back(),
              "particle file \"growing.plist\" grew past 100000 bytes while it was read; refused");

    // A picture's ceiling narrows to what its header declares before the rest is read.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08\0\0\0\x08", 24);
    endless.front = png;
    endless.delivered = 0;
    EXPECT_TRUE(files.readContent("growing.png", PictureFileLimit::limit()).refused());
    EXPECT_EQ(endless.delivered, PictureFileLimit::ceilingFor(8, 8) + 1);
}

} // namespace
