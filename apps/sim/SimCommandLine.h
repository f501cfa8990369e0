#pragma once

#include "Simulator.h"

#include <string>
#include <vector>

// princess-sim's command line:
//   princess-sim [--content DIR] [--data DIR] [--frame WxH] [--lang CODE] [--seed N]
//                [--script FILE|-] [--trace FILE|-]
// Each option takes its value as the next argument or after '=' (--frame=540x960).
struct SimCommandLine {
    SimOptions options;
    std::string script = "-"; // "-" is standard input
    std::string trace = "-";  // "-" is standard output
    bool help = false;

    // Reads the arguments after the program name. False with a message saying what is wrong.
    static bool parse(const std::vector<std::string>& args, SimCommandLine& out,
                      std::string& error);
    static std::string usage();
};
