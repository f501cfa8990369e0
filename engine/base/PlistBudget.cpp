/*
 * Keeps running totals of values and payload bytes; a refused request leaves them unchanged.
 */
#include "engine/base/PlistBudget.h"

namespace engine {

bool PlistBudget::takeValues(size_t n, std::string& why) {
    // Comparing with what remains, not with values_ + n, avoids overflow for a huge n.
    if (n > limits_.maxValues - values_) {
        why = "more than " + std::to_string(limits_.maxValues) + " values";
        return false;
    }
    values_ += n;
    return true;
}

bool PlistBudget::takeBytes(size_t n, std::string& why) {
    if (n > limits_.maxPayloadBytes - bytes_) {
        why = "more than " + std::to_string(limits_.maxPayloadBytes) + " bytes of strings and data";
        return false;
    }
    bytes_ += n;
    return true;
}

} // namespace engine
