/*
 * Checks how pointer events become touches that live across frames, and where they lie in the
 * reference frame. A press appears as began, goes on as moved or stationary, shows as ended for
 * one frame and is then gone; a serial follows it through. The left mouse button and fingers take
 * the same path, and short, nearly still presses are also listed as taps. The last tests map
 * window pixels into a 720 by 1280 box that is fitted into windows of other shapes, and back
 * again.
 */
#include <gtest/gtest.h>

#include "input_feed.h"

using namespace engine;
using namespace input_feed;
using pa = pointer_action;

namespace {

// EXPECT does not stop the test, so an empty list must not reach front(); the static empty touch
// keeps the returned reference valid. Otherwise the reference points into the state's own list, so
// read it before the next frame.
const touch& only_touch(const input_state& in) {
    EXPECT_EQ(in.touches().size(), 1u);
    static const touch none;
    return in.touches().empty() ? none : in.touches().front();
}

TEST(input_touch, the_left_mouse_button_is_a_finger_through_its_phases) {
    fed_input f;
    // The move before the press is hovering: it makes no touch and does not set the start
    // position.
    f.frame(pointer({mouse(pa::move, {5, 5}), mouse(pa::down, {10, 20})}));
    const std::uint64_t serial = only_touch(f.in).serial;
    EXPECT_EQ(only_touch(f.in).phase, touch_phase::began);
    EXPECT_TRUE(only_touch(f.in).began);
    EXPECT_TRUE(only_touch(f.in).mouse);

    f.frame();
    EXPECT_EQ(only_touch(f.in).phase, touch_phase::stationary);
    EXPECT_FALSE(only_touch(f.in).began);

    // Two moves in one frame add up: the delta runs from (10, 20) to (40, 60), not from the point
    // between.
    f.frame(pointer({mouse(pa::move, {15, 20}), mouse(pa::move, {40, 60})}));
    EXPECT_EQ(only_touch(f.in).phase, touch_phase::moved);
    EXPECT_EQ(only_touch(f.in).delta, (vec2{30, 40}));
    EXPECT_EQ(only_touch(f.in).position, (vec2{40, 60}));
    EXPECT_EQ(only_touch(f.in).start_position, (vec2{10, 20}));

    f.frame(pointer({mouse(pa::move, {40, 60})})); // no change of place is no move
    EXPECT_EQ(only_touch(f.in).phase, touch_phase::stationary);

    f.frame(pointer({mouse(pa::up, {41, 60})}));
    EXPECT_EQ(only_touch(f.in).phase, touch_phase::ended);
    EXPECT_EQ(only_touch(f.in).serial, serial);
    EXPECT_EQ(f.in.touch_count(), 0);

    f.frame();
    EXPECT_TRUE(f.in.touches().empty());
    EXPECT_EQ(f.in.find_touch(serial), nullptr);
}

TEST(input_touch, other_mouse_buttons_and_hovering_make_no_touch) {
    fed_input f;
    f.frame(pointer({mouse(pa::move, {7, 8}), mouse(pa::down, {7, 8}, 3), mouse(pa::move, {9, 9}),
                     mouse(pa::up, {9, 9}, 3), mouse(pa::down, {9, 9}, 2)}));
    EXPECT_TRUE(f.in.touches().empty());
    EXPECT_TRUE(f.in.taps().empty());
    EXPECT_EQ(f.in.mouse_position(), (vec2{9, 9}));
}

TEST(input_touch, fingers_are_told_apart_by_id_and_from_the_mouse) {
    fed_input f;
    f.frame(pointer({finger(pa::down, {100, 100}, 7), finger(pa::down, {300, 300}, 9), mouse(pa::down, {1, 1})}));
    ASSERT_EQ(f.in.touches().size(), 3u);
    EXPECT_EQ(f.in.touch_count(), 3);

    // Touches keep the order in which they went down: finger 9 has the first event here yet stays
    // second in the list.
    f.frame(
        pointer({finger(pa::move, {120, 100}, 9), finger(pa::up, {100, 100}, 7), finger(pa::move, {5, 5}, 4)}));
    const auto& t = f.in.touches();
    ASSERT_EQ(t.size(), 3u); // a move of a finger never seen going down is ignored
    EXPECT_EQ(t[0].id, 7);
    EXPECT_EQ(t[0].phase, touch_phase::ended);
    EXPECT_EQ(t[1].id, 9);
    EXPECT_EQ(t[1].phase, touch_phase::moved);
    EXPECT_EQ(t[1].position, (vec2{120, 100}));
    EXPECT_TRUE(t[2].mouse);
    EXPECT_EQ(t[2].phase, touch_phase::stationary);
    EXPECT_EQ(f.in.touch_count(), 2);
}

TEST(input_touch, down_and_up_between_two_frames_shows_once_as_an_ended_tap) {
    fed_input f;
    // The whole press fits between two frames, so the touch carries began together with the ended
    // phase; otherwise code that waits for a press would miss it.
    f.frame(pointer({finger(pa::down, {50, 60}, 1), finger(pa::move, {52, 60}, 1), finger(pa::up, {52, 61}, 1)}));
    const touch& t = only_touch(f.in);
    EXPECT_EQ(t.phase, touch_phase::ended);
    EXPECT_TRUE(t.began);
    EXPECT_TRUE(t.tap);
    ASSERT_EQ(f.in.taps().size(), 1u);
    EXPECT_EQ(f.in.taps()[0].position, (vec2{52, 61}));
    f.frame();
    EXPECT_TRUE(f.in.touches().empty());
    EXPECT_TRUE(f.in.taps().empty());
}

TEST(input_touch, a_second_down_of_the_same_finger_ends_the_first_press_without_a_tap) {
    fed_input f;
    f.frame(pointer({finger(pa::down, {10, 10}, 3)}));
    // Finger 3 goes down again with no up before it. Both presses share the id, so the serial has
    // to tell them apart.
    f.frame(pointer({finger(pa::down, {400, 400}, 3)}));
    const auto& t = f.in.touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, touch_phase::ended);
    EXPECT_FALSE(t[0].tap);
    EXPECT_EQ(t[1].phase, touch_phase::began);
    EXPECT_NE(t[0].serial, t[1].serial);
    EXPECT_TRUE(f.in.taps().empty());
}

