#include "SimCommandLine.h"

#include "NumberText.h"

#include <functional>
#include <map>

namespace {

using Setter = std::function<bool(SimCommandLine&, const std::string&, std::string&)>;

bool setSeed(SimCommandLine& line, const std::string& value, std::string& error) {
    long long seed = 0;
    if (!NumberText::parseInteger(value, seed) || seed < 0 || seed > 0xffffffffLL) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
        return false;
    }
    line.options.seed = static_cast<uint32_t>(seed);
    return true;
}

bool setFrame(SimCommandLine& line, const std::string& value, std::string& error) {
    if (!NumberText::parseFrameSize(value, line.options.frameWidth, line.options.frameHeight)) {
        error = "--frame needs WIDTHxHEIGHT in pixels, two whole numbers from 1 to " +
                std::to_string(NumberText::kMaxFrameSide) + " (such as 540x960), not '" + value +
                "'";
        return false;
    }
    return true;
}

bool setText(std::string& field, const char* option, const std::string& value, std::string& error) {
    if (value.empty()) {
        error = std::string(option) + " needs a value";
        return false;
    }
    field = value;
    return true;
}

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table = {
        {"--content",
         [](SimCommandLine& l, const std::string& v, std::string& e) {
             return setText(l.options.contentDir, "--content", v, e);
         }},
        {"--data", [](SimCommandLine& l, const std::string& v,
                      std::string& e) { return setText(l.options.dataDir, "--data", v, e); }},
        {"--lang", [](SimCommandLine& l, const std::string& v,
                      std::string& e) { return setText(l.options.language, "--lang", v, e); }},
        {"--script", [](SimCommandLine& l, const std::string& v,
                        std::string& e) { return setText(l.script, "--script", v, e); }},
        {"--trace", [](SimCommandLine& l, const std::string& v,
                       std::string& e) { return setText(l.trace, "--trace", v, e); }},
        {"--frame", setFrame},
        {"--seed", setSeed},
    };
    return table;
}

} // namespace

bool SimCommandLine::parse(const std::vector<std::string>& args, SimCommandLine& out,
                           std::string& error) {
    SimCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        size_t equals = option.find('=');
        if (option.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            inlineValue = true;
        }
        auto setter = setters().find(option);
        if (setter == setters().end()) {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!setter->second(line, value, error))
            return false;
    }
    out = std::move(line);
    return true;
}

std::string SimCommandLine::usage() {
    return "usage: princess-sim [--content DIR] [--data DIR] [--frame WxH] [--lang CODE]\n"
           "                    [--seed N] [--script FILE|-] [--trace FILE|-]\n"
           "  --content DIR   the content pack (default: the pack of this build)\n"
           "  --data DIR      the writable directory; a new one is a fresh install\n"
           "                  (default: princess-data)\n"
           "  --frame WxH     the physical screen in pixels (default: 768x1024)\n"
           "  --lang CODE     the device's two-letter language (default: en)\n"
           "  --seed N        seeds the random source (default: 1)\n"
           "  --script FILE   the commands to run, '-' for standard input (default)\n"
           "  --trace FILE    where the JSON Lines trace goes, '-' for standard output "
           "(default)\n";
}
