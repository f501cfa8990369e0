/*
 * Holds only the raw frame times and works out each figure when asked. The median and the
 * percentile each sort a fresh copy, so the recorded order stays untouched and the cost falls on
 * the report, not on the frames. Times stay in seconds until report() prints them as milliseconds.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> FrameStats::sorted() const {
    std::vector<double> out = times_;
    std::sort(out.begin(), out.end());
    return out;
}

double FrameStats::median() const {
    std::vector<double> s = sorted();
    if (s.empty())
        return 0;
    size_t mid = s.size() / 2;
    // An even count has no middle time, so the two around it are averaged: 10, 16, 18 and 30 ms
    // give 17.
    return s.size() % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
}

double FrameStats::percentile(double p) const {
    std::vector<double> s = sorted();
    if (s.empty())
        return 0;
    // Nearest rank: the smallest time that at least p percent of the frames do not exceed.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) * static_cast<double>(s.size()) / 100.0);
    // Ranks count from 1: for 200 frames, p 99 gives rank 198 and index 197. p 0 gives rank 0,
    // which must not wrap below the first index.
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return s[std::min(index, s.size() - 1)];
}

double FrameStats::worst() const {
    return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
}

size_t FrameStats::slowFrames() const {
    return static_cast<size_t>(std::count_if(times_.begin(), times_.end(),
                                             [](double t) { return t > kSlowFrameSeconds; }));
}

std::string FrameStats::report() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "frames %zu, median %.1f ms, 99th percentile %.1f ms, worst %.1f ms, "
                  "over %.1f ms: %zu",
                  count(), median() * 1000, percentile(99) * 1000, worst() * 1000,
                  kSlowFrameSeconds * 1000, slowFrames());
    return line;
}
