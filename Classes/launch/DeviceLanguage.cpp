/*
 * Finds a language code's number by searching a fixed list.
 */
#include "launch/DeviceLanguage.h"

#include <array>

namespace {

// The position is the number: inserting a code shifts all later ones, and "en" must stay at index
// 13 to match kEnglish.
constexpr std::array<const char*, 55> kCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

} // namespace

int DeviceLanguage::platformNumber(const std::string& code) {
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (code == kCodes[i])
            return static_cast<int>(i);
    return kEnglish;
}
