/*
 * Looks up an argument as a flag first, then as an option split at its first '='. Handlers run at
 * once, in command line order, so what earlier arguments stored stays stored when a later one
 * fails. The handlers made by addText and addFrameSize refer to the caller's variables, which must
 * outlive the calls to read.
 */
#include "OptionReader.h"

#include "EchoText.h"
#include "NumberText.h"

namespace {

// "--name=value" gives the name and the value; anything else stays whole, with no value.
bool splitInlineValue(std::string& option, std::string& value) {
    size_t equals = option.find('=');
    if (option.compare(0, 2, "--") != 0 || equals == std::string::npos)
        return false;
    // The value is copied out before resize cuts it off; "--a=b=c" gives "--a" and "b=c".
    value = option.substr(equals + 1);
    option.resize(equals);
    return true;
}

} // namespace

void OptionReader::addFlag(const std::string& name, Flag set) {
    flags_[name] = std::move(set);
}

void OptionReader::addOption(const std::string& name, Handler take) {
    options_[name] = std::move(take);
}

void OptionReader::addText(const std::string& name, std::string& field) {
    // The name is captured by copy because the handler outlives this call.
    addOption(name, [name, &field](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = name + " needs a value";
            return false;
        }
        field = value;
        return true;
    });
}

void OptionReader::addFrameSize(const std::string& name, int& width, int& height) {
    addOption(name, [name, &width, &height](const std::string& value, std::string& error) {
        if (NumberText::parseFrameSize(value, width, height))
            return true;
        error = name + " needs WIDTHxHEIGHT in pixels, two whole numbers from 1 to " +
                std::to_string(NumberText::kMaxFrameSide) + " (such as 540x960), not '" +
                EchoText::excerpt(value) + "'";
        return false;
    });
}

bool OptionReader::read(const std::vector<std::string>& args, std::string& error) const {
    for (size_t i = 0; i < args.size(); ++i) {
        // The whole argument must match, so "--stats=1" does not set off a flag named "--stats".
        auto flag = flags_.find(args[i]);
        if (flag != flags_.end()) {
            flag->second();
            continue;
        }
        std::string option = args[i];
        std::string value;
        bool inlineValue = splitInlineValue(option, value);
        auto handler = options_.find(option);
        if (handler == options_.end()) {
            error = "unknown option '" + EchoText::excerpt(args[i]) + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, even "--other", and ++i keeps the
            // loop from reading it again. "--name=" never comes here: its empty value goes to the
            // handler.
            value = args[++i];
        }
        if (!handler->second(value, error))
            return false;
    }
    return true;
}
