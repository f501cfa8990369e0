/*
 * Turns script text into a list of commands and plays that list on a simulator. Parsing is all or
 * nothing: each line is cut at '#', its first word picks a grammar entry, and a LineReader checks
 * the arguments and fills one command, so the caller's script changes only when every line is
 * good. Running comes later and walks the list in order. Points written as "@NAME" stay names
 * until their command runs, because the node may only exist after earlier commands have changed
 * the scene.
 */
#include "Script.h"

#include "EchoText.h"
#include "NumberText.h"
#include "Simulator.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = ScriptCommand::Kind;

// LineReader keeps a reference to one of these, so entries must outlive the reading of a line;
// they live in the static table below.
struct Grammar {
    Kind kind;
    const char* usage; // what follows the command word
};

// Built on first use and kept for the life of the process. Each usage text that isn't empty starts
// with a space because wrongCount() appends it straight to the command word, as in "wait SECONDS".
// A new command needs an entry here, a case in LineReader::read(), in runCommand() and in
// ScriptCommand::word().
const std::map<std::string, Grammar>& grammar() {
    static const std::map<std::string, Grammar> table = {
        {"launch", {Kind::Launch, ""}},
        {"wait", {Kind::Wait, " SECONDS"}},
        {"frames", {Kind::Frames, " N"}},
        {"down", {Kind::Down, " X Y | @NAME"}},
        {"move", {Kind::Move, " X Y | @NAME"}},
        {"up", {Kind::Up, " X Y | @NAME"}},
        {"cancel", {Kind::Cancel, " X Y | @NAME"}},
        {"tap", {Kind::Tap, " X Y | @NAME"}},
        {"drag", {Kind::Drag, " X1 Y1 X2 Y2 [STEPS] (a point may be @NAME)"}},
        {"back", {Kind::Back, ""}},
        {"background", {Kind::Background, ""}},
        {"foreground", {Kind::Foreground, ""}},
        {"java", {Kind::Java, " NAME [ARG]"}},
        {"dump", {Kind::Dump, ""}},
        {"screenshot", {Kind::Screenshot, " FILE"}},
    };
    return table;
}

// The same six characters that stream extraction skips in the classic locale, so trim() and
// words() agree on where a token ends. With '\r' among them, files with Windows line endings parse
// the same.
const char* const kSpace = " \t\r\n\v\f";

// Strips both ends but keeps inner spacing, which file names and java arguments rely on. Text of
// nothing but space gives an empty string.
std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Reads one line's arguments into a command; the first mistake goes into message.
class LineReader {
public:
    // The tokens are cut from the member rest_, not from the parameter, which has been moved from
    // by then. This needs rest_ to be declared before tokens_, since members are initialised in
    // order of declaration.
    LineReader(const std::string& word, const Grammar& grammar, std::string rest,
               ScriptCommand& out)
        : word_(word), grammar_(grammar), rest_(std::move(rest)), tokens_(words(rest_)), out_(out) {
    }

    bool read() {
        switch (grammar_.kind) {
        case Kind::Launch:
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Dump:
            return expectEnd();
        case Kind::Wait:
            return readWait();
        case Kind::Frames:
            return readFrames();
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
        case Kind::Tap:
            return readPoint() && expectEnd();
        case Kind::Drag:
            return readDrag();
        case Kind::Java:
            return readJava();
        case Kind::Screenshot:
            return readScreenshot();
        }
        // Every enumerator returns above, so this is reached only for a value outside the enum.
        return false;
    }

    const std::string& message() const { return message_; }

private:
    // Returns false in every case, so that callers can set the message and fail in one return
    // statement; badNumber() works the same way.
    bool wrongCount() {
        message_ =
            "wrong number of arguments for " + word_ + " (usage: " + word_ + grammar_.usage + ")";
        return false;
    }

    bool badNumber(const std::string& token, const std::string& expected) {
        message_ = "bad number '" + EchoText::excerpt(token) + "' for " + word_ + ": " + expected;
        return false;
    }

    // next_ counts the tokens used so far. For a command without arguments it is still 0, so a
    // single extra word, as in "back now", is an error.
    bool expectEnd() { return next_ == tokens_.size() ? true : wrongCount(); }

    bool readWait() {
        if (tokens_.size() != 1)
            return wrongCount();
        double seconds = 0;
        // The upper bound is on the frame count, not on the seconds: the product must fit the int
        // that lround's result is cast to below.
        if (!NumberText::parseNumber(tokens_[0], seconds) || seconds < 0 || seconds * 60 > INT_MAX)
            return badNumber(tokens_[0], "seconds from 0 up");
        // Waiting is stored as whole frames at 60 a second, rounded to the nearest: 0.5 gives 30,
        // 0.51 gives 31 (from 30.6), and 0.008 gives 0 (from 0.48).
        out_.frames = static_cast<int>(std::lround(seconds * 60));
        return true;
    }

