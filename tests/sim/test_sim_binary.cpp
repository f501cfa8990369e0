// princess-sim as a program: exit codes, messages, and nothing run after a refusal.

#include "SimTestSupport.h"

#include <cstdlib>
#include <sys/wait.h>

#include <ostream>

namespace {

// Runs the real princess-sim executable through the shell and judges it from outside, by its exit
// code, its two output streams and the files it leaves. run() writes the script into the test's
// directory, starts the program there and gathers everything into a Result. SimBinaryRefuses puts
// a table of bad options and scripts through it, and the other tests cover normal runs, very long
// input and the monkey. The closed-pipe test writes its own bash script instead, since it needs
// the status of one stage of a pipeline.
class SimBinary : public SimTest {
protected:
    struct Result {
        // Stays outside the 0 to 255 that a process can return, so a run that did not exit
        // normally can't be mistaken for a real exit code.
        int exitCode = -1;
        std::string out, err;
    };

    // Runs princess-sim in this test's directory with the script on standard input.
    Result run(const std::string& args, const std::string& script) {
        writeText(dir_ / "script.sim", script);
        // The cd makes relative paths such as data, shot.png and trace.jsonl land in dir_. The
        // paths are wrapped in single quotes and so must not contain one. args is pasted in bare,
        // so that the shell splits it into separate options.
        std::string command = "cd '" + dir_.string() + "' && PRINCESS_QUIET=1 '" +
                              PRINCESS_SIM_EXE + "' --content '" + content_.string() +
                              "' --data data " + args + " < script.sim > out.txt 2> err.txt";
        int status = std::system(command.c_str());
        Result r;
        // std::system returns a wait status and not the exit code itself; WEXITSTATUS only has a
        // meaning when WIFEXITED holds.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readText(dir_ / "out.txt");
        r.err = readText(dir_ / "err.txt");
        return r;
    }
};

struct Refusal {
    const char* args;
    const char* script;
    const char* says;
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.says;
}

// Adds WithParamInterface instead of using TestWithParam, because the fixture already has
// ::testing::Test as a base and TestWithParam would bring in a second one.
class SimBinaryRefuses : public SimBinary, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SimBinaryRefuses, WithExitCodeTwoBeforeAnythingRuns) {
    Result r = run(GetParam().args, GetParam().script);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no trace at all";
    // The path follows from the "--data data" that run() passes, taken relative to dir_.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "settings.sqlite"))
        << "the game never started";
}

// The script rows put valid commands ahead of the mistake. A program that ran line by line would
// have launched and written a trace before reaching it, and so would fail the checks on output and
// on settings.sqlite.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBinaryRefuses,
    ::testing::Values(
        Refusal{"--frame 0x5", "launch\n", "--frame needs WIDTHxHEIGHT"},
        Refusal{"--frame abc", "launch\n", "--frame needs WIDTHxHEIGHT"},
        Refusal{"--seed many", "launch\n", "--seed needs a whole number"},
        Refusal{"--fast", "launch\n", "unknown option '--fast'"},
        Refusal{"", "launch\nwait 1\ndump\nwiggle 3\n", "script:4: unknown command 'wiggle'"},
        Refusal{"", "launch\nwait 1\ntap 1 two\n", "script:3: bad number 'two'"},
        Refusal{"", "launch\n\n# fine so far\ndrag 1 2 3\n",
                "script:4: wrong number of arguments for drag"},
        Refusal{"--script missing.sim", "", "script: cannot read missing.sim"},
        Refusal{"--monkey 0", "", "--monkey needs a number of events"},
        Refusal{"--monkey lots", "", "--monkey needs a number of events"},
        // A folder once ran nothing and exited 0; an endless device was read for ever.
        Refusal{"--script .", "", "script: cannot read .: it is a folder, not a script"},
        Refusal{"--script /dev/zero", "", "script: cannot read /dev/zero: it is larger than 64 MB"},
        Refusal{"--trace no/such/dir/t.jsonl", "launch\n", "cannot write the trace"}));

