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
    int holds = 0; // while above 0 the platform holds the game (an ad over it): scale 0 whatever time_scale says
    int target_frame_rate = 60;
    std::uint64_t frame = 0;       // frames run so far
    std::uint64_t fixed_steps = 0; // physics steps run so far

    // The scale the frame runs at: time_scale, or 0 while held.
    float scale() const { return holds > 0 ? 0.0f : time_scale; }
};

} // namespace engine
