/*
 * Builds the simulator's settings from the program's arguments. Parsing registers one handler per
 * option with an OptionReader, and the handlers fill a local SimCommandLine while the reader walks
 * the arguments; the caller's copy is replaced only when all of them were accepted. The small
 * setters above it check ranges and word the errors, quoting a shortened form of the bad value.
 */
#include "SimCommandLine.h"

#include "EchoText.h"
#include "NumberText.h"
#include "OptionReader.h"

#include <cstdint>

namespace {

// Reads into a wider type first, so that out-of-range values are refused instead of wrapped:
// 4294967296 would otherwise become seed 0, and -1 would become 4294967295.
bool setSeed(uint32_t& seed, const std::string& value, std::string& error) {
    long long number = 0;
    if (!NumberText::parseInteger(value, number) || number < 0 || number > 0xffffffffLL) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" +
                EchoText::excerpt(value) + "'";
        return false;
    }
    seed = static_cast<uint32_t>(number);
    return true;
}

// Below 2147483647, so the cast to long keeps its value even where long has 32 bits.
constexpr long long kMostMonkeyEvents = 1000000000LL;

// Starts at 1 because 0 in monkeyEvents means that no monkey was asked for and the script runs.
bool setMonkeyEvents(long& events, const std::string& value, std::string& error) {
    long long number = 0;
    if (!NumberText::parseInteger(value, number) || number < 1 || number > kMostMonkeyEvents) {
        error = "--monkey needs a number of events from 1 to " + std::to_string(kMostMonkeyEvents) +
                ", not '" + EchoText::excerpt(value) + "'";
        return false;
    }
    events = static_cast<long>(number);
    return true;
}

constexpr long long kMostSoakTrips = 1000000;

// The same rule as for the monkey: 0 is kept for "no soak", and the upper limit fits an int.
bool setSoakTrips(int& trips, const std::string& value, std::string& error) {
    long long number = 0;
    if (!NumberText::parseInteger(value, number) || number < 1 || number > kMostSoakTrips) {
        error = "--soak needs a number of trips from 1 to " + std::to_string(kMostSoakTrips) +
                ", not '" + EchoText::excerpt(value) + "'";
        return false;
    }
    trips = static_cast<int>(number);
    return true;
}

// The words are matched exactly, so "SQLite" is refused. On a bad word the file choice keeps its
// earlier value.
bool setSettingsFile(SimOptions::SettingsFile& file, const std::string& value, std::string& error) {
    if (value == "sqlite")
        file = SimOptions::SettingsFile::Sqlite;
    else if (value == "file")
        file = SimOptions::SettingsFile::OwnFormat;
    else {
        error = "--settings needs sqlite or file, not '" + EchoText::excerpt(value) + "'";
        return false;
    }
    return true;
}

} // namespace

bool SimCommandLine::parse(const std::vector<std::string>& args, SimCommandLine& out,
                           std::string& error) {
    // Declared before the reader and alive until the end, because the handlers below hold
    // references to it.
    SimCommandLine line;
    OptionReader reader;
    reader.addFlag("--help", [&line] { line.help = true; });
    reader.addFlag("-h", [&line] { line.help = true; });
    reader.addText("--content", line.options.contentDir);
    reader.addText("--data", line.options.dataDir);
    reader.addText("--lang", line.options.language);
    reader.addText("--script", line.script);
    // The handler's own error parameter hides the outer one; the reader passes in the string to
    // fill.
    reader.addOption("--trace", [&line](const std::string& value, std::string& error) {
        // "--trace=" arrives as an empty value, which could name neither a file nor standard
        // output.
        if (value.empty()) {
            error = "--trace needs a value";
            return false;
        }
        line.trace = value;
        // Needed because trace is "-" by default: the text alone can't tell an explicit "--trace
        // -" from no option, and a monkey run writes a trace only when asked.
        line.traceGiven = true;
        return true;
    });
    reader.addOption("--monkey", [&line](const std::string& value, std::string& error) {
        return setMonkeyEvents(line.monkeyEvents, value, error);
    });
    // Only sets the flag; it has a meaning just for a monkey run, and giving it alone is not an
    // error here.
    reader.addFlag("--locked", [&line] { line.monkeyLocked = true; });
    reader.addOption("--soak", [&line](const std::string& value, std::string& error) {
        return setSoakTrips(line.soakTrips, value, error);
    });
    reader.addOption("--settings", [&line](const std::string& value, std::string& error) {
        return setSettingsFile(line.options.settingsFile, value, error);
    });
    reader.addFrameSize("--frame", line.options.frameWidth, line.options.frameHeight);
    reader.addOption("--seed", [&line](const std::string& value, std::string& error) {
        return setSeed(line.options.seed, value, error);
    });
    if (!reader.read(args, error))
        return false;
    // Reached only when every argument was accepted, so a failed parse leaves the caller's values
    // as they were.
    out = std::move(line);
    return true;
}

// The defaults and choices are typed out by hand, not taken from the fields or the handlers above,
// so a change to either has to be repeated here.
std::string SimCommandLine::usage() {
    return "usage: princess-sim [--content DIR] [--data DIR] [--frame WxH] [--lang CODE]\n"
           "                    [--seed N] [--script FILE|-] [--trace FILE|-]\n"
           "                    [--settings sqlite|file]\n"
           "                    [--monkey EVENTS [--locked] | --soak TRIPS]\n"
           "  --content DIR   the content pack (default: the pack of this build)\n"
           "  --data DIR      the writable directory; a new one is a fresh install\n"
           "                  (default: princess-data)\n"
           "  --frame WxH     the physical screen in pixels (default: 768x1024)\n"
           "  --lang CODE     the device's two-letter language (default: en)\n"
           "  --seed N        seeds the random source (default: 1)\n"
           "  --script FILE   the commands to run, '-' for standard input (default)\n"
           "  --trace FILE    where the JSON Lines trace goes, '-' for standard output "
           "(default)\n"
           "  --settings KIND where the settings are kept: sqlite (settings.sqlite, default)\n"
           "                  or file (settings.dat, our own crash-safe file)\n"
           "  --monkey N      plays N random events seeded by --seed instead of a script,\n"
           "                  checking the game after each; prints the figures, exits 3 on\n"
           "                  a fault (a trace only with --trace)\n"
           "  --locked        the monkey starts from a fresh install, levels locked\n"
           "  --soak N        N round trips between the level screen and each level; prints\n"
           "                  nodes, textures and resident memory after trip 10 and trip N\n";
}
