#pragma once
// Frame times of a play session: each whole frame (input, update, draw and present, not the wait that holds
// the frame rate), summed up on exit as frames, frames per second and the 50th and 99th percentile times.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class frame_stats {
public:
    // One frame that took the given milliseconds of work.
    void add(double ms) { times_.push_back(ms); }
    std::size_t frames() const { return times_.size(); }
    // The nearest-rank percentile (p from 0 to 100) of the frame times in ms: the smallest time that at least
    // p % of the frames do not exceed; 0 without frames.
    double percentile(double p) const;
    // "frames 1200, 59.9 frames per second, frame time p50 2.41 ms, p99 7.90 ms"; frames per second count
    // the frames over the seconds of real time the session lasted (waits included).
    std::string summary(double wall_seconds) const;
    // "p50 2.41 ms, p99 7.90 ms"
    std::string percentiles() const;

private:
    std::vector<double> times_;
};

} // namespace engine
