#include "engine/time/loop_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

frame_plan loop_driver::advance(double real_elapsed, float time_scale) {
    frame_plan plan;
    plan.frame_dt = std::clamp(real_elapsed, 0.0, max_frame_dt);
    accumulator_ += plan.frame_dt * std::max(0.0f, time_scale);
    // A frame of exactly n steps must run n steps although 1/60 s sums are not exact in binary.
    constexpr double slack = 1e-9;
    int steps = static_cast<int>(std::floor((accumulator_ + slack) / fixed_step));
    if (steps > max_catch_up) {
        steps = max_catch_up;
        accumulator_ = 0; // drop the backlog rather than spiral
    } else {
        accumulator_ = std::max(0.0, accumulator_ - steps * fixed_step);
    }
    plan.fixed_steps = steps;
    return plan;
}

} // namespace engine
