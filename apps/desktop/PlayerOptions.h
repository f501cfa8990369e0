#pragma once

#include "Simulator.h"

#include <functional>
#include <string>
#include <vector>

// The desktop player's command line:
//   princess [--content DIR] [--data DIR] [--frame WxH] [--lang CODE] [--script FILE] [--stats]
//            [--record FILE] [--trace FILE] [--reset]
struct PlayerOptions {
    // Reads an environment variable; null when unset.
    using Environment = std::function<const char*(const char*)>;

    SimOptions game;    // content, data, frame and language as the game sees them
    std::string script; // empty: play; otherwise run these commands and close
    bool stats = false; // print frame-time statistics on exit
    std::string record; // empty: no recording; otherwise the play is written here as a script
    std::string trace;  // empty: none; otherwise every event as JSON Lines, as princess-sim's
    bool reset = false; // start from a fresh install in a new data folder beside the usual one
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
    // The folder a fresh install goes into: DIR.fresh-N beside DIR, the first N not taken.
    static std::string freshDataDir(const std::string& dataDir,
                                    const std::function<bool(const std::string&)>& taken);
};
