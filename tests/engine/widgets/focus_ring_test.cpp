// The keys' and the pad's focus: moves by position, presses, the ring shown only for keys and pads, lists
// scrolled to follow it, and a screen that reads raw keys holding it back.
#include "engine/widgets/focus_ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_input.h"
#include "widget_fixture.h"

namespace {

using widget_test::down;
using widget_test::frame;

// A button whose rect's top-left corner lies at (x, y) of the reference box (y down), 100 x 80.
std::string button_at(const std::string& name, int x, int y, bool interactable = true) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "rect_layout", "anchor_min": [0, 1],
      "anchor_max": [0, 1], "pivot": [0, 1], "size_delta": [100, 80], "anchored_position": [)" +
           std::to_string(x) + ", " + std::to_string(-y) + R"(]}, {"type": "image"},
      {"type": "button", "interactable": )" +
           (interactable ? "true" : "false") + "}]}";
}

// a b c       (row at y 100)
// d e [f]     (row at y 300; f cannot be clicked)
//         g   (far down on the right)
std::string grid() {
    return R"({"name": "ui", "components": [{"type": "screen_canvas"}, {"type": "focus_ring"}], "children": [)" +
           button_at("a", 100, 100) + "," + button_at("b", 300, 100) + "," + button_at("c", 500, 100) + "," +
           button_at("d", 100, 300) + "," + button_at("e", 300, 300) + "," + button_at("f", 500, 300, false) +
           "," + button_at("g", 600, 700) + "]}";
}

struct focus_world {
    engine::scene s;
    engine::game_object* ui = nullptr;
    engine::focus_ring* ring = nullptr;

    explicit focus_world(const std::string& json) {
        ui = &widget_test::build(s, json);
        ring = ui->get_component<engine::focus_ring>();
        pad({{engine::pad_event::kind::connected}});
    }
    void key(const char* name) { frame(s, {}, {}, {{name, true, false}, {name, false, false}}); }
    void pad(std::vector<engine::pad_event> events) {
        engine::window_events e;
        e.pad = std::move(events);
        s.input().push(e);
        s.advance(1.0 / 60.0);
    }
    void pad_press(engine::pad_button b) {
        pad({{engine::pad_event::kind::button_down, b}, {engine::pad_event::kind::button_up, b}});
    }
    void stick(float x, float y) {
        engine::pad_event px{engine::pad_event::kind::axis}, py{engine::pad_event::kind::axis};
        px.axis = engine::pad_axis::left_x, px.value = x;
        py.axis = engine::pad_axis::left_y, py.value = y;
        pad({px, py});
    }
    engine::button* at(const std::string& path) const { return ui->find(path)->get_component<engine::button>(); }
    std::string focused() const {
        const engine::selectable* f = ring->focused();
        return f ? f->object().name() : "(none)";
    }
};

TEST(FocusRing, MovesToTheNearestWidgetThatWayByPositionAndStaysWhenNoneLiesThere) {
    focus_world w(grid());
    w.key("Up"); // shows the ring
    struct move_case {
        const char* from;
        const char* key;
        const char* to;
    };
    const move_case
        cases[] =
            {
                {"a", "Right", "b"}, {"a", "Down", "d"},  {"a", "Left", "a"}, {"a", "Up", "a"},
                {"b", "Down", "e"},  {"b", "Right", "c"}, {"d", "Up", "a"},   {"e", "Left", "d"},
                {"c", "Down", "e"},  // f cannot be clicked: the next one down that way
                {"e", "Right", "c"}, // up and to the right, nearer than g down and to the right
                {"e", "Down", "g"},  // far, but the only one below
                {"g", "Up", "c"},    {"g", "Left", "e"},
            };
    for (const move_case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        w.ring->focus(w.at(c.from));
        w.key(c.key);
        EXPECT_EQ(w.focused(), c.to);
    }
}

