// A host that hands over no content folder has its content read through the Java side: the game
// plays from the packaged content exactly as it plays from a folder.

#include "HostSession.h"
#include "SceneTree.h"

#include "launch/SharedState.h"

#include "../../engine/FakeJavaContent.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both tests go through play, which runs one whole session and returns its events, so a run from a
// folder can be compared with a run through the fake Java side. The host is declared after java
// and so is destroyed before it, even when a test ends early.
class HostContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("PRINCESS_QUIET", "1", 1);
        // The fake serves the very folder that the first play is given directly, so both plays
        // have the same files to read.
        java.className = "com/moonpetal/princess/ContentAssets";
        java.folder = PRINCESS_DEFAULT_CONTENT_DIR;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
        ::unsetenv("PRINCESS_QUIET");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            host->renderFrame(now += 1.0 / 60);
    }
    // Presses the centre of a named node. The surface is as large as the design, 768 x 1024, so
    // only y is flipped: a centre at y 300 is touched at 1024 - 300 = 724. A missing node fails
    // the test but only leaves this helper; play goes on.
    void tap(const std::string& name) {
        engine::Engine& e = *host->engine();
        engine::Node* node = SceneTree::findByName(SceneTree::shownScene(e.director()), name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = node->worldBoundingBox();
        const engine::Vec2 p{box.origin.x + box.size.width / 2,
                             1024 - (box.origin.y + box.size.height / 2)};
        host->touches(HostSession::TouchPhase::Began, {1}, {p});
        frames(1);
        host->touches(HostSession::TouchPhase::Ended, {1}, {p});
        frames(1);
    }

    // Launches on a fresh install and plays from the splash through the title to the level
    // screen; what the game did (the log
    // differs: the game's own calls into Java find a VM in one run and none in the other).
    std::vector<std::string> play(const std::string& contentDir) {
        SharedState::resetToProcessStart();
        // The second play must find no settings from the first, or it would not be a fresh
        // install.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        host = std::make_unique<HostSession>();
        host->configure({"en", contentDir, dataDir});
        EXPECT_TRUE(host->rendererInit(768, 1024));
        frames(2);
        tap("img_Play");
        frames(180);
        tap("img_PlayButton");
        frames(90);
        std::vector<std::string> events;
        for (const engine::Event& e : host->engine()->events().events())
            if (e.type == "scene" || e.type == "audio" || e.type == "java")
                events.push_back(e.type + " " + e.fields.dump());
        return events;
    }

    std::string dataDir =
        (fs::path(::testing::TempDir()) / ("princess-host-content-" + std::to_string(::getpid())))
            .string();
    fake_java::FakeJava java;
    std::unique_ptr<HostSession> host;
    double now = 1000.0;
};

TEST_F(HostContentTest, NoContentFolderMeansEveryFileIsReadThroughJava) {
    const std::vector<std::string> fromFolder = play(PRINCESS_DEFAULT_CONTENT_DIR);
    // Copied out now, because the engine goes with the session on the next line.
    const std::vector<std::string> asked = host->engine()->files().requestedNames();
    // Assigning to host in play builds the new session before the old one is destroyed, so the old
    // one has to go first.
    host.reset();

    fake_java::StoredVm stored(java.vm());
    const std::vector<std::string> fromJava = play("");
    EXPECT_EQ(host->engine()->files().contentDir(), "") << "the content is no folder";
    EXPECT_EQ(fromJava, fromFolder);
    for (const engine::Event& e : host->engine()->events().eventsOfType("log")) {
        const std::string line = e.fields["text"].asString();
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("content"), std::string::npos) << line;
    }
    EXPECT_EQ(host->engine()->files().requestedNames(), asked);
    EXPECT_NE(std::find(fromFolder.begin(), fromFolder.end(), "scene {\"scene\":\"LevelScreen\"}"),
              fromFolder.end())
        << "the play went as far as the level screen";
    for (const char* name : {"girl.png", "myscene1.plist", "moonpetal.mp3"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
    // Pictures and particle files are read; a sound is only looked up, once.
    std::set<std::string> read(java.reads.begin(), java.reads.end());
    // As sets, repeats and order do not count: each name asked for was read through Java, and
    // nothing else was.
    EXPECT_EQ(read, std::set<std::string>(asked.begin(), asked.end()));
    EXPECT_FALSE(java.exceptionPending);
    // Checked while the game is still alive, so the references must have been given back by the
    // reads themselves and not by the shutdown.
    EXPECT_TRUE(java.liveRefs.empty());
    host.reset();
}

// The same play with an empty folder name and no VM stored. The taps still need their nodes, so
// the scenes must come up without any content.
TEST_F(HostContentTest, WithNoJavaVmTheGameReadsNothingAndSaysSo) {
    play("");
    size_t said = 0;
    for (const engine::Event& e : host->engine()->events().eventsOfType("log"))
        said += e.fields["text"].asString() ==
                "content: there is no Java VM to read the packaged content through; no content "
                "can be read";
    // One line for the whole run, however many files were asked for.
    EXPECT_EQ(said, 1u);
    EXPECT_TRUE(java.reads.empty());
    host.reset();
}

} // namespace
