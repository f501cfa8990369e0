// princess: the game in a real window, with real pictures and sound.

#include "DesktopPlayer.h"
#include "PlayerOptions.h"
#include "Script.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The exit status for a bad command line and for a script that can't be loaded.
constexpr int kExitUsage = 2;

const char* environment(const char* name) {
    return std::getenv(name);
}

} // namespace

int main(int argc, char** argv) {
    PlayerOptions options;
    std::string error;
    if (!PlayerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), environment, options,
                              error)) {
        std::cerr << "princess: " << error << "\n" << PlayerOptions::usage();
        return kExitUsage;
    }
    // Asked-for help goes to standard output with status 0, and comes before the script is loaded,
    // so --help works even beside a bad --script.
    if (options.help) {
        std::cout << PlayerOptions::usage();
        return 0;
    }
    Script script;
    // Loaded before the player is built, so a faulty script ends the program before run() starts.
    // Without --script the Script stays as constructed.
    if (!options.script.empty()) {
        Script::Error scriptError;
        if (!Script::load(options.script, script, scriptError)) {
            std::cerr << scriptError.text() << "\n";
            return kExitUsage;
        }
    }
    DesktopPlayer player(std::move(options), std::move(script));
    return player.run();
}
