#pragma once

#include <string>
#include <utility>
#include <vector>

// Frame times of a run, for --stats. A frame may be told which scene it drew, so the worst frame
// of each scene shows: a level's first frame, built and decoded while the child waits, hides in
// a run's overall figures.
class FrameStats {
public:
    static constexpr double kSlowFrameSeconds = 0.0167;

    // One scene's worst frame and how many frames it drew.
    struct SceneWorst {
        std::string scene;
        double worst = 0;
        size_t frames = 0;
    };

    void record(double seconds) { times_.push_back(seconds); }
    // A frame that ended with this scene running (the frame that switched to it counts as its
    // first, since it built and drew it). An empty name counts as no scene.
    void record(double seconds, const std::string& scene);
    size_t count() const { return times_.size(); }
    // Seconds; 0 with no frames. The percentile is the nearest-rank one.
    double median() const;
    double percentile(double p) const;
    double worst() const;
    size_t slowFrames() const;
    // "frames 600, median 16.7 ms, 99th percentile 18.1 ms, worst 25.0 ms, over 16.7 ms: 3"
    std::string report() const;
    // In the order the scenes first ran; a scene run again adds to its own row.
    const std::vector<SceneWorst>& worstPerScene() const { return scenes_; }
    // "worst frame per scene: LevelScreen 12.0 ms (240 frames), HelloWorld 45.5 ms (600 frames)";
    // empty when no frame named its scene.
    std::string sceneReport() const;

private:
    std::vector<double> sorted() const;
    SceneWorst& rowOf(const std::string& scene);

    std::vector<double> times_;
    std::vector<SceneWorst> scenes_;
};
