#pragma once
// The clocks of a running scene. Game code reads time from here, never from the system clock.
#include <cstdint>

namespace engine {

struct game_clock {
    double time = 0;           // scaled seconds since the scene started
    double delta = 0;          // scaled seconds of the current frame (0 while the time scale is 0)
    double real_time = 0;      // unscaled seconds since the scene started
    double real_delta = 0;     // unscaled seconds of the current frame
    double fixed_time = 0;     // scaled seconds of physics steps taken
    double fixed_delta = 0.02; // scaled seconds of one physics step
    float time_scale = 1;      // 0 freezes scaled time, timed waits and physics steps, not frames
    int target_frame_rate = 60;
    std::uint64_t frame = 0;        // frames run so far
    std::uint64_t fixed_steps = 0;  // physics steps run so far
};

} // namespace engine
