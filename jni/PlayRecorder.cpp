/*
 * Builds a simulator script as text while a game is played. Each input becomes one command line
 * through command(), which first writes how many frames were stepped since the last command, then
 * the line, and then notes whether that line steps a frame itself when played. Comments go
 * straight into the script and leave the frame count alone. text() adds the frames still pending
 * without changing anything, so it can be called in the middle of a play.
 */
#include "PlayRecorder.h"

#include <cstdio>

namespace {

const char* commandOf(HostSession::TouchPhase phase) {
    switch (phase) {
    case HostSession::TouchPhase::Began:
        return "down";
    case HostSession::TouchPhase::Moved:
        return "move";
    case HostSession::TouchPhase::Ended:
        return "up";
    // Cancelled falls here, with any value the cases above do not name.
    default:
        return "cancel";
    }
}

std::string sizeText(engine::Size size) {
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g", double(size.width), double(size.height));
    return text;
}

// A script's line ends at a new line and its comment at '#', and the argument is trimmed: an
// argument with any of these cannot be written so that it reads back the same.
bool scriptCanHold(const std::string& argument) {
    if (argument.find_first_of("#\r\n\v\f") != std::string::npos)
        return false;
    // front() and back() below are undefined on an empty string, so it must return here.
    if (argument.empty())
        return true;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    return !isBlank(argument.front()) && !isBlank(argument.back());
}

bool isNameWord(const std::string& name) {
    if (name.empty())
        return false;
    // A space in the name would make the rest of it read as the argument, so just ASCII letters,
    // digits and underscores pass.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// The host's word for the language, as a comment can hold it.
std::string plainWord(const std::string& text) {
    std::string word;
    // At most 16 characters are kept, and others than these become '?': "de DE" gives "de?DE". A
    // new line can therefore not end the comment early.
    for (char c : text.substr(0, 16))
        word += ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-')
                    ? c
                    : '?';
    return word.empty() ? "?" : word;
}

} // namespace

// Nine significant digits read back as the same single-precision number.
std::string PlayRecorder::point(engine::Vec2 p) {
    char text[64];
    // 0.1f is written as 0.100000001. Two such numbers, even with sign and exponent, fit well
    // within the 64 characters.
    std::snprintf(text, sizeof text, "%.9g %.9g", double(p.x), double(p.y));
    return text;
}

void PlayRecorder::launched(engine::Size view, const std::string& hostLanguage) {
    const std::string language = plainWord(hostLanguage);
    comment("played on a " + sizeText(view) + " surface in the language " + language);
    comment("again: princess-sim --frame " + std::to_string(int(view.width)) + "x" +
            std::to_string(int(view.height)) + " --lang " + language +
            " --script THIS_FILE, on a copy of the data folder the play began with (a fresh "
            "one after princess --reset)");
    // Launching steps no frame of its own, so the frames after it are counted in full.
    command("launch", false);
}

void PlayRecorder::viewResized(engine::Size view) {
    comment("the surface became " + sizeText(view) + "; the touches below are in design units");
}

// Writes at most one command a call: it returns after the first point that belongs to the script's
// finger.
void PlayRecorder::touched(HostSession::TouchPhase phase, const Touches& designPoints) {
    for (const auto& [id, at] : designPoints) {
        if (phase == HostSession::TouchPhase::Began && !fingerDown_) {
            fingerDown_ = true;
            finger_ = id;
        } else if (!fingerDown_ || id != finger_) {
            // Noted once until the script's finger lifts, or a second finger's moves would fill
            // the script with the same comment.
            if (!othersNoted_)
                comment("another finger touched here; a script has one, so it is left out");
            othersNoted_ = true;
            continue;
        }
        if (phase == HostSession::TouchPhase::Ended ||
            phase == HostSession::TouchPhase::Cancelled) {
            // From here the next finger to go down becomes the script's finger, whatever its id.
            fingerDown_ = false;
            othersNoted_ = false;
        }
        command(std::string(commandOf(phase)) + " " + point(at), true);
        return;
    }
}

void PlayRecorder::backKey() {
    command("back", false);
}

void PlayRecorder::background() {
    command("background", false);
}

void PlayRecorder::foreground() {
    command("foreground", false);
}

void PlayRecorder::nativeMethod(const std::string& method, const std::string& argument) {
    if (!isNameWord(method) || !scriptCanHold(argument)) {
        comment("the Java side called a native method here with text a script line cannot "
                "hold; left out");
        return;
    }
    // With no argument the line ends at the name, with no trailing space.
    command(argument.empty() ? "java " + method : "java " + method + " " + argument, false);
}

void PlayRecorder::writeFramesSinceLastCommand() {
    // The frame a touch command steps by itself is taken off: a touch followed by 5 frames writes
    // "frames 4". Zero or less writes nothing.
    const long gap = frames_ - (owesFrame_ ? 1 : 0);
    if (gap > 0)
        script_ += "frames " + std::to_string(gap) + "\n";
    // The total takes the full count, the touch's own frame included, so framesRecorded() tells
    // the frames really stepped.
    totalFrames_ += frames_;
    frames_ = 0;
}

void PlayRecorder::command(const std::string& line, bool stepsAFrame) {
    // Must come before owesFrame_ is set below, because the gap depends on what the previous
    // command was.
    writeFramesSinceLastCommand();
    script_ += line + "\n";
    owesFrame_ = stepsAFrame;
}

void PlayRecorder::comment(const std::string& line) {
    script_ += "# " + line + "\n";
}

std::string PlayRecorder::text() const {
    // The same sum as in writeFramesSinceLastCommand(), but frames_ stays as it is, so the next
    // command still writes these frames.
    const long gap = frames_ - (owesFrame_ ? 1 : 0);
    return gap > 0 ? script_ + "frames " + std::to_string(gap) + "\n" : script_;
}