    // Parsed as long long and checked before the cast, so a number too big for int is refused
    // rather than wrapped.
    bool readCount(const std::string& token, long long least, int& out) {
        long long n = 0;
        if (!NumberText::parseInteger(token, n) || n < least || n > INT_MAX)
            return badNumber(token, "a whole number from " + std::to_string(least) + " up");
        out = static_cast<int>(n);
        return true;
    }

    bool readFrames() {
        if (tokens_.size() != 1)
            return wrongCount();
        return readCount(tokens_[0], 0, out_.frames);
    }

    // Uses up one token without checking that there is one; readPoint() makes sure of that first.
    bool readCoordinate(float& out) {
        const std::string& token = tokens_[next_++];
        double value = 0;
        if (!NumberText::parseNumber(token, value) || std::fabs(value) > 1e9)
            return badNumber(token, "a coordinate in design units");
        out = static_cast<float>(value);
        return true;
    }

    // Takes one token for "@NAME" or two for "X Y" and moves next_ past them, so points can follow
    // each other in either form.
    bool readPoint() {
        if (next_ >= tokens_.size())
            return wrongCount();
        ScriptPoint point;
        const std::string& token = tokens_[next_];
        // Looking at the first character needs no length check, as stream extraction never yields
        // an empty token.
        if (token[0] == '@') {
            if (token.size() == 1) {
                message_ = "'@' needs a node name for " + word_;
                return false;
            }
            point.name = token.substr(1);
            ++next_;
        } else {
            // Both coordinates must be there before either is read. For "tap 5" next_ is 0 and
            // there is one token, so 0 + 2 > 1 fails with the usage text.
            if (next_ + 2 > tokens_.size())
                return wrongCount();
            if (!readCoordinate(point.at.x) || !readCoordinate(point.at.y))
                return false;
        }
        out_.points.push_back(point);
        return true;
    }

    // The number of tokens depends on how the points are written, so the optional step count is
    // found by what is left after them. "drag @a 10 20 5" uses three of its four tokens for points
    // and takes 5 as the steps; "drag 1 2 3 4 5 6" has two left and is refused.
    bool readDrag() {
        out_.frames = Script::kDefaultDragSteps;
        if (!readPoint() || !readPoint())
            return false;
        if (next_ == tokens_.size())
            return true;
        if (next_ + 1 != tokens_.size())
            return wrongCount();
        // At least one step, since a drag with no moves would not be a drag.
        return readCount(tokens_[next_++], 1, out_.frames);
    }

    bool readJava() {
        if (tokens_.empty())
            return wrongCount();
        out_.name = tokens_[0];
        // The argument is cut from the raw text rather than joined from tokens, so spacing inside
        // it survives. Only white space comes before the name in rest_, so find() hits the name
        // itself and not a later repeat of it.
        out_.argument = trim(rest_.substr(rest_.find(out_.name) + out_.name.size()));
        return true;
    }

    bool readScreenshot() {
        // The whole rest of the line is the file name, so it may contain spaces.
        out_.name = trim(rest_);
        return out_.name.empty() ? wrongCount() : true;
    }

    std::string word_;
    const Grammar& grammar_;
    std::string rest_;
    std::vector<std::string> tokens_;
    size_t next_ = 0;
    ScriptCommand& out_;
    std::string message_;
};

bool parseLine(const std::string& raw, int number, std::vector<ScriptCommand>& out,
               Script::Error& error) {
    // Without a '#', find() gives npos and substr() keeps the whole line. The cut comes before any
    // other reading, so a '#' can't be part of a file name, node name or java argument.
    std::string text = trim(raw.substr(0, raw.find('#')));
    if (text.empty())
        return true;
    size_t wordEnd = text.find_first_of(kSpace);
    std::string word = text.substr(0, wordEnd);
    std::string rest = wordEnd == std::string::npos ? std::string() : text.substr(wordEnd);
    auto found = grammar().find(word);
    if (found == grammar().end()) {
        error = {number, "unknown command '" + EchoText::excerpt(word) + "'"};
        return false;
    }
    ScriptCommand command;
    command.kind = found->second.kind;
    command.line = number;
    LineReader reader(word, found->second, rest, command);
    if (!reader.read()) {
        error = {number, reader.message()};
        return false;
    }
    // Appended only after the line has been read in full, so a half-filled command never gets into
    // the list.
    out.push_back(std::move(command));
    return true;
}