struct tap_case {
    const char* what;
    vec2i window;
    std::vector<vec2> path; // window pixels: down at the first, moves through the rest, up at the last
    int frames_held;        // frames of 1/8 s from the down to the up
    bool tap;
};

TEST(input_touch, a_tap_is_short_in_time_and_in_distance) {
    // The limits lie at 4 frames of 1/8 s, half a second, and at 32 reference units. Eighths add
    // up exactly in binary, so the case on the limit cannot tip over through rounding.
    const std::vector<tap_case> cases{
        {"still and quick", {720, 1280}, {{100, 100}, {100, 100}}, 1, true},
        {"held exactly the longest time", {720, 1280}, {{100, 100}, {100, 100}}, 4, true},
        {"held longer", {720, 1280}, {{100, 100}, {100, 100}}, 5, false},
        {"moved exactly the farthest", {720, 1280}, {{100, 100}, {132, 100}}, 1, true},
        {"moved farther", {720, 1280}, {{100, 100}, {133, 100}}, 1, false},
        {"went away and came back", {720, 1280}, {{100, 100}, {100, 200}, {100, 100}}, 1, false},
        // On a half-size window 20 pixels are 40 reference units; on a double-size one 60 are 30.
        {"small window, 20 px", {360, 640}, {{100, 100}, {120, 100}}, 1, false},
        {"large window, 60 px", {1440, 2560}, {{100, 100}, {160, 100}}, 1, true},
    };
    for (const tap_case& c : cases) {
        fed_input f(c.window);
        f.frame(pointer({mouse(pa::down, c.path.front())}), 0.125);
        for (int i = 1; i < c.frames_held; ++i) f.frame({}, 0.125);
        std::vector<pointer_event> rest;
        // The last point is left out because the up event carries it; a path of two points
        // therefore has no moves, and the up alone must count as distance.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) rest.push_back(mouse(pa::move, c.path[i]));
        rest.push_back(mouse(pa::up, c.path.back()));
        f.frame(pointer(rest), 0.125);
        EXPECT_EQ(f.in.taps().size(), c.tap ? 1u : 0u) << c.what;
        EXPECT_EQ(only_touch(f.in).tap, c.tap) << c.what;
    }
}

struct mapping_case {
    vec2i window;
    vec2 window_point;
    vec2 reference;
};

TEST(input_touch, positions_map_into_the_portrait_reference_frame) {
    // Window points in the margins map outside the box instead of being clamped: (0 - 437.5) /
    // 0.5625 = -777.7778.
    const std::vector<mapping_case> cases{
        {{720, 1280}, {100, 200}, {100, 200}},
        {{360, 640}, {180, 320}, {360, 640}},
        {{540, 960}, {540, 960}, {720, 1280}},
        // A landscape window: 1280 x 720 fits the box at 0.5625 with 437.5 px of margin at each side.
        {{1280, 720}, {640, 360}, {360, 640}},
        {{1280, 720}, {437.5f, 0}, {0, 0}},
        {{1280, 720}, {0, 720}, {-777.7778f, 1280}},
        // A taller phone: the box fills the width, the margins are above and below.
        {{720, 1600}, {0, 160}, {0, 0}},
        {{720, 1600}, {720, 1600}, {720, 1440}},
    };
    for (const mapping_case& c : cases) {
        fed_input f(c.window);
        f.frame(pointer({finger(pa::down, c.window_point, 1)}));
        const vec2 r = only_touch(f.in).reference;
        EXPECT_NEAR(r.x, c.reference.x, 1e-3) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(r.y, c.reference.y, 1e-3) << c.window.x << "x" << c.window.y;
        const vec2 back = f.in.frame().to_window(r);
        EXPECT_NEAR(back.x, c.window_point.x, 1e-3);
        EXPECT_NEAR(back.y, c.window_point.y, 1e-3);
    }
}

TEST(input_touch, the_visible_area_includes_the_margins_and_a_minimised_window_keeps_the_last_size) {
    // The visible area is the whole window in reference units: 1280 / 0.5625 = 2275.56 wide and
    // 720 / 0.5625 = 1280 high.
    reference_frame wide({1280, 720});
    const rect v = wide.visible();
    EXPECT_NEAR(v.x, -777.7778f, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);
    EXPECT_NEAR(v.w, 2275.5557f, 1e-2);
    EXPECT_NEAR(v.h, 1280, 1e-3);

    wide.set_window_size({0, 0});
    wide.set_window_size({640, -1});
    EXPECT_EQ(wide.window_size(), (vec2i{1280, 720}));
    EXPECT_FLOAT_EQ(wide.scale(), 0.5625f);
}

TEST(input_touch, a_resize_remaps_touches_held_across_it) {
    fed_input f({720, 1280});
    f.frame(pointer({finger(pa::down, {360, 640}, 1)}));
    window_events resize;
    resize.resized = true;
    resize.size = {360, 640};
    // No pointer event comes with the resize. Pixel (360, 640) is now the far corner, and the
    // start point is mapped anew too, so the finger does not seem to have moved.
    f.frame(resize);
    EXPECT_EQ(only_touch(f.in).reference, (vec2{720, 1280}));
    EXPECT_EQ(only_touch(f.in).start_reference, (vec2{720, 1280}));
}

} // namespace
