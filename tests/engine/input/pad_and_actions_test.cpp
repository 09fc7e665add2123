#include <gtest/gtest.h>

#include "engine/input/action_map.h"
#include "input_feed.h"

using namespace engine;
using namespace input_feed;

namespace {

window_events pad(std::vector<pad_event> p) {
    window_events e;
    e.pad = std::move(p);
    return e;
}
std::vector<pad_event> left_stick(float x, float y) {
    pad_event px{pad_event::kind::axis, pad_button::a, pad_axis::left_x, x};
    pad_event py{pad_event::kind::axis, pad_button::a, pad_axis::left_y, y};
    return {px, py};
}
pad_event down(pad_button b) { return {pad_event::kind::button_down, b}; }
pad_event up(pad_button b) { return {pad_event::kind::button_up, b}; }

action_map game_actions() {
    action_map m;
    m.define("moveUp", {{"W", "Up"}, {}});
    m.define("moveDown", {{"S", "Down"}, {}});
    m.define("moveLeft", {{"A", "Left"}, {}});
    m.define("moveRight", {{"D", "Right"}, {}});
    m.define("spin", {{"Space"}, {pad_button::a}});
    m.define("sprint", {{"Left Shift"}, {pad_button::x}});
    m.define("food1", {{"1"}, {pad_button::left_shoulder}});
    m.define("back", {{"Escape"}, {}});
    return m;
}

} // namespace

TEST(pad, buttons_have_exact_edges_and_an_unplugged_pad_lets_go_of_everything) {
    fed_input f;
    EXPECT_FALSE(f.in.pad_connected());
    f.frame(pad({{pad_event::kind::connected}, down(pad_button::a)}));
    EXPECT_TRUE(f.in.pad_connected());
    EXPECT_TRUE(f.in.pad_went_down(pad_button::a));
    EXPECT_TRUE(f.in.pad_held(pad_button::a));
    f.frame(pad(left_stick(1, 0)));
    EXPECT_FALSE(f.in.pad_went_down(pad_button::a)); // held, not pressed again
    EXPECT_TRUE(f.in.pad_held(pad_button::a));
    EXPECT_GT(f.in.pad_stick(0.1f).x, 0.99f);
    // Unplugged mid-run: the button goes up and the stick rests, so the hero stops.
    f.frame(pad({{pad_event::kind::disconnected}}));
    EXPECT_FALSE(f.in.pad_connected());
    EXPECT_TRUE(f.in.pad_went_up(pad_button::a));
    EXPECT_FALSE(f.in.pad_held(pad_button::a));
    EXPECT_EQ(f.in.pad_stick(0.1f).x, 0);
    f.frame(pad({up(pad_button::a)})); // a late release of a button it no longer holds
    EXPECT_FALSE(f.in.pad_went_up(pad_button::a));
}

TEST(pad, the_stick_has_a_dead_zone_points_up_and_grows_smoothly_past_it) {
    struct c {
        float x, y;   // as the pad reports (down positive)
        float ex, ey; // as the game reads it (up positive)
    } cases[] = {
        {0.05f, 0.05f, 0, 0}, // inside the dead zone: nothing
        {0, -1, 0, 1},        // pushed up
        {0, 1, 0, -1},        // pushed down
        {0.55f, 0, 0.5f, 0},  // half way between the dead zone and the rim
        {0.7071f, -0.7071f, 0.7071f, 0.7071f},
        {1, 1, 0.7071f, -0.7071f}, // a corner is no longer than the rim
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        fed_input f;
        f.frame(pad(left_stick(k.x, k.y)));
        const vec2 s = f.in.pad_stick(0.1f);
        EXPECT_NEAR(s.x, k.ex, 1e-3);
        EXPECT_NEAR(s.y, k.ey, 1e-3);
    }
}

