/*
 * Checks how the loop driver turns uneven frame times into fixed steps of 0.02 s, carrying the
 * remainder from one call to the next.
 */
#include "engine/time/loop_driver.h"

#include <gtest/gtest.h>

using engine::loop_driver;

TEST(loop_driver, sixty_frames_a_second_give_fifty_steps) {
    loop_driver d;
    int steps = 0;
    // 300 frames of 1/60 s make 5 s, which hold 250 steps.
    for (int i = 0; i < 300; ++i) steps += d.advance(1.0 / 60.0, 1).fixed_steps;
    EXPECT_EQ(steps, 250);
}

TEST(loop_driver, a_step_falls_exactly_on_its_deadline) {
    loop_driver d;
    EXPECT_EQ(d.advance(0.019, 1).fixed_steps, 0);
    EXPECT_EQ(d.advance(0.001, 1).fixed_steps, 1); // 0.02 s reached
    EXPECT_EQ(d.advance(0.04, 1).fixed_steps, 2);
}

TEST(loop_driver, time_scale_scales_the_steps_and_zero_freezes_them) {
    loop_driver d;
    EXPECT_EQ(d.advance(0.1, 0).fixed_steps, 0);
    // 0.05 s of scaled time hold two steps and leave 0.01 s.
    EXPECT_EQ(d.advance(0.1, 0.5f).fixed_steps, 2);
    EXPECT_EQ(d.advance(0.1, 2).fixed_steps, 8);
}

TEST(loop_driver, a_stall_is_clamped_and_the_catch_up_capped) {
    loop_driver d;
    auto plan = d.advance(5.0, 1);
    EXPECT_DOUBLE_EQ(plan.frame_dt, loop_driver::max_frame_dt);
    EXPECT_EQ(plan.fixed_steps, loop_driver::max_catch_up);
    EXPECT_DOUBLE_EQ(d.pending(), 0); // the backlog is dropped, not carried
    // Negative time must not produce steps.
    EXPECT_EQ(d.advance(-1, 1).fixed_steps, 0);
}
