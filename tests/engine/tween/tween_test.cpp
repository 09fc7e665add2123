/*
 * Runs tweens inside a real scene and checks where objects stand after a known number of frames.
 * The fixture advances the scene by fixed real time without physics steps; the scene's
 * tween_runner holds the running tweens, writes their values and calls their callbacks. Values on
 * the way are compared with a tolerance, but end values exactly, because a finished tween has to
 * write its target itself. The shake_path test needs no scene and checks the generated offsets
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_runner.h"

using namespace engine;

namespace {
// GoogleTest builds a new fixture for each test, so scenes and their tweens are not shared. The
// default frame of 0.1 s makes ten frames one second.
struct tween_test : ::testing::Test {
    scene s;
    // One frame of `dt` real seconds without physics steps.
    void frame(double dt = 0.1) { s.run_frame({dt, 0}); }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // The lookup gives null while the scene has no runner, which counts as no tweens.
    std::size_t running() const {
        const tween_runner* r = tween_runner::find(s);
        return r ? r->count() : 0;
    }
};

// With a linear curve the value is proportional to the elapsed time, so the expected numbers can
// be worked out by hand.
const tween_options linear{.ease = ease::linear};

// Starts a 0.3 s move and waits 0.3 s, as a breaking object flies off and is then removed.
class flinger : public component {
    KOLVA_COMPONENT(flinger)
public:
    // Makes the update act once; otherwise each frame would start another move and another wait.
    bool fired = false;
    vec3 seen_at_wake;
    void on_update() override {
        if (fired) return;
        fired = true;
        // The move and the wait begin in the same update and last equally long, so the routine
        // wakes on the frame in which the tween should end.
        tween::move(object(), {3, 0, 0}, 0.3, linear);
        start_routine(wait_then_look());
    }
    routine wait_then_look() {
        co_await wait_seconds(0.3);
        seen_at_wake = object().position();
    }
};
const class_desc& flinger::static_desc() {
    static const class_desc d = describe<flinger>("flinger").base<component>().done();
    return d;
}
} // namespace

TEST_F(tween_test, a_move_reaches_its_target_exactly_at_its_duration_and_not_before) {
    game_object& parent = s.create("parent");
    parent.local_position = {5, 0, 0};
    game_object& child = s.create("child", &parent);
    game_object& other = s.create("other");
    int done = 0, child_done = 0;
    // Move takes a world position although the child is stored relative to its parent, while
    // move_local below writes the local position directly.
    tween::move(child, {10, 4, -2}, 1.0, {.ease = ease::linear, .on_complete = [&] { ++child_done; }});
    tween::move_local(other, {1, 2, 3}, 1.0, {.ease = ease::out_cubic, .on_complete = [&] { ++done; }});

    frames(9);
    EXPECT_NEAR(child.position().x, 9.5f, 1e-4f); // 5 + 0.9 x 5
    EXPECT_NE(child.position(), (vec3{10, 4, -2}));
    EXPECT_NE(other.local_position, (vec3{1, 2, 3}));
    EXPECT_EQ(done + child_done, 0);

    // Adding 0.1 ten times in double precision falls just short of 1, so ending on this tenth
    // frame must not depend on that rounding.
    frame();
    EXPECT_EQ(child.position(), (vec3{10, 4, -2}));
    EXPECT_EQ(child.local_position, (vec3{5, 4, -2})); // the world target through the parent
    EXPECT_EQ(other.local_position, (vec3{1, 2, 3}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(child_done, 1);

    frames(3);
    EXPECT_EQ(done, 1); // once
    EXPECT_FALSE(tween::is_tweening(other));
    EXPECT_EQ(running(), 0u);
}

TEST_F(tween_test, axis_and_relative_tweens_write_only_what_they_animate) {
    game_object& o = s.create("pickup");
    o.local_position = {1, 2, -1.5f};
    // A drop: x and y each on their own curve, z bouncing down to -0.5, all in 0.6 s.
    int z_updates = 0;
    // Three tweens write the same vector at the same time. Each may touch only its own component,
    // or the last one to run would undo the others.
    tween::move_axis(o, tween::axis::x, 4, 0.6, {.ease = ease::out_sine});
    tween::move_axis(o, tween::axis::y, -2, 0.6, {.ease = ease::out_sine});
    tween::move_axis(o, tween::axis::z, -0.5f, 0.6, {.ease = ease::out_bounce, .on_update = [&] { ++z_updates; }});
    o.local_euler = {0, 0, 30};
    tween::rotate(o, {0, 0, 90}, 0.6, {.ease = ease::linear, .relative = true});
    // Three frames of 0.2 s cover the full 0.6 s.
    frames(3, 0.2);
    EXPECT_EQ(o.position(), (vec3{4, -2, -0.5f}));
    EXPECT_EQ(o.local_euler, (vec3{0, 0, 120})); // 90 more than where it was when it began
    // The update callback also runs on the frame that finishes the tween.
    EXPECT_EQ(z_updates, 3);
}

TEST_F(tween_test, a_routine_waiting_as_long_as_a_tween_made_in_a_frame_sees_it_at_its_end) {
    game_object& o = s.create("obstacle");
    flinger& f = o.add_component<flinger>();
    // Without this the flinger's own tween would create the runner, and the order of the two
    // updates would be another one than the test wants.
    tween::scale(s.create("other"), 2.0f, 1.0); // the runner now exists and updates after the flinger
    frame();                                    // starts the component; its update makes the tween and the wait
    ASSERT_TRUE(f.fired);
    EXPECT_EQ(o.position(), (vec3{})); // a tween made during a frame first moves on the next
    frame();
    EXPECT_NEAR(o.position().x, 1.0f, 1e-5f);
    // The animation reaches 0.3 s on the second of these frames. The routine wakes on that same
    // frame, so the tween must have written its end before the routine looks.
    frames(2);
    EXPECT_EQ(f.seen_at_wake, (vec3{3, 0, 0}));
}

TEST_F(tween_test, time_scale_0_freezes_scaled_tweens_but_not_real_time_ones) {
    float scaled = 0, real = 0;
    tween::value(
        s, 0.0f, 1.0f, 0.5, [&](float v) { scaled = v; }, linear);
    tween::value(s, 0.0f, 1.0f, 0.5, [&](float v) { real = v; }, {.ease = ease::linear, .real_time = true});
    s.clock().time_scale = 0;
    // 0.4 s of real time is 0.8 of the 0.5 s duration; the scaled clock has not moved.
    frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.8f, 1e-5f);
    frame();
    EXPECT_EQ(real, 1.0f);
    s.clock().time_scale = 1;
    // The scaled tween now needs the full five frames, as the frozen time did not count.
    frames(4);
    EXPECT_NEAR(scaled, 0.8f, 1e-5f);
    frame();
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(tween_test, a_shake_moves_about_its_rest_value_within_its_strength_and_returns_to_it) {
    // A function pointer and a pointer to the animated member let one loop test all three kinds of
    // shake.
    struct shake_case {
        const char* name;
        tween_handle (*start)(game_object&, double, shake_def, tween_options);
        vec3 game_object::*value;
        vec3 strength;
    };
    const shake_case cases[] = {
        {"position", tween::shake_position, &game_object::local_position, {0.5f, 0.5f, 0}},
        {"rotation", tween::shake_rotation, &game_object::local_euler, {15, 15, 15}},
        {"scale", tween::shake_scale, &game_object::local_scale, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_object& o = s.create(c.name);
        // A rest value that is neither 0 nor 1 shows that the shake returns to the object's own
        // value and not to a default.
        const vec3 rest{1.44f, 1.44f, 1.44f};
        o.*c.value = rest;
        int done = 0;
        c.start(o, 0.3, {.strength = c.strength, .vibrato = 30, .randomness = 90},
                {.ease = ease::flash, .on_complete = [&] { ++done; }});
        // The limits below would also hold for an object that stands still, so real movement is
        // checked separately.
        bool moved = false;
        // 14 frames are 0.28 s, just short of the 0.3 s duration; the frame after the loop is the
        // last.
        for (int i = 0; i < 14; ++i) {
            frame(0.02);
            const vec3 d = o.*c.value - rest;
            moved = moved || d.length() > 0.01f;
            // The limit holds for each axis by itself. In the position case z has strength 0 and
            // so must stay at rest.
            EXPECT_LE(std::abs(d.x), c.strength.x + 1e-5f);
            EXPECT_LE(std::abs(d.y), c.strength.y + 1e-5f);
            EXPECT_LE(std::abs(d.z), c.strength.z + 1e-5f);
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(done, 0);
        frame(0.02); // 0.3 s
        EXPECT_EQ(o.*c.value, rest);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(tween_test, a_new_shake_replaces_the_running_one_and_the_object_comes_back_to_rest) {
    game_object& o = s.create("house");
    // An angle other than 0 would expose a second shake that took the wobbling angle as its rest
    // value.
    o.local_euler = {0, 0, 40};
    o.local_scale = {2, 2, 2};
    int first_done = 0;
    const shake_def hit{.strength = {15, 15, 15}, .vibrato = 30, .randomness = 90};
    tween::shake_rotation(o, 0.3, hit, {.ease = ease::flash, .on_complete = [&] { ++first_done; }});
    tween::shake_scale(o, 0.3, {.strength = {0.5f, 0.5f, 0.5f}, .vibrato = 30}, {.ease = ease::flash});
    // 0.1 s of 0.3 s, so both shakes are still running.
    frames(5, 0.02);
    ASSERT_NE(o.local_euler, (vec3{0, 0, 40}));
    // The next blow lands while it still wobbles.
    tween::shake_rotation(o, 0.3, hit, {.ease = ease::flash});
    EXPECT_EQ(first_done, 1); // the first shake ended at rest before the second began
    EXPECT_EQ(tween_runner::find(s)->count_on(o.id()), 2u); // the second rotation shake and the scale shake
    // 0.3 s ends the second rotation shake; the scale shake started 0.1 s earlier and is over
    // before that.
    frames(15, 0.02);
    EXPECT_EQ(o.local_euler, (vec3{0, 0, 40}));
    EXPECT_EQ(o.local_scale, (vec3{2, 2, 2}));
}

// Builds paths outside a scene and looks at the offset at the end of each move. Random directions
// come from a shared source, so the test seeds it first and otherwise checks lengths and
// relations, not particular directions.
TEST(shake_path, follows_the_documented_rule_and_draws_from_the_shared_random_source) {
    shared_random().reseed(42);
    const shake_path a({.strength = {15, 15, 15}, .vibrato = 30, .randomness = 0, .fade_out = true}, 0.3);
    ASSERT_EQ(a.offsets().size(), 9u); // vibrato is shakes per second: 0.3 s x 30
    for (std::size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // The length falls evenly over the nine offsets: 15 at k = 0, 7.5 at k = 4 and 0 at k = 8.
        EXPECT_NEAR(a.offsets()[k].length(), 15 * (1 - k / 8.0f), 1e-3f); // fading out to rest
        // The first offset has no predecessor, and the last has length 0, so dividing by it would
        // not give a direction.
        if (k > 0 && k < 8) {
            // No randomness: each move heads straight back the way it came.
            const vec3 prev = a.offsets()[k - 1] * (1 / a.offsets()[k - 1].length());
            const vec3 dir = a.offsets()[k] * (1 / a.offsets()[k].length());
            // Two unit vectors in opposite directions add up to zero.
            EXPECT_NEAR((prev + dir).length(), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(a.offsets().back(), (vec3{}));
    // Without fading, full strength until the last move, which returns to rest.
    const shake_path b({.strength = {2, 2, 2}, .vibrato = 10, .fade_out = false}, 0.3);
    // 0.3 s x 10 gives three offsets.
    ASSERT_EQ(b.offsets().size(), 3u);
    EXPECT_NEAR(b.offsets()[0].length(), 2.0f, 1e-4f);
    EXPECT_NEAR(b.offsets()[1].length(), 2.0f, 1e-4f);
    EXPECT_EQ(b.offsets()[2], (vec3{}));
    // A short shake still makes two moves; an axis of strength 0 never moves.
    const shake_path c({.strength = {0, 0, 2}, .vibrato = 10}, 0.05);
    // 0.05 s x 10 is only half a shake, so the minimum applies.
    ASSERT_EQ(c.offsets().size(), 2u);
    EXPECT_EQ(c.offsets()[0].x, 0.0f);
    EXPECT_EQ(c.offsets()[0].y, 0.0f);
    // With two moves, progress 0.25 is the middle of the first one, which starts at rest; the
    // linear curve makes that half of the first offset.
    EXPECT_EQ(c.offset_at(0.25f, ease::linear), c.offsets()[0] * 0.5f); // halfway through the first move

    // The paths above have drawn from the source since the first seed, so it must be reset to
    // repeat the same numbers. This path leaves out fade_out and still has to match, which fixes
    // true as its default.
    shared_random().reseed(42);
    const shake_path again({.strength = {15, 15, 15}, .vibrato = 30, .randomness = 0}, 0.3);
    EXPECT_EQ(again.offsets(), a.offsets());
    // Another seed has to change the path, which proves that the offsets are really drawn from the
    // shared source.
    shared_random().reseed(43);
    const shake_path other({.strength = {15, 15, 15}, .vibrato = 30, .randomness = 0}, 0.3);
    EXPECT_NE(other.offsets(), a.offsets());
}

TEST_F(tween_test, a_tween_whose_object_is_destroyed_stops_silently) {
    game_object& o = s.create("unit");
    game_object& label = s.create("label");
    int updates = 0, completes = 0, sets = 0;
    tween::move(o, {10, 0, 0}, 1.0, {.on_update = [&] { ++updates; }, .on_complete = [&] { ++completes; }});
    tween::shake_position(o, 1.0, {});
    // A value tween writes no object itself; the last argument ties its life to the label.
    tween::value(
        s, 0.0f, 1.0f, 1.0, [&](float) { ++sets; }, {}, &label);
    frames(2);
    const int updates_before = updates, sets_before = sets;
    o.destroy();
    label.destroy();
    frame(); // still alive during this frame; gone at its end
    frames(10);
    // One more update is allowed, for the frame in which the object was still alive, and none
    // after it.
    EXPECT_EQ(updates, updates_before + 1);
    EXPECT_EQ(sets, sets_before + 1);
    // Losing the object is not a finish, so the completion callback does not run.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(running(), 0u);
}

TEST_F(tween_test, kill_ends_an_objects_tweens_where_they_stand_or_at_their_end) {
    game_object& a = s.create("a");
    game_object& b = s.create("b");
    int a_done = 0, b_done = 0;
    tween::move(a, {10, 0, 0}, 1.0, {.ease = ease::linear, .on_complete = [&] { ++a_done; }});
    tween::scale(a, 3.0f, 1.0, linear);
    tween::move(b, {10, 0, 0}, 1.0, {.ease = ease::linear, .on_complete = [&] { ++b_done; }});
    const tween_handle b_scale = tween::scale(b, 3.0f, 1.0, linear);
    frames(3);
    // Returns how many tweens were ended, here the move and the scale. Without the second argument
    // they stop in place and do not complete.
    EXPECT_EQ(tween::kill(a), 2);
    const vec3 stood = a.position();
    frames(3);
    EXPECT_EQ(a.position(), stood);
    EXPECT_EQ(a_done, 0);
    // Six frames of linear movement make 0.6 x 10; killing the tweens of one object leaves those
    // of the other running.
    EXPECT_NEAR(b.position().x, 6.0f, 1e-4f); // b goes on

    // True jumps to the end value first. The handle ends this one tween, so the move on the same
    // object goes on.
    b_scale.kill(true);
    EXPECT_FALSE(b_scale.active());
    EXPECT_EQ(b.local_scale, (vec3{3, 3, 3}));
    // Only the move is left, as the scale has already ended. It jumps to its target and completes
    // right here, inside the call.
    EXPECT_EQ(tween::kill(b, true), 1);
    EXPECT_EQ(b.position(), (vec3{10, 0, 0}));
    EXPECT_EQ(b_done, 1);
    // Runs past the original duration to show that a completed tween is not completed a second
    // time.
    frames(5);
    EXPECT_EQ(b_done, 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(tween_test, a_delayed_tween_begins_from_where_the_object_is_when_its_delay_ends) {
    game_object& o = s.create("text");
    int done = 0;
    const tween_handle h = tween::move_local_axis(
        o, tween::axis::z, -1, 0.5,
        {.ease = ease::linear, .delay = 0.5, .relative = true, .on_complete = [&] { ++done; }});
    frames(4);
    EXPECT_EQ(o.local_position, (vec3{})); // nothing during the delay
    // A tween that waits for its delay counts as active, so it can still be killed through its
    // handle.
    EXPECT_TRUE(h.active());
    // Moved during the delay: the relative tween has to start at -2 and end at -3. Reading the
    // start at creation would end it at -1.
    o.local_position.z = -2;
    // Brings the total to 0.9 s, so 0.4 s of the 0.5 s movement are done: -2 - 0.8 is -2.8.
    frames(5);
    EXPECT_NEAR(o.local_position.z, -2.8f, 1e-5f);
    EXPECT_EQ(done, 0);
    frame();
    EXPECT_EQ(o.local_position.z, -3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.active());
}

TEST_F(tween_test, yoyo_loops_come_back_and_a_callback_may_chain_the_next_tween) {
    game_object& o = s.create("pop");
    float v = -1;
    // The duration is for one loop, so the two loops take 0.4 s: up in the first 0.2 s and back in
    // the second. The completion callback waits for both.
    tween::value(s, 0.0f, 1.0f, 0.2, [&](float x) { v = x; },
                 {.ease = ease::linear, .loops = 2, .loop = loop_mode::yoyo, .on_complete = [&] {
                      tween::scale(o, 2.0f, 0.2, linear);
                  }});
    EXPECT_EQ(v, 0.0f); // a value tween writes its start at once
    frames(2);
    EXPECT_NEAR(v, 1.0f, 1e-5f);
    frame();
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    // The callback adds a tween while the runner is still working through its own, so the runner
    // must allow its collection to grow during an update.
    frame();
    EXPECT_EQ(v, 0.0f);
    // The chained tween exists now but does not move before the next frame.
    EXPECT_EQ(o.local_scale, (vec3{1, 1, 1}));
    frames(2);
    EXPECT_EQ(o.local_scale, (vec3{2, 2, 2}));
}
