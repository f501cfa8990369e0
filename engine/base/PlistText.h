#pragma once

#include "engine/base/PlistValue.h"

#include <cstdint>
#include <string>

namespace engine {

// The text forms of property-list values, shared by the XML reader and checked strictly: a
// value that means nothing is an error, never a silent zero.

// Appends a code point as UTF-8 (U+FFFD for one that is no character).
void appendUtf8(uint32_t code, std::string& out);
// "#65" or "#x41" (the text between '&' and ';'): false unless it names a character XML allows.
bool parseCharacterReference(const std::string& name, uint32_t& code);
// Decimal, or hexadecimal after "0x", with a sign, blanks around; anything that fits 64 bits
// signed, or unsigned when positive.
bool parsePlistInteger(const std::string& text, PlistValue& out);
// A C-locale real, "nan" and "inf" included; blanks around.
bool parsePlistReal(const std::string& text, double& out);
// "2001-01-01T00:00:00Z" as seconds since that moment.
bool parsePlistDate(const std::string& text, double& seconds);

} // namespace engine
