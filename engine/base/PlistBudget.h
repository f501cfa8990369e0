#pragma once

#include "engine/base/PlistLimits.h"

#include <cstddef>
#include <string>

namespace engine {

// Counts what a reader has built against the limits, so that every way of making a tree (long
// files, shared binary objects) runs out at the same place.
class PlistBudget {
public:
    explicit PlistBudget(const PlistLimits& limits) : limits_(limits) {}

    bool takeValues(size_t n, std::string& why);
    bool takeBytes(size_t n, std::string& why);
    size_t valuesLeft() const { return limits_.maxValues - values_; }

private:
    const PlistLimits& limits_;
    size_t values_ = 0;
    size_t bytes_ = 0;
};

} // namespace engine
