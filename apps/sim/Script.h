#pragma once

#include "ScriptCommand.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Simulator;

// A simulator script: one command a line, '#' starts a comment, blank lines are ignored. The
// whole text is read before anything runs, so a mistake on the last line stops the run before
// the first.
//
//   launch | wait S | frames N | down P | move P | up P | cancel P | tap P | drag P P [STEPS]
//   back | background | foreground | java NAME [ARG] | dump | screenshot FILE
//
// where P is "X Y" in design units or "@NAME". ARG and FILE are the rest of the line.
class Script {
public:
    struct Error {
        int line = 0; // 0: the script as a whole (it could not be read)
        std::string message;
        // "script:LINE: message"
        std::string text() const;
    };

    static constexpr int kDefaultDragSteps = 10;
    // The largest script read: far more than any script a person or a generator writes.
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    // False with the first mistake.
    static bool parse(const std::string& source, Script& out, Error& error);
    // Reads a file ("-": standard input) and parses it; a folder, or more than kMaxBytes, is
    // refused.
    static bool load(const std::string& path, Script& out, Error& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Runs every command on the simulator. A name that no node in the running scene has gets a
    // log line and its command is skipped. False when the simulator stopped before the end.
    bool run(Simulator& sim) const;
    // The same, stopping before the next command once keepGoing says no (a trace nobody reads).
    bool run(Simulator& sim, const std::function<bool()>& keepGoing) const;
    static void runCommand(Simulator& sim, const ScriptCommand& command);

private:
    std::vector<ScriptCommand> commands_;
};