// Reads a whole script, but never more than limit bytes: a script is typed or generated, and a
// device or an endless pipe named in its place must not be read for ever. A folder is refused
// by name.
bool readAtMost(const std::string& path, size_t limit, std::string& text, std::string& why) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Opening a folder for reading succeeds and only read() would fail, so it is caught here with
    // a clearer reason. If fstat() itself fails, reading goes ahead and reports its own error.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        // Standard input belongs to the process, so only a descriptor opened here is closed.
        if (!standardInput)
            ::close(fd);
        why = "it is a folder, not a script";
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // A pipe or terminal may hand over less than a full buffer, so only a count of 0 means the
        // end.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the call before any data came; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            why = std::strerror(errno);
            ok = false;
            break;
        }
        // Checked before appending, so text never grows past the limit; a script of exactly limit
        // bytes is accepted.
        if (text.size() + size_t(n) > limit) {
            why = "it is larger than " + std::to_string(limit >> 20) +
                  " MB, more than a script "
                  "may be";
            ok = false;
            break;
        }
        text.append(buffer, size_t(n));
    }
    if (!standardInput)
        ::close(fd);
    return ok;
}

// Where a point is now; false (with a log line) when its node is not in the running scene.
bool resolve(Simulator& sim, const ScriptCommand& command, const ScriptPoint& point,
             engine::Vec2& out) {
    // Plain coordinates pass through unchecked, even when they lie outside the screen.
    if (!point.isNamed()) {
        out = point.at;
        return true;
    }
    if (sim.centreOf(point.name, out))
        return true;
    engine::log("script:%d: no node named '%s' in the running scene; %s skipped", command.line,
                EchoText::excerpt(point.name).c_str(), ScriptCommand::word(command.kind));
    return false;
}

// Uses points[0] without a check because parsing gives each touch command exactly one point. When
// the name isn't found nothing is sent, not even a frame.
void runTouch(Simulator& sim, const ScriptCommand& command) {
    engine::Vec2 p;
    if (!resolve(sim, command, command.points[0], p))
        return;
    switch (command.kind) {
    case Kind::Down:
        sim.down(p);
        break;
    case Kind::Move:
        sim.move(p);
        break;
    case Kind::Up:
        sim.up(p);
        break;
    case Kind::Cancel:
        sim.cancel(p);
        break;
    // Tap is what remains here: runCommand() sends only the five touch kinds.
    default:
        sim.tap(p);
        break;
    }
}

// Both ends are found before the finger goes down, so a missing target skips the whole drag
// instead of leaving a touch half done. The end point is where the node was before the drag began.
void runDrag(Simulator& sim, const ScriptCommand& command) {
    engine::Vec2 from, to;
    if (resolve(sim, command, command.points[0], from) &&
        resolve(sim, command, command.points[1], to))
        sim.drag(from, to, command.frames);
}

} // namespace

std::string Script::Error::text() const {
    if (line <= 0)
        return "script: " + message;
    return "script:" + std::to_string(line) + ": " + message;
}

// Commands gather in a local list and are moved into out at the end, so after a failure out still
// holds what it held before. Blank and comment lines count too, which keeps the numbers in
// messages equal to those in an editor.
bool Script::parse(const std::string& source, Script& out, Error& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (!parseLine(line, number, commands, error))
            return false;
    out.commands_ = std::move(commands);
    return true;
}

bool Script::load(const std::string& path, Script& out, Error& error) {
    std::string text;
    std::string why;
    if (!readAtMost(path, kMaxBytes, text, why)) {
        error = {0, "cannot read " + EchoText::excerpt(path) + ": " + why};
        return false;
    }
    return parse(text, out, error);
}

bool Script::run(Simulator& sim) const {
    return run(sim, [] { return true; });
}

bool Script::run(Simulator& sim, const std::function<bool()>& keepGoing) const {
    for (const ScriptCommand& command : commands_) {
        // Asked before each command, so a command already under way is finished first.
        if (sim.stopped() || !keepGoing())
            return false;
        runCommand(sim, command);
    }
    // The last command may itself have stopped the simulator, which the check in the loop would
    // miss. Skipped commands don't count as failure.
    return !sim.stopped();
}

void Script::runCommand(Simulator& sim, const ScriptCommand& command) {
    switch (command.kind) {
    case Kind::Launch:
        sim.launch();
        break;
    case Kind::Wait:
    case Kind::Frames:
        // Both kinds carry a frame count by now, as parsing has already turned seconds into
        // frames.
        sim.frames(command.frames);
        break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Cancel:
    case Kind::Tap:
        runTouch(sim, command);
        break;
    case Kind::Drag:
        runDrag(sim, command);
        break;
    case Kind::Back:
        sim.back();
        break;
    case Kind::Background:
        sim.background();
        break;
    case Kind::Foreground:
        sim.foreground();
        break;
    case Kind::Java:
        // The result is dropped, as it is for screenshot: an unknown method or a picture that
        // can't be written doesn't end the run.
        sim.java(command.name, command.argument);
        break;
    case Kind::Dump:
        sim.dump();
        break;
    case Kind::Screenshot:
        sim.screenshot(command.name);
        break;
    }
}
