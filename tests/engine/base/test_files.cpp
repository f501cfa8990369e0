/*
 * Tests Files against real scratch folders on disk. Content is looked up and read through an
 * instance, by a name inside the content folder and under the limit of its kind, and the instance
 * remembers which names were asked for. The static helpers for reading, writing and creating
 * directories take full paths and need no instance. Each test gets folders of its own, so a
 * listing can be compared whole to show that nothing was left behind.
 */
#include "engine/base/Files.h"
#include "engine/render/PictureFileLimit.h"

#include "services_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using engine::ContentLimit;
using engine::Files;
using services_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator promises no order.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    services_test::QuietLog quiet;
    ScratchDir content;
    ScratchDir data;
};

TEST_F(FilesTest, WritablePathEndsWithASlashAndIsCreated) {
    // None of the three levels exists yet; constructing Files creates them. The path is passed
    // without a closing slash and comes back with one, so callers can append a file name directly.
    Files files(content.path(), data.file("deep/er/dir"));
    EXPECT_EQ(files.writablePath(), data.file("deep/er/dir/"));
    EXPECT_TRUE(fs::is_directory(data.file("deep/er/dir")));

    Files again(content.path(), data.dir());
    EXPECT_EQ(again.writablePath(), data.dir()); // no second slash
}

TEST_F(FilesTest, FindsRegularContentFilesAndRecordsEveryNameOnce) {
    content.write("Splash.png", "png");
    fs::create_directory(content.file("folder.png"));
    Files files(content.path(), data.path());
    // Turns a lookup into a path or nothing, since the path counts only when the lookup found a
    // regular file.
    auto found = [&](const std::string& name) -> std::optional<std::string> {
        engine::ContentRead lookup = files.findContent(name, ContentLimit::sound());
        return lookup ? std::optional<std::string>(lookup.path) : std::nullopt;
    };

    EXPECT_EQ(found("Splash.png"), content.file("Splash.png"));
    EXPECT_EQ(found("missing.mp3"), std::nullopt);
    EXPECT_EQ(found("folder.png"), std::nullopt); // a directory is no content file
    EXPECT_EQ(found("Splash.png"), content.file("Splash.png"));
    EXPECT_FALSE(files.readContent("other.plist", ContentLimit::particleFile()));
    EXPECT_FALSE(files.readContent("missing.mp3", ContentLimit::sound()));
    EXPECT_FALSE(files.readContent("folder.png", ContentLimit::particleFile()));

    // Seven requests leave four names, in the order of first asking. Misses and the directory are
    // recorded too, and lookups and reads share the one list.
    EXPECT_EQ(files.requestedNames(),
              (std::vector<std::string>{"Splash.png", "missing.mp3", "folder.png", "other.plist"}));
}

TEST_F(FilesTest, ReadsContentAsBinary) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\xff\0tail", 14);
    content.write("pic.png", bytes);
    content.write("empty.png", "");
    Files files(content.path(), data.path());

    auto read = files.readContent("pic.png", engine::PictureFileLimit::limit());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), bytes);
    EXPECT_EQ(read.path, content.file("pic.png"));
    // An empty file is a successful read of zero bytes, which callers must keep apart from a
    // failed one.
    auto empty = files.readContent("empty.png", engine::PictureFileLimit::limit());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.bytes.empty());

    std::string big(300000, '\0');
    // Multiplying by 7 runs through all 256 byte values before repeating, so bytes lost or shifted
    // at a chunk border would show.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    content.write("big.bin", big);
    auto bigRead = Files::readFile(content.file("big.bin"));
    ASSERT_TRUE(bigRead);
    EXPECT_EQ(std::string(bigRead->begin(), bigRead->end()), big);

    // A directory can often be opened like a file, so it must be turned down explicitly and give
    // no value, just like a missing path.
    EXPECT_FALSE(Files::readFile(content.path())); // a directory
    EXPECT_FALSE(Files::readFile(content.file("nope")));
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    std::string target = data.file("Image_Save.png");
    ASSERT_TRUE(Files::writeFileAtomically(target, "first", 5));
    EXPECT_EQ(data.read("Image_Save.png"), "first");
    // The target exists now, and the new text is longer than the old; the empty write after it
    // shows that no old bytes remain when the file shrinks.
    ASSERT_TRUE(Files::writeFileAtomically(target, "second, longer", 14));
    EXPECT_EQ(data.read("Image_Save.png"), "second, longer");
    ASSERT_TRUE(Files::writeFileAtomically(target, "", 0));
    EXPECT_EQ(data.read("Image_Save.png"), "");

    // The temporary file must be gone after each success, leaving the target alone in the folder.
    EXPECT_EQ(entriesOf(data.path()), (std::vector<std::string>{"Image_Save.png"}));
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits. Others may read the saved file, which a temporary file
    // made by mkstemp, with mode 0600, would not allow unless its mode was changed.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FilesTest, AtomicWriteFailsCleanly) {
    // The directory does not exist: nothing can be created.
    EXPECT_FALSE(Files::writeFileAtomically(data.file("no/such/dir/file"), "x", 1));

    // The target is a directory: the rename fails and the temporary file goes again.
    fs::create_directory(data.file("taken"));
    EXPECT_FALSE(Files::writeFileAtomically(data.file("taken"), "x", 1));
    // Listing the folder shows that the failed rename left no temporary file next to the
    // directory.
    EXPECT_EQ(entriesOf(data.path()), (std::vector<std::string>{"taken"}));
    EXPECT_TRUE(fs::is_directory(data.file("taken")));
}

TEST_F(FilesTest, MakeDirectoriesCreatesEveryLevel) {
    EXPECT_TRUE(Files::makeDirectories(data.file("a/b/c")));
    EXPECT_TRUE(fs::is_directory(data.file("a/b/c")));
    // Success means the directory is there afterwards, not that this call created it, so repeating
    // a call is fine.
    EXPECT_TRUE(Files::makeDirectories(data.file("a/b/c/"))); // already there
    data.write("plain", "x");
    // A plain file in the way is a failure both as the last component and as a parent of it.
    EXPECT_FALSE(Files::makeDirectories(data.file("plain")));
    EXPECT_FALSE(Files::makeDirectories(data.file("plain/sub")));
    EXPECT_FALSE(Files::makeDirectories(""));
}

} // namespace
