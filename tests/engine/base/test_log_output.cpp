// Where a log line goes when the console is not kept quiet.

#include "engine/base/Log.h"
#include "engine/base/LogOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Log lines reach the console unless PRINCESS_QUIET says otherwise; the test's own setting is
// put back afterwards.
class LoudLog : public ::testing::Test {
protected:
    void SetUp() override {
        const char* quiet = std::getenv("PRINCESS_QUIET");
        wasQuiet_ = quiet != nullptr;
        if (wasQuiet_)
            saved_ = quiet;
        ::unsetenv("PRINCESS_QUIET");
    }
    void TearDown() override {
        if (wasQuiet_)
            ::setenv("PRINCESS_QUIET", saved_.c_str(), 1);
    }

private:
    bool wasQuiet_ = false;
    std::string saved_;
};

#ifndef __ANDROID__

// Off a device, the console's standard error shows the log, one whole line each.
TEST_F(LoudLog, ALineGoesToStandardErrorWithItsEnd) {
    ::testing::internal::CaptureStderr();
    engine::writeLogLine("picture \"a.png\" is missing");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "picture \"a.png\" is missing\n");
}

TEST_F(LoudLog, TheLogWritesEachFormattedLineThere) {
    ::testing::internal::CaptureStderr();
    engine::log("%d of %s", 3, "four");
    engine::logTagged("share", "done");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "3 of four\nshare: done\n");
}

#endif

TEST_F(LoudLog, AQuietConsoleGetsNothing) {
    ::setenv("PRINCESS_QUIET", "1", 1);
    ::testing::internal::CaptureStderr();
    engine::log("not shown");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
