#pragma once

#include <string>
#include <vector>

// Frame times of a run, for --stats.
class FrameStats {
public:
    static constexpr double kSlowFrameSeconds = 0.0167;

    void record(double seconds) { times_.push_back(seconds); }
    size_t count() const { return times_.size(); }
    // Seconds; 0 with no frames. The percentile is the nearest-rank one.
    double median() const;
    double percentile(double p) const;
    double worst() const;
    size_t slowFrames() const;
    // "frames 600, median 16.7 ms, 99th percentile 18.1 ms, worst 25.0 ms, over 16.7 ms: 3"
    std::string report() const;

private:
    std::vector<double> sorted() const;

    std::vector<double> times_;
};
