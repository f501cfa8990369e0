#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Walks a command line of flags ("--stats") and options with a value, given as the next
// argument or after '=' ("--frame 540x960", "--frame=540x960"). Each option's handler checks
// and stores its value; the first problem stops the walk with a message saying what is wrong.
class OptionReader {
public:
    using Flag = std::function<void()>;
    // Stores the value; false with a message when the value will not do.
    using Handler = std::function<bool(const std::string& value, std::string& error)>;

    void addFlag(const std::string& name, Flag set);
    void addOption(const std::string& name, Handler take);
    // An option whose value is any text but the empty one.
    void addText(const std::string& name, std::string& field);
    // --frame WxH, in pixels.
    void addFrameSize(const std::string& name, int& width, int& height);

    bool read(const std::vector<std::string>& args, std::string& error) const;

private:
    std::map<std::string, Flag> flags_;
    std::map<std::string, Handler> options_;
};
