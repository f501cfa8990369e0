#pragma once

#include "Simulator.h"

#include <string>
#include <vector>

// princess-sim's command line:
//   princess-sim [--content DIR] [--data DIR] [--frame WxH] [--lang CODE] [--seed N]
//                [--script FILE|-] [--trace FILE|-] [--settings sqlite|file]
//                [--monkey EVENTS [--locked]]
// Each option takes its value as the next argument or after '=' (--frame=540x960).
struct SimCommandLine {
    SimOptions options;
    std::string script = "-"; // "-" is standard input
    std::string trace = "-";  // "-" is standard output
    bool traceGiven = false;  // --trace was on the command line
    bool help = false;
    // The monkey plays this many events instead of a script (0: run the script).
    long monkeyEvents = 0;
    // The monkey starts from a fresh install (levels locked) instead of a finished spa.
    bool monkeyLocked = false;
    // Round trips between the level screen and each level instead of a script (0: none).
    int soakTrips = 0;

    // Reads the arguments after the program name. False with a message saying what is wrong.
    static bool parse(const std::vector<std::string>& args, SimCommandLine& out,
                      std::string& error);
    static std::string usage();
};
