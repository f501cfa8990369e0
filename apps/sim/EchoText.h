#pragma once

#include <string>

// Text from a script or a command line as our messages repeat it: a hostile token may be ten
// megabytes long or full of terminal control codes, and the message about it must stay one
// short, plain line.
namespace EchoText {

// How much of the text a message repeats.
constexpr size_t kMaxEchoed = 40;

// The first kMaxEchoed characters (control characters shown as '?'), followed by
// "... (N characters)" when there was more.
std::string excerpt(const std::string& text);

} // namespace EchoText
