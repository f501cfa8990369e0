#pragma once

#include <string>

// Strict readers of the numbers that scripts and command lines carry: the whole text must be the
// number, with nothing before or after it.
namespace NumberText {

// The largest frame side we accept; a bigger off-screen surface would not be made anyway.
constexpr int kMaxFrameSide = 16384;

// A decimal integer with an optional sign, within long long.
bool parseInteger(const std::string& text, long long& out);
// A finite decimal number ("3", "-2.5", "1e3"); no hexadecimal, infinity or NaN.
bool parseNumber(const std::string& text, double& out);
// "WxH" (or "WXH") of two positive whole numbers of at most kMaxFrameSide each.
bool parseFrameSize(const std::string& text, int& width, int& height);

} // namespace NumberText
