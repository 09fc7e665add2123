/*
 * Checks what the input state says about keys, text and the wheel, one frame at a time. Each test
 * pushes events into a fed_input and lets a frame begin, then asks which keys are held, went down
 * or went up. The edges of a single key come from a table where a list of events per frame stands
 * beside the expected reading per frame; the other tests cover several keys, the axes, the back
 * key and what gathers between frames.
 */
#include <gtest/gtest.h>

#include "input_feed.h"

using namespace engine;
using namespace input_feed;

namespace {

// Comparing the three flags as one value makes a failure print all of them together, through the
// operator below.
struct key_seen {
    bool held, down, up;
    bool operator==(const key_seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const key_seen& k) {
    return o << "{held " << k.held << ", down " << k.down << ", up " << k.up << "}";
}

// Both lists run in step: the test loops over frames and indexes seen with the same number, so
// seen needs an entry for each frame.
struct key_case {
    const char* what;
    std::vector<std::vector<key_event>> frames; // the events before each frame
    std::vector<key_seen> seen;                 // "W" as each frame reads it
};

void PrintTo(const key_case& c, std::ostream* os) { *os << c.what; }

class key_edges : public ::testing::TestWithParam<key_case> {};

TEST_P(key_edges, are_exact_per_frame) {
    const key_case& c = GetParam();
    fed_input f;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        f.frame(keys(c.frames[i]));
        EXPECT_EQ((key_seen{f.in.held("W"), f.in.went_down("W"), f.in.went_up("W")}), c.seen[i])
            << c.what << ", frame " << i;
        // W is the only key: the keys are idle exactly while it is neither held nor went down.
        EXPECT_EQ(f.in.keys_idle(), !c.seen[i].held && !c.seen[i].down) << c.what << ", frame " << i;
    }
}

// In the second case W is not held at either frame, yet both edges show, so a quick press is not
// lost. The suffix uses the index because GoogleTest allows only letters, digits and underscores
// in test names, and the descriptions have spaces.
INSTANTIATE_TEST_SUITE_P(
    input, key_edges,
    ::testing::Values(
        key_case{"press, hold, release",
                 {{press("W")}, {}, {release("W")}, {}},
                 {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        key_case{"pressed and released between two frames",
                 {{press("W"), release("W")}, {}},
                 {{false, true, true}, {false, false, false}}},
        key_case{"repeats of a held key are no new press",
                 {{press("W")}, {repeat("W"), repeat("W")}, {press("W")}},
                 {{true, true, false}, {true, false, false}, {true, false, false}}},
        key_case{"released and pressed again between two frames",
                 {{press("W")}, {release("W"), press("W")}, {}},
                 {{true, true, false}, {true, true, true}, {true, false, false}}},
        key_case{"a release never seen going down, and a lone repeat, are ignored",
                 {{release("W")}, {repeat("W")}},
                 {{false, false, false}, {false, false, false}}},
        key_case{
            "names ignore case", {{press("w")}, {release("W")}}, {{true, true, false}, {false, false, true}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(input_keys, other_keys_keep_their_own_edges) {
    fed_input f;
    f.frame(keys({press("A"), press("Space")}));
    // Space gets no event in this frame: it must stay held without going down again.
    f.frame(keys({release("A")}));
    EXPECT_TRUE(f.in.went_up("A"));
    EXPECT_FALSE(f.in.went_down("Space"));
    EXPECT_TRUE(f.in.held("space"));
    EXPECT_TRUE(f.in.any_held({"A", "S", "Space"}));
    EXPECT_FALSE(f.in.any_held({"A", "S", "D", "W"}));
}

struct axes_case {
    std::vector<const char*> held;
    vec2 axes;
};

TEST(input_keys, axes_follow_the_letter_and_arrow_keys_raw) {
    const std::vector<axes_case> cases{
        {{}, {0, 0}},
        {{"D"}, {1, 0}},
        {{"A"}, {-1, 0}},
        {{"Right"}, {1, 0}},
        {{"Left"}, {-1, 0}},
        {{"W"}, {0, 1}},
        {{"Up"}, {0, 1}},
        {{"S"}, {0, -1}},
        {{"Down"}, {0, -1}},
        {{"A", "D"}, {0, 0}}, // opposite keys cancel
        {{"Left", "D"}, {0, 0}},
        {{"W", "S", "A"}, {-1, 0}},
        {{"W", "D"}, {1, 1}},
        {{"D", "Right"}, {1, 0}}, // two keys one way are still 1
    };
    for (const axes_case& c : cases) {
        fed_input f;
        std::vector<key_event> down;
        for (const char* k : c.held) down.push_back(press(k));
        f.frame(keys(down));
        f.frame(); // held, no longer an edge
        // Calling front() on an empty list is undefined, so the case without keys needs its own
        // label.
        EXPECT_EQ(f.in.axes(), c.axes) << (c.held.empty() ? "none" : c.held.front()) << " and others";
        EXPECT_EQ(f.in.axis(input_axis::horizontal), c.axes.x);
    }
}

TEST(input_keys, back_key_is_escape_or_the_android_back_key_once_per_press) {
    for (const char* name : {"Escape", "AC Back"}) {
        fed_input f;
        f.frame(keys({press(name)}));
        EXPECT_TRUE(f.in.back_pressed()) << name;
        f.frame(keys({repeat(name)}));
        EXPECT_FALSE(f.in.back_pressed()) << name << " held";
        // No frame saw the key up, but a release and a press in one push still make a new press.
        f.frame(keys({release(name), press(name)}));
        EXPECT_TRUE(f.in.back_pressed()) << name << " pressed again";
    }
    fed_input other;
    other.frame(keys({press("Backspace")}));
    EXPECT_FALSE(other.in.back_pressed());
}

TEST(input_keys, text_and_wheel_gather_over_pushes_and_last_one_frame) {
    fed_input f;
    window_events a, b;
    a.text = "ab";
    a.wheel = 1;
    b.text = "\xc3\xa9"; // é
    b.wheel = -0.5f;
    // Two pushes come before one frame: the text is joined in order and the wheel summed, 1 - 0.5
    // = 0.5.
    f.in.push(a);
    f.frame(b);
    EXPECT_EQ(f.in.text(), "ab\xc3\xa9");
    EXPECT_FLOAT_EQ(f.in.wheel(), 0.5f);
    f.frame();
    EXPECT_EQ(f.in.text(), "");
    EXPECT_EQ(f.in.wheel(), 0);
}

} // namespace
