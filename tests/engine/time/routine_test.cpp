/*
 * Checks when the scheduler resumes coroutine routines: on the next frame, after a scaled or real
 * delay, on a condition, at a physics step or at the end of a frame. The rig advances the clock by
 * hand and then calls the scheduler's resume methods in a fixed order, so timing does not depend
 * on the machine. Further tests cover stopping by owner, nested routines and exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/scheduler.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// Drives a scheduler the way the scene does: one frame of dt scaled seconds with the given physics steps.
struct rig {
    // Declared before the scheduler, which is built from it.
    game_clock clock;
    scheduler s{clock};
    // The clock moves first, so deadlines are compared with the new time. Physics steps resume
    // before ordinary frame waits, and end-of-frame waits come last. The number of steps is the
    // caller's choice and is not derived from dt.
    void frame(double dt, int fixed_steps = 0) {
        ++clock.frame;
        clock.real_time += dt;
        clock.delta = dt * clock.time_scale;
        clock.time += clock.delta;
        for (int i = 0; i < fixed_steps; ++i) {
            ++clock.fixed_steps;
            s.resume_fixed_step();
        }
        s.resume_frame();
        s.resume_end_of_frame();
    }
};

// Counts before it waits, so the start itself already adds one. The counter is held by reference
// and must stay alive while the routine can still be resumed.
routine count_frames(int& n) {
    while (true) {
        ++n;
        co_await next_frame();
    }
}

routine after_seconds(double seconds, bool& fired) {
    co_await wait_seconds(seconds);
    fired = true;
}

// Its destructor shows when a routine's frame is destroyed. It writes through the pointer, so the
// log must still exist at that moment.
struct tracer {
    std::vector<std::string>* log;
    ~tracer() { log->push_back("locals destroyed"); }
};

routine traced(std::vector<std::string>& log) {
    tracer t{&log};
    log.push_back("begin");
    co_await wait_seconds(10);
    log.push_back("never");
}

routine inner(std::vector<std::string>& log) {
    log.push_back("inner begin");
    co_await wait_seconds(1);
    log.push_back("inner end");
}

routine outer(std::vector<std::string>& log) {
    log.push_back("outer begin");
    co_await inner(log);
    log.push_back("outer end");
}

} // namespace

TEST(routine, runs_to_its_first_wait_at_once_then_once_a_frame) {
    rig r;
    int n = 0;
    // Passing nullptr as owner starts a routine that belongs to no object.
    r.s.start(count_frames(n), nullptr);
    EXPECT_EQ(n, 1);
    r.frame(0.016);
    EXPECT_EQ(n, 2);
    r.frame(0.016);
    EXPECT_EQ(n, 3);
}

TEST(routine, wait_seconds_fires_at_the_deadline_not_before) {
    rig r;
    bool fired = false;
    r.s.start(after_seconds(1.0, fired), nullptr);
    for (int i = 0; i < 99; ++i) r.frame(0.01); // 0.99 s
    EXPECT_FALSE(fired);
    r.frame(0.01); // 1.00 s
    EXPECT_TRUE(fired);
    EXPECT_EQ(r.s.count(), 0u);
}

TEST(routine, time_scale_zero_freezes_scaled_waits_but_not_real_ones) {
    rig r;
    bool scaled = false, real = false;
    r.s.start(after_seconds(0.5, scaled), nullptr);
    // The flag is a parameter and not a capture: parameters are stored in the coroutine frame,
    // while captures live in the lambda object, which is gone after this statement although the
    // routine still waits.
    r.s.start(
        [](bool& f) -> routine {
            co_await wait_real_seconds(0.5);
            f = true;
        }(real),
        nullptr);
    r.clock.time_scale = 0;
    // 1.2 s of real time pass, well beyond both delays, but the scaled clock stands still.
    for (int i = 0; i < 60; ++i) r.frame(0.02);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    r.clock.time_scale = 1;
    // 25 frames of 0.02 s give the 0.5 s of scaled time that the first routine still needs.
    for (int i = 0; i < 25; ++i) r.frame(0.02);
    EXPECT_TRUE(scaled);
}

TEST(routine, zero_seconds_and_conditions_wait_for_the_next_frame) {
    rig r;
    bool fired = false;
    r.s.start(after_seconds(0, fired), nullptr);
    EXPECT_FALSE(fired);
    r.frame(0.016);
    EXPECT_TRUE(fired);

    bool gate = true, passed = false;
    r.s.start(
        [](bool& g, bool& p) -> routine {
            co_await wait_until([&g] { return g; });
            p = true;
        }(gate, passed),
        nullptr);
    EXPECT_FALSE(passed); // even a condition that already holds waits a frame
    r.frame(0.016);
    EXPECT_TRUE(passed);
}

TEST(routine, fixed_step_and_end_of_frame_waits) {
    rig r;
    int steps = 0, ends = 0;
    r.s.start(
        [](int& n) -> routine {
            while (true) {
                co_await next_fixed_step();
                ++n;
            }
        }(steps),
        nullptr);
    r.s.start(
        [](int& n) -> routine {
            while (true) {
                co_await end_of_frame();
                ++n;
            }
        }(ends),
        nullptr);
    // Both steps fall in one frame, so a routine that waits again after the first step must
    // already be resumed by the second.
    r.frame(0.05, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 1);
    r.frame(0.016, 0);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 2);
}

TEST(routine, stopping_destroys_the_frame_at_once) {
    rig r;
    std::vector<std::string> log;
    // Only the address is used, as the key under which the routine can be stopped.
    int owner = 0;
    const routine_id id = r.s.start(traced(log), &owner);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(r.s.is_running(id));
    r.s.stop_owned_by(&owner);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "locals destroyed"}));
    EXPECT_FALSE(r.s.is_running(id));
    // Goes past the 10 s deadline to show that the stopped routine does not wake up.
    r.frame(20);
    EXPECT_EQ(log.size(), 2u);
}

TEST(routine, a_routine_that_stops_itself_ends_after_it_suspends) {
    rig r;
    int owner = 0, after = 0;
    r.s.start(
        [](scheduler& s, const int* o, int& a) -> routine {
            co_await next_frame();
            // The routine is running here, so its frame cannot be destroyed yet. It goes on to the
            // next co_await and is removed there, which is why the increment below is not reached.
            s.stop_owned_by(o);
            co_await next_frame();
            ++a;
        }(r.s, &owner, after),
        &owner);
    r.frame(0.016);
    r.frame(0.016);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(r.s.count(), 0u);
}

TEST(routine, awaiting_a_routine_runs_it_inside) {
    rig r;
    std::vector<std::string> log;
    r.s.start(outer(log), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    // One frame finishes the inner routine and continues the outer one, without another frame in
    // between.
    r.frame(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST(routine, a_failing_routine_is_logged_and_stopped) {
    rig r;
    kolva_test::log_capture logs;
    r.s.start(
        []() -> routine {
            co_await next_frame();
            // The exception must not leave the frame call below; it ends this routine and reaches
            // the log with its message.
            throw std::runtime_error("boom");
        }(),
        nullptr);
    r.frame(0.016);
    EXPECT_TRUE(logs.contains("boom"));
    EXPECT_EQ(r.s.count(), 0u);
}
