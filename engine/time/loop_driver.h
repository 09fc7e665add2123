#pragma once
// Turns elapsed real time into one frame's plan: its frame time and how many fixed physics steps it runs.
// The window feeds it measured times; the headless runner feeds it exact ones.

namespace engine {

struct frame_plan {
    double frame_dt = 0; // real seconds this frame stands for (clamped)
    int fixed_steps = 0; // physics steps of fixed_step scaled seconds to run this frame
};

class loop_driver {
public:
    static constexpr double fixed_step = 0.02;
    static constexpr double max_frame_dt = 0.25; // a longer stall (debugger, drag) counts as this much
    static constexpr int max_catch_up = 8;       // physics steps per frame at the most; the rest is dropped

    // Plans the next frame after real_elapsed seconds; time_scale scales the time the physics steps eat.
    frame_plan advance(double real_elapsed, float time_scale);
    // Scaled time accumulated towards the next physics step.
    double pending() const { return accumulator_; }
    void reset() { accumulator_ = 0; }

private:
    double accumulator_ = 0;
};

} // namespace engine
