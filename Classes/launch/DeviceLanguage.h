#pragma once

#include <string>

// The platform's language numbers: the position of a two-letter language code in the list the
// Java side knows. The launch hands this number over before the title picks the game's own
// language index.
class DeviceLanguage {
public:
    // English's number, also used for every code the list does not know.
    static constexpr int kEnglish = 13;
    static int platformNumber(const std::string& code);
};
