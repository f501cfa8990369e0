/*
 * Keeps frame times in the order they are recorded and works out the figures only when asked. The
 * median and the percentile each sort a fresh copy of the whole list, so a report sorts twice and
 * its cost grows with the length of the run. The scene rows are updated as frames arrive and hold
 * just a maximum and a count.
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
    // For 10, 12, 14 and 30 ms, mid is 2 and the result is (12 + 14) / 2 = 13 ms.
    return s.size() % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
}

double FrameStats::percentile(double p) const {
    std::vector<double> s = sorted();
    if (s.empty())
        return 0;
    // Nearest rank: the smallest time that at least p percent of the frames do not exceed.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) * static_cast<double>(s.size()) / 100.0);
    // Ranks count from 1, indexes from 0: with 600 frames the 99th percentile has rank 594, index
    // 593. Rank 0, from p = 0, must not reach the subtraction, where size_t would wrap round.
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

void FrameStats::record(double seconds, const std::string& scene) {
    // Goes first, so a frame without a scene still counts in the overall figures.
    record(seconds);
    if (scene.empty())
        return;
    SceneWorst& row = rowOf(scene);
    row.worst = std::max(row.worst, seconds);
    ++row.frames;
}

// The reference points into scenes_ and holds only until another row is added.
FrameStats::SceneWorst& FrameStats::rowOf(const std::string& scene) {
    auto found = std::find_if(scenes_.begin(), scenes_.end(),
                              [&scene](const SceneWorst& row) { return row.scene == scene; });
    if (found != scenes_.end())
        return *found;
    scenes_.push_back(SceneWorst{scene, 0, 0});
    return scenes_.back();
}

std::string FrameStats::sceneReport() const {
    std::string text;
    for (const SceneWorst& row : scenes_) {
        char entry[160];
        std::snprintf(entry, sizeof entry, "%s %.1f ms (%zu frames)", row.scene.c_str(),
                      row.worst * 1000, row.frames);
        text += (text.empty() ? "worst frame per scene: " : ", ") + std::string(entry);
    }
    return text;
}