TEST(actions, keys_and_pad_buttons_do_the_same_and_the_stick_steers_when_keys_are_idle) {
    fed_input f;
    const action_map m = game_actions();
    f.frame(keys({press("Space")}));
    EXPECT_TRUE(m.went_down(f.in, "spin"));
    f.frame(pad({down(pad_button::a)}));
    EXPECT_TRUE(m.went_down(f.in, "spin")); // the pad's A spins too
    EXPECT_FALSE(m.went_down(f.in, "sprint"));
    f.frame(keys({press("D"), press("W")}));
    EXPECT_EQ(m.move(f.in, 0.1f), (vec2{1, 1}));
    f.frame(pad(left_stick(-1, 0)));
    EXPECT_EQ(m.move(f.in, 0.1f), (vec2{1, 1})); // keys held win over the stick
    f.frame(keys({release("D"), release("W")}));
    EXPECT_NEAR(m.move(f.in, 0.1f).x, -1, 1e-5);
    EXPECT_FALSE(m.went_down(f.in, "no such action"));
}

TEST(actions, back_is_escape_the_pads_b_or_the_players_own_key) {
    fed_input f;
    f.frame(keys({press("Escape")}));
    EXPECT_TRUE(f.in.back_pressed()); // no actions defined: Escape
    f.in.actions = game_actions();
    f.frame(pad({down(pad_button::b)}));
    EXPECT_TRUE(f.in.back_pressed());
    ASSERT_FALSE(f.in.actions.rebind_key("back", "Backspace"));
    f.frame(keys({release("Escape"), press("Escape")}));
    EXPECT_FALSE(f.in.back_pressed()); // rebound: Escape is no longer the back key
    f.frame(keys({press("Backspace")}));
    EXPECT_TRUE(f.in.back_pressed());
    f.frame(keys({press("AC Back")}));
    EXPECT_TRUE(f.in.back_pressed()); // the phone's key is always back
}

TEST(actions, a_key_bound_twice_is_refused_and_defaults_come_back) {
    action_map m = game_actions();
    EXPECT_EQ(m.rebind_key("sprint", "space"), "spin"); // any case: it is Space
    EXPECT_EQ(m.binding("sprint").keys, (std::vector<std::string>{"Left Shift"}));
    EXPECT_FALSE(m.rebind_key("sprint", "K"));
    EXPECT_EQ(m.binding("sprint").keys, (std::vector<std::string>{"K"}));
    EXPECT_FALSE(m.rebind_key("spin", "Space")); // its own key again is fine
    m.restore_defaults();
    EXPECT_EQ(m.binding("sprint").keys, (std::vector<std::string>{"Left Shift"}));
}

TEST(actions, saved_bindings_round_trip_and_bad_lines_keep_their_defaults) {
    action_map m = game_actions();
    ASSERT_FALSE(m.rebind_key("spin", "J"));
    ASSERT_FALSE(m.rebind_key("moveUp", "I"));
    action_map loaded = game_actions();
    EXPECT_TRUE(loaded.load_saved_keys(m.saved_keys()).empty());
    for (const auto& a : m.actions()) EXPECT_EQ(loaded.binding(a).keys, m.binding(a).keys) << a;

    action_map bad = game_actions();
    const auto ignored = bad.load_saved_keys("spin=\n"            // names no key
                                             "fly=F\n"            // no such action
                                             "garbage\n"          // no "="
                                             "sprint=K\n"         // fine
                                             "food1=Q\nback=Q\n"  // one key, two actions
                                             "moveLeft=Space\n"); // Space is spin's
    EXPECT_EQ(ignored.size(), 5u);
    EXPECT_EQ(bad.binding("spin").keys, (std::vector<std::string>{"Space"}));
    EXPECT_EQ(bad.binding("sprint").keys, (std::vector<std::string>{"K"}));
    EXPECT_EQ(bad.binding("food1").keys, (std::vector<std::string>{"1"}));
    EXPECT_EQ(bad.binding("back").keys, (std::vector<std::string>{"Escape"}));
    EXPECT_EQ(bad.binding("moveLeft").keys, (std::vector<std::string>{"A", "Left"}));
}

TEST(pad, rumble_keeps_the_strongest_request_of_a_frame) {
    input_state in;
    EXPECT_FALSE(in.take_rumble());
    in.rumble(0.3f, 0.1);
    in.rumble(0.8f, 0.05);
    in.rumble(0.5f, 0.2);
    in.rumble(0, 1); // nothing
    const auto r = in.take_rumble();
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->strength, 0.8f);
    EXPECT_DOUBLE_EQ(r->seconds, 0.05);
    EXPECT_FALSE(in.take_rumble());
}