TEST(FocusRing, TheFirstKeyShowsTheRingOnTheTopLeftWidgetThenPressesClickAndATouchHidesIt) {
    focus_world w(grid());
    frame(w.s);
    EXPECT_EQ(w.ring->drawn(), nullptr) << "nothing shows before a key or a pad button";
    w.key("Down");
    EXPECT_EQ(w.focused(), "a") << "the first key only shows where the focus is";
    ASSERT_NE(w.ring->drawn(), nullptr);
    w.key("Return");
    EXPECT_EQ(w.at("a")->click_count(), 1);
    // The pad: d-pad moves, A presses, a flick of the stick moves once until it comes back.
    w.pad_press(engine::pad_button::dpad_right);
    w.pad_press(engine::pad_button::a);
    EXPECT_EQ(w.at("b")->click_count(), 1);
    w.stick(0, 1); // pads report down as positive
    w.stick(0, 0.9f);
    EXPECT_EQ(w.focused(), "e");
    w.stick(0, 0);
    w.stick(-1, 0);
    EXPECT_EQ(w.focused(), "d");

    // A touch hides the ring (the focus stays for the next key) and still clicks what it touches.
    frame(w.s, {down({650, 740})}); // g
    frame(w.s, {widget_test::up({650, 740})});
    EXPECT_EQ(w.ring->drawn(), nullptr);
    EXPECT_EQ(w.at("g")->click_count(), 1);
    EXPECT_EQ(w.at("d")->click_count(), 0);
    w.key("Return");
    EXPECT_EQ(w.at("d")->click_count(), 0) << "a key after the pointer shows the ring again before it presses";
    w.key("Return");
    EXPECT_EQ(w.at("d")->click_count(), 1);
}

TEST(FocusRing, AListScrollsToKeepTheFocusedItemInView) {
    // A viewport of 300 over ten items of 100 each.
    std::string items;
    for (int i = 0; i < 10; ++i)
        items += std::string(i ? "," : "") + R"({"name": "item)" + std::to_string(i) +
                 R"(", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1],
                 "pivot": [0.5, 1], "size_delta": [0, 90], "anchored_position": [0, )" +
                 std::to_string(-100 * i) + R"(]}, {"type": "image"}, {"type": "button"}]})";
    focus_world w(
        R"({"name": "ui", "components": [{"type": "screen_canvas"}, {"type": "focus_ring"}], "children": [
      {"name": "view", "components": [{"type": "rect_layout", "size_delta": [400, 300]}, {"type": "image"},
        {"type": "scroll_view", "content": "view/content"}], "children": [
        {"name": "content", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1],
          "pivot": [0.5, 1], "size_delta": [0, 1000]}], "children": [)" +
        items + "]}]}]}");
    auto* view = w.ui->find("view")->get_component<engine::scroll_view>();
    const auto rect_of = [&](const char* path) { return engine::layout_frame_of(*w.ui->find(path)).screen(); };
    w.key("Down");
    EXPECT_EQ(w.focused(), "item0");
    for (int i = 0; i < 6; ++i) w.key("Down");
    EXPECT_EQ(w.focused(), "item6");
    const engine::rect port = rect_of("view"), item = rect_of("view/content/item6");
    EXPECT_GE(item.y, port.y - 0.5f);
    EXPECT_LE(item.y + item.h, port.y + port.h + 0.5f);
    EXPECT_NEAR(view->offset(), 390, 0.5f) << "scrolled just far enough";
    for (int i = 0; i < 6; ++i) w.key("Up");
    EXPECT_EQ(w.focused(), "item0");
    EXPECT_NEAR(view->offset(), 0, 0.5f);
}

TEST(FocusRing, AScreenReadingRawKeysHoldsItBackAndAnUnclickableFocusIsDropped) {
    focus_world w(grid());
    w.key("Down");
    w.key("Right");
    ASSERT_EQ(w.focused(), "b");
    w.ring->set_capture(w.ring);
    w.key("Right");
    w.key("Return");
    w.pad_press(engine::pad_button::a);
    EXPECT_EQ(w.focused(), "b");
    EXPECT_EQ(w.at("b")->click_count(), 0);
    w.ring->set_capture(nullptr);
    // The focused widget turns unclickable: the ring moves to the screen's first widget.
    w.at("b")->interactable = false;
    frame(w.s);
    EXPECT_EQ(w.focused(), "a");
}

TEST(FocusRing, KeysTypeIntoAFieldItFocusedWhileThePadMovesOnAndEndsTheEditing) {
    focus_world w(
        R"({"name": "ui", "components": [{"type": "screen_canvas"}, {"type": "focus_ring"}], "children": [
      {"name": "field", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1],
        "pivot": [0, 1], "size_delta": [300, 80], "anchored_position": [100, -100]}, {"type": "image"},
        {"type": "text_element"}, {"type": "text_input"}]},)" +
        button_at("ok", 100, 300) + "]}");
    auto* field = w.ui->find("field")->get_component<engine::text_input>();
    w.pad_press(engine::pad_button::dpad_down);
    ASSERT_EQ(w.focused(), "field");
    w.pad_press(engine::pad_button::a);
    ASSERT_TRUE(field->is_focused());
    w.key("Down"); // a letter key of the field's, not a move
    EXPECT_EQ(w.focused(), "field");
    w.pad_press(engine::pad_button::dpad_down);
    EXPECT_EQ(w.focused(), "ok");
    EXPECT_FALSE(field->is_focused());
}

} // namespace
