/*
 * Turns the command line and the environment into a PlayerOptions. The environment supplies the
 * defaults for the data folder and the language, and the registered options then overwrite them.
 * The environment and the test for a taken folder come in as functions, so the results depend on
 * what the caller passes.
 */
#include "PlayerOptions.h"

#include "OptionReader.h"

#include <cctype>

namespace {

// An unset variable, an empty one and a missing env function all give an empty string, so callers
// have one case to test.
std::string nonEmpty(const PlayerOptions::Environment& env, const char* name) {
    const char* value = env ? env(name) : nullptr;
    return value ? std::string(value) : std::string();
}

} // namespace

bool PlayerOptions::parse(const std::vector<std::string>& args, const Environment& env,
                          PlayerOptions& out, std::string& error) {
    // Filled on the side and moved to out only after a successful read, so a failed parse leaves
    // the caller's options as they were.
    PlayerOptions options;
    // These two defaults have to be set before the read; set afterwards they would replace what
    // --data and --lang gave.
    options.game.dataDir = defaultDataDir(env);
    options.game.language = languageFromLocale(env);
    OptionReader reader;
    reader.addFlag("--help", [&options] { options.help = true; });
    reader.addFlag("-h", [&options] { options.help = true; });
    reader.addFlag("--stats", [&options] { options.stats = true; });
    reader.addFlag("--reset", [&options] { options.reset = true; });
    reader.addText("--record", options.record);
    reader.addText("--trace", options.trace);
    reader.addText("--content", options.game.contentDir);
    reader.addText("--data", options.game.dataDir);
    reader.addText("--lang", options.game.language);
    reader.addText("--script", options.script);
    reader.addFrameSize("--frame", options.game.frameWidth, options.game.frameHeight);
    if (!reader.read(args, error))
        return false;
    out = std::move(options);
    return true;
}

std::string PlayerOptions::defaultDataDir(const Environment& env) {
    // Relative values of these variables are not meant to be used.
    std::string xdg = nonEmpty(env, "XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + "/princess";
    std::string home = nonEmpty(env, "HOME");
    if (!home.empty())
        return home + "/.local/share/princess";
    // A relative name, so with neither variable usable the folder depends on the working
    // directory.
    return "princess-data";
}

std::string PlayerOptions::languageFromLocale(const Environment& env) {
    std::string locale;
    // The first variable that is not empty decides, even when it names no usable language:
    // LC_ALL=C with LANG=de_DE gives en.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = nonEmpty(env, name);
        if (!locale.empty())
            break;
    }
    // "de_DE.UTF-8", "pt_BR", "fr.UTF-8@euro": the language is what comes before the rest.
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    // "C" and "C.UTF-8" both come down to "C" and fail on length. "POSIX" needs its own test,
    // since its first two letters would pass as "po".
    if (language.size() < 2 || language == "POSIX")
        return "en";
    std::string code;
    for (size_t i = 0; i < 2; ++i) {
        // isalpha and tolower are undefined for negative values other than EOF, which a plain char
        // can hold for bytes above 127.
        unsigned char c = static_cast<unsigned char>(language[i]);
        if (!std::isalpha(c))
            return "en";
        code += static_cast<char>(std::tolower(c));
    }
    return code;
}

std::string PlayerOptions::freshDataDir(const std::string& dataDir,
                                        const std::function<bool(const std::string&)>& taken) {
    std::string base = dataDir;
    // Without this "/a/save/" would give a folder inside the usual one; now it gives
    // "/a/save.fresh-1" beside it. A lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // Ends only when taken returns false. Nothing is created here, so a second call gives the same
    // name until that folder exists.
    for (int n = 1;; ++n) {
        std::string candidate = base + ".fresh-" + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
}

// The defaults are written out here by hand and have to be kept in step with defaultDataDir and
// languageFromLocale.
std::string PlayerOptions::usage() {
    return "usage: princess [--content DIR] [--data DIR] [--frame WxH] [--lang CODE]\n"
           "                [--script FILE] [--stats] [--record FILE] [--trace FILE] [--reset]\n"
           "  --content DIR   the content pack (default: the pack of this build)\n"
           "  --data DIR      where the game keeps its settings and pictures\n"
           "                  (default: $XDG_DATA_HOME/princess or ~/.local/share/princess)\n"
           "  --frame WxH     the physical screen the game sees, in pixels (default: 768x1024)\n"
           "  --lang CODE     the device's two-letter language (default: from LC_ALL,\n"
           "                  LC_MESSAGES or LANG; en when none is set)\n"
           "  --script FILE   run princess-sim script commands in the window, then close\n"
           "  --stats         print frame-time statistics on exit\n"
           "  --record FILE   write what is played as a princess-sim script (on closing)\n"
           "  --trace FILE    write every event as JSON Lines, as princess-sim --trace does\n"
           "  --reset         start from a fresh install: a new data folder beside the usual\n"
           "                  one (DIR.fresh-N), which is left as it was\n"
           "Mouse and fingers touch; Esc, Backspace and the Android back key are the back key.\n";
}
