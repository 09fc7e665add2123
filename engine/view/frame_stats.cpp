/*
 * Keeps every frame time and works out percentiles on demand, each time from a copy, so the
 * recorded order stays as it was.
 */
#include "engine/view/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

double frame_stats::percentile(double p) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    const double n = static_cast<double>(sorted.size());
    // With 4 frames, p 50 gives rank 2 and index 1, while p 99 gives ceil(3.96) = 4 and index 3.
    // The clamp below lifts rank 0, from p 0, to 1.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * n);
    const auto i = static_cast<std::size_t>(std::clamp(rank, 1.0, n)) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(i), sorted.end());
    return sorted[i];
}

std::string frame_stats::percentiles() const {
    char line[64];
    std::snprintf(line, sizeof line, "p50 %.2f ms, p99 %.2f ms", percentile(50), percentile(99));
    return line;
}

std::string frame_stats::summary(double wall_seconds) const {
    const double fps = wall_seconds > 0 ? static_cast<double>(frames()) / wall_seconds : 0;
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu, %.1f frames per second, frame time p50 %.2f ms, p99 %.2f ms",
                  frames(), fps, percentile(50), percentile(99));
    return line;
}

} // namespace engine
