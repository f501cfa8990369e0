#pragma once

#include "Simulator.h"

#include <functional>
#include <string>
#include <vector>

// The desktop player's command line:
//   princess [--content DIR] [--data DIR] [--frame WxH] [--lang CODE] [--script FILE] [--stats]
struct PlayerOptions {
    // Reads an environment variable; null when unset.
    using Environment = std::function<const char*(const char*)>;

    SimOptions game;    // content, data, frame and language as the game sees them
    std::string script; // empty: play; otherwise run these commands and close
    bool stats = false; // print frame-time statistics on exit
    bool help = false;

    // Reads the arguments after the program name. The defaults of --data and --lang come from
    // the environment. False with a message saying what is wrong.
    static bool parse(const std::vector<std::string>& args, const Environment& env,
                      PlayerOptions& out, std::string& error);
    // $XDG_DATA_HOME/princess, else ~/.local/share/princess, else princess-data.
    static std::string defaultDataDir(const Environment& env);
    // The two-letter language of LC_ALL, LC_MESSAGES or LANG (the first one set); "C", "POSIX"
    // or nothing usable is en.
    static std::string languageFromLocale(const Environment& env);
    static std::string usage();
};
