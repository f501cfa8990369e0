// Content names stay inside the content, whoever gives them (the game, a script, a particle
// file): an absolute path, a ".." component or a NUL byte is refused with a log line before any
// source, folder or Java side, sees the name.

#include "EngineFixture.h"

#include "engine/base/ContentLimit.h"
#include "engine/base/ContentName.h"
#include "engine/base/ContentSource.h"
#include "engine/base/ContentStream.h"
#include "engine/base/Files.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::ContentLimit;
using engine::ContentName;

namespace {

struct Name {
    std::string name;
    const char* whyOutside; // empty when the name stays inside
};

class ContentNames : public ::testing::TestWithParam<Name> {};

// An empty expected reason means the name is inside, so this one comparison covers accepted and
// refused names alike.
TEST_P(ContentNames, AreKeptInsideTheContent) {
    EXPECT_EQ(ContentName::whyOutside(GetParam().name), GetParam().whyOutside);
}

// Only a whole component equal to ".." is refused: "..hidden.png", "two..dots.png" and "dir/..."
// have dots inside a longer component and stay inside. The last row gives its length, 15, because
// a plain literal would end at the NUL and leave just "in". That name also has ".." components, so
// its expected reason shows that the NUL byte is reported ahead of them.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentNames,
    ::testing::Values(Name{"girl.png", ""}, Name{"thumb_dressup_Bow_ (3).png", ""},
                      Name{"folder/inside.png", ""}, Name{"..hidden.png", ""},
                      Name{"two..dots.png", ""}, Name{"trailing..", ""}, Name{"dir/...", ""},
                      Name{"../outside.png", "it has a \"..\" component"},
                      Name{"../../outside.png", "it has a \"..\" component"},
                      Name{"a/../../outside.png", "it has a \"..\" component"},
                      Name{"a/..", "it has a \"..\" component"},
                      Name{"..", "it has a \"..\" component"},
                      Name{"/etc/passwd", "it is an absolute path"},
                      Name{"//twice.png", "it is an absolute path"},
                      Name{std::string("in\0/../../x.png", 15), "it holds a NUL byte"}));

// A source that records every name it is asked for and holds none.
class RecordingSource : public engine::ContentSource {
public:
    // Files takes ownership of the source, so the names are kept in a vector the test owns and can
    // still read. That vector must outlive the Files object.
    explicit RecordingSource(std::vector<std::string>& asked) : asked_(asked) {}
    const std::string& folder() const override { return folder_; }
    std::string pathOf(const std::string&) const override { return {}; }
    // Recorded before answering, so even a question about a file that isn't there counts as
    // reaching the source.
    std::optional<uint64_t> sizeOf(const std::string& name) override {
        asked_.push_back(name);
        return std::nullopt;
    }
    std::unique_ptr<engine::ContentStream> open(const std::string& name) override {
        asked_.push_back(name);
        return nullptr;
    }

private:
    std::vector<std::string>& asked_;
    std::string folder_;
};

class ContentNamesThroughFiles : public EngineFixture {
protected:
    // Quiet is set before the engine starts and lifted after it stops, so lines logged during
    // either stay off stderr. They still become events, which is where logLines() finds them.
    void SetUp() override {
        ::setenv("PRINCESS_QUIET", "1", 1);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ::unsetenv("PRINCESS_QUIET");
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& e : engine_->events().eventsOfType("log"))
            lines.push_back(e.fields["text"].asString());
        return lines;
    }
};

TEST_F(ContentNamesThroughFiles, AnOutsideNameNeverReachesTheSource) {
    std::vector<std::string> asked;
    // This Files is separate from the engine's own, yet its refusals are logged as events of the
    // running engine, where the test reads them.
    engine::Files files(std::make_unique<RecordingSource>(asked), writableDir_);
    EXPECT_TRUE(
        files.readContent("../../outside.png", engine::PictureFileLimit::limit()).refused());
    EXPECT_TRUE(files.findContent("/abs/music.mp3", ContentLimit::sound()).refused());
    EXPECT_TRUE(files.readContent("a/../../b.plist", ContentLimit::particleFile()).refused());
    // The streamed text is evaluated only when the check fails, and then the vector has a first
    // element.
    EXPECT_TRUE(asked.empty()) << asked.front();
    // The counterpart of the refusals: an inside name does reach the source, so the empty list
    // above is not just a recorder that never records. It is asked for once, and one "no" is
    // enough.
    EXPECT_FALSE(files.readContent("inside.png", engine::PictureFileLimit::limit()));
    EXPECT_EQ(asked, std::vector<std::string>{"inside.png"});
    // The whole log is compared: one line for each refusal, with the word for its kind taken from
    // the limit passed in, and none for "inside.png", which was merely not found.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "picture \"../../outside.png\" is outside the content (it has a \"..\" "
                  "component); refused",
                  "sound \"/abs/music.mp3\" is outside the content (it is an absolute path); "
                  "refused",
                  "particle file \"a/../../b.plist\" is outside the content (it has a \"..\" "
                  "component); refused"}));
}

// A particle file naming a picture two folders up, where one really is: the game must not open it.
TEST_F(ContentNamesThroughFiles, AParticleFilesPictureOutsideTheContentIsNotOpened) {
    // A real picture has to lie at the place the name leads to. Without it a failed open would
    // leave the cache just as empty as a refusal does.
    const std::string outside = (fs::path(contentDir_) / "../../outside.png").string();
    writePicture("inside.png", 4, 4);
    // Overwriting lets the test run again when an earlier run left the picture behind; copy_file
    // would otherwise throw.
    fs::copy_file(contentDir_ + "/inside.png", outside, fs::copy_options::overwrite_existing);
    std::ifstream in(std::string(PRINCESS_TESTDATA_DIR) + "/particles/star_burst.plist");
    std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = plist.find("<key>textureFileName</key>");
    ASSERT_NE(at, std::string::npos);
    // "<string>" is 8 characters long, so this is the first character of the file name, and the
    // replacement below stops at its closing tag.
    const size_t value = plist.find("<string>", at) + 8;
    plist.replace(value, plist.find("</string>", value) - value, "../../outside.png");
    // Searched only after the replacement, because a new name of another length moves all the text
    // behind it.
    const size_t data = plist.find("<key>textureImageData</key>");
    // The 9 is the length of "</string>": the erased part runs from the key to the end of its
    // value, so no value is left without a key.
    if (data != std::string::npos) // the named picture is only read when none is embedded
        plist.erase(data, plist.find("</string>", data) + 9 - data);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // particle system reads it.
    std::ofstream(contentDir_ + "/escape.plist") << plist;

    engine::ParticleSystem::create("escape.plist");
    fs::remove(outside);
    EXPECT_FALSE(engine().textureCache().contains("../../outside.png"));
    const auto lines = logLines();
    // Searched for rather than compared whole, so other lines logged while the system is created
    // don't matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "picture \"../../outside.png\" is outside the content (it has a \"..\" "
                        "component); refused"),
              lines.end())
        << ::testing::PrintToString(lines);
}

} // namespace