TEST_F(SimBinary, RunsAScriptToTheEndWithExitCodeZero) {
    Result r = run("--frame 540x960", "launch\nwait 0.5\ndump\nscreenshot shot.png\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"type\":\"dump\""), std::string::npos);
    EXPECT_NE(r.out.find("\"type\":\"scene\""), std::string::npos);
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(dir_ / "shot.png", w, h)) << "relative to the current directory";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

TEST_F(SimBinary, WritesTheTraceToAFileWhenAsked) {
    Result r = run("--trace trace.jsonl", "launch\nframes 1\ndump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With --trace the events go to the file alone, and standard output stays empty.
    EXPECT_EQ(r.out, "");
    std::vector<std::string> lines = readLines(dir_ / "trace.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"type\":\"dump\""), std::string::npos);
}

TEST_F(SimBinary, HelpPrintsTheUsage) {
    Result r = run("--help", "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: princess-sim"), std::string::npos);
}

// A ten-megabyte number once came back whole in a ten-megabyte error line.
TEST_F(SimBinary, AHugeBadTokenIsEchoedByItsFirstCharactersOnly) {
    // 10 << 20 is 10,485,760 characters. The two scripts take it down different paths: the
    // trailing x makes the first a bad number, and the second is an unknown command.
    const std::string huge(10 << 20, '7');
    const std::string refused[] = {"tap 1 " + huge + "x\n", "wiggle" + huge + "\n"};
    for (const std::string& script : refused) {
        Result r = run("", script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find(" characters)"), std::string::npos) << r.err.substr(0, 300);
    }
    // A name no node has is said in the trace, as shortly.
    Result named = run("", "launch\ntap @" + huge + "\n");
    // A node name is only looked up when the command runs, so an unknown one is no parse error:
    // the tap is skipped and the program still exits with 0.
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_LT(named.out.size(), 100000u);
    EXPECT_NE(named.out.find("no node named '7777"), std::string::npos);
    // Far shorter than the token above, because this one travels on the command line, whose length
    // the system limits, and not through standard input.
    Result r = run("--seed " + std::string(5000, '9'), "");
    EXPECT_EQ(r.exitCode, 2);
    // Measures the first line only. With no newline at all, find returns npos, which is larger
    // than 200 and fails too.
    EXPECT_LT(r.err.find('\n'), 200u) << r.err.substr(0, 300);
}

// A reader that stops reading (a pipe into head) once ended us by SIGPIPE, mid-script.
TEST_F(SimBinary, AClosedTracePipeStopsTheRunWithExitCodeOneAndAMessage) {
    std::string script = "launch\n";
    // Enough dumps that the program is still writing after head has taken its 100 bytes and left.
    for (int i = 0; i < 2000; ++i)
        script += "dump\n";
    writeText(dir_ / "script.sim", script);
    writeText(dir_ / "run.sh", "cd '" + dir_.string() + "'\nPRINCESS_QUIET=1 '" + PRINCESS_SIM_EXE +
                                   "' --content '" + content_.string() +
                                   "' --data data < script.sim 2> err.txt | head -c 100 > /dev/null"
                                   "\necho \"${PIPESTATUS[0]}\" > status.txt\n");
    // PIPESTATUS belongs to bash, while std::system uses sh, so bash is named explicitly. The
    // plain status of the pipeline would be that of head, not of princess-sim.
    ASSERT_EQ(std::system(("bash '" + (dir_ / "run.sh").string() + "'").c_str()), 0);
    EXPECT_EQ(readText(dir_ / "status.txt"), "1\n") << "128 + 13 would be SIGPIPE";
    EXPECT_NE(readText(dir_ / "err.txt").find("its reader closed it early"), std::string::npos)
        << readText(dir_ / "err.txt");
}

TEST_F(SimBinary, TheMonkeyPrintsItsFiguresAndFindsNothingWrong) {
    Result r = run("--monkey 60 --seed 4", "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Another prefix test: the seed and event count must echo the options, while the number of
    // frames is left open.
    EXPECT_EQ(r.out.rfind("monkey: seed 4, events 60, frames ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("faults 0\n"), std::string::npos) << r.out;
}

} // namespace
