#include "engine/widgets/widget_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/widgets/button.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/toggle_group.h"
#include "support/test_support.h"
#include "widget_fixture.h"

namespace {

using widget_test::down;
using widget_test::frame;
using widget_test::move;
using widget_test::up;

// Receives calls by name and remembers their arguments.
class probe : public engine::component {
    KOLVA_COMPONENT(probe)

public:
    std::vector<int> hits;
    std::vector<std::string> names;
    void hit(int n) { hits.push_back(n); }
    void named(std::string s) { names.push_back(std::move(s)); }
};

const engine::class_desc& probe::static_desc() {
    static const engine::class_desc d = engine::describe<probe>("probe")
                                            .base<engine::component>()
                                            .op("hit", &probe::hit)
                                            .op("named", &probe::named)
                                            .done();
    return d;
}

engine::game_object& build(engine::scene& s, const std::string& json) {
    engine::class_registry::add(probe::static_desc());
    return widget_test::build(s, json);
}

// Two overlapping buttons at the centre; "front" is drawn later, so it is on top. The canvas of sort order 1
// holds a modal blocker that covers the top-left corner only.
const char* const overlap = R"({"name": "root", "components": [{"type": "probe"}], "children": [
  {"name": "ui", "components": [{"type": "screen_canvas"}], "children": [
    {"name": "back", "components": [{"type": "rect_layout", "size_delta": [400, 400]}, {"type": "image"},
      {"type": "button", "target": "", "method": "hit", "argument": 1}]},
    {"name": "front", "components": [{"type": "rect_layout", "size_delta": [200, 200]}, {"type": "image"},
      {"type": "button", "target": "", "method": "hit", "argument": 2}],
     "children": [{"name": "label", "components": [{"type": "rect_layout", "size_delta": [100, 40]},
      {"type": "text_element", "text": "ok"}]}]},
    {"name": "ghost", "active": false, "components": [{"type": "rect_layout", "size_delta": [720, 1280]}, {"type": "image"}]}]},
  {"name": "modal", "components": [{"type": "screen_canvas", "sort_order": 1}], "children": [
    {"name": "blocker", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1],
      "pivot": [0, 1], "size_delta": [100, 100]}, {"type": "image", "color": "#00000000"}]}]}]})";

TEST(WidgetInput, HitTestTakesTheTopMostShownElement) {
    engine::scene s;
    engine::game_object& root = build(s, overlap);
    struct hit_case {
        engine::vec2 at;
        const char* want; // path below root, or nullptr
    };
    const hit_case cases[] = {
        {{360, 640}, "ui/front"}, // the label is no raycast target: its button takes it
        {{360 - 150, 640}, "ui/back"},
        {{50, 50}, "modal/blocker"}, // a transparent image still blocks
        {{700, 40}, nullptr},        // the hidden full-screen image takes nothing
    };
    for (const hit_case& c : cases) {
        SCOPED_TRACE(c.want ? c.want : "nothing");
        EXPECT_EQ(engine::hit_test(s, c.at), c.want ? root.find(c.want) : nullptr);
    }
    root.find("ui/ghost")->set_active(true);
    EXPECT_EQ(engine::hit_test(s, {700, 40}), root.find("ui/ghost"));
    EXPECT_EQ(engine::hit_test(s, {360, 640}), root.find("ui/ghost")); // drawn last, it covers the buttons
}

TEST(WidgetInput, ButtonsClickOnlyWhenReleasedInsideWhileEnabled) {
    engine::scene s;
    engine::game_object& root = build(s, overlap);
    auto& got = root.get_component<probe>()->hits;
    auto* front = root.find("ui/front")->get_component<engine::button>();
    int listened = 0;
    front->add_listener([&] { ++listened; });

    frame(s, {down({360, 640})});
    EXPECT_TRUE(front->is_pressed());
    EXPECT_TRUE(got.empty()); // a press alone is no click
    frame(s, {up({370, 650})});
    EXPECT_EQ(got, (std::vector<int>{2}));
    EXPECT_EQ(listened, 1);

    // Released outside: no click, and the press is over.
    frame(s, {down({360, 640})});
    frame(s, {move({600, 100}), up({600, 100})});
    EXPECT_EQ(got, (std::vector<int>{2}));
    EXPECT_FALSE(front->is_pressed());

    // Down on one button and up on the other clicks neither.
    frame(s, {down({360, 640})});
    frame(s, {move({200, 640}), up({200, 640})});
    EXPECT_EQ(got, (std::vector<int>{2}));

    // Down and up within one frame is a click too; on the back button it sends its own argument.
    frame(s, {down({200, 640}), up({200, 640})});
    EXPECT_EQ(got, (std::vector<int>{2, 1}));

    // Disabled: it still blocks the back button but sends nothing.
    front->interactable = false;
    frame(s, {down({360, 640}), up({360, 640})});
    EXPECT_EQ(got, (std::vector<int>{2, 1}));
    EXPECT_EQ(listened, 1);
}

// The pointer pass skips frames with no touch, no wheel and nothing pressed, so every way a press ends must
// leave the count of pressed widgets where it was.
TEST(WidgetInput, EveryEndOfAPressLeavesNothingCountedAsPressed) {
    engine::scene s;
    engine::game_object& root = build(s, overlap);
    auto* front = root.find("ui/front")->get_component<engine::button>();
    const std::size_t before = engine::selectable::pressed_count();
    frame(s, {down({360, 640})});
    EXPECT_EQ(engine::selectable::pressed_count(), before + 1);
    frame(s, {up({360, 640})});
    EXPECT_EQ(engine::selectable::pressed_count(), before);

    frame(s, {down({360, 640})});
    front->set_enabled(false);
    EXPECT_EQ(engine::selectable::pressed_count(), before);
    frame(s, {up({360, 640})});
    front->set_enabled(true);

    frame(s, {down({360, 640})});
    ASSERT_TRUE(front->is_pressed());
    root.find("ui/front")->destroy();
    frame(s);
    EXPECT_EQ(engine::selectable::pressed_count(), before);
}

TEST(WidgetInput, ButtonTargetsBySceneAndTemplatePath) {
    engine::scene s;
    engine::game_object& game = s.create("game");
    auto& controller = game.add_component<probe>();
    engine::game_object& root = build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}], "children": [
      {"name": "bt_exit", "components": [{"type": "rect_layout"}, {"type": "image"},
        {"type": "button", "target_path": "game", "method": "hit", "argument": 7}]},
      {"name": "bt_self", "components": [{"type": "rect_layout"}, {"type": "probe"},
        {"type": "button", "method": "hit", "argument": 3}]},
      {"name": "bt_lost", "components": [{"type": "rect_layout"}, {"type": "button", "target_path": "nowhere", "method": "hit"}]}]})");
    root.find("bt_exit")->get_component<engine::button>()->click();
    EXPECT_EQ(controller.hits, (std::vector<int>{7}));
    root.find("bt_self")->get_component<engine::button>()->click();
    EXPECT_EQ(root.find("bt_self")->get_component<probe>()->hits, (std::vector<int>{3}));
    // Bindings that name nothing warn and call nothing.
    kolva_test::log_capture log;
    root.find("bt_lost")->get_component<engine::button>()->click();
    EXPECT_TRUE(log.contains("no object \"nowhere\""));
    auto* exit = root.find("bt_exit")->get_component<engine::button>();
    exit->method = "missing";
    exit->click();
    EXPECT_TRUE(log.contains("game has no operation \"missing\""));
    EXPECT_EQ(controller.hits.size(), 1u);
    EXPECT_THROW(build(s, R"({"name": "x", "components": [{"type": "button", "target": "no/such"}]})"),
                 engine::content_error);
}

TEST(WidgetInput, TogglesFlipAndGroupsKeepOneOn) {
    engine::scene s;
    engine::game_object& root =
        build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}, {"type": "probe"},
      {"type": "toggle_group"}], "children": [
      {"name": "a", "components": [{"type": "rect_layout"}, {"type": "toggle", "group": "", "is_on": true,
        "check_mark": "a/check", "target": "", "method": "hit"}], "children": [{"name": "check"}]},
      {"name": "b", "components": [{"type": "rect_layout"}, {"type": "toggle", "group": "", "check_mark": "b/check"}],
       "children": [{"name": "check"}]},
      {"name": "solo", "components": [{"type": "rect_layout"}, {"type": "toggle", "check_mark": "solo/check"}],
       "children": [{"name": "check"}]}]})");
    auto* a = root.find("a")->get_component<engine::toggle>();
    auto* b = root.find("b")->get_component<engine::toggle>();
    auto* solo = root.find("solo")->get_component<engine::toggle>();
    auto& calls = root.get_component<probe>()->hits;
    EXPECT_TRUE(root.find("a/check")->active_self());
    EXPECT_FALSE(root.find("b/check")->active_self());

    b->on_click(); // b on turns a off; a reports 0
    EXPECT_TRUE(b->is_on);
    EXPECT_FALSE(a->is_on);
    EXPECT_FALSE(root.find("a/check")->active_self());
    EXPECT_TRUE(root.find("b/check")->active_self());
    EXPECT_EQ(calls, (std::vector<int>{0}));
    b->on_click(); // the one that is on stays on
    EXPECT_TRUE(b->is_on);
    EXPECT_EQ(root.get_component<engine::toggle_group>()->active_toggle(), b);

    solo->on_click();
    EXPECT_TRUE(solo->is_on);
    solo->on_click();
    EXPECT_FALSE(solo->is_on);
    EXPECT_FALSE(root.find("solo/check")->active_self());
    a->set_on_without_notify(true);
    EXPECT_EQ(calls, (std::vector<int>{0}));
}

TEST(WidgetInput, ScrollViewDragsWithinItsContent) {
    engine::scene s;
    engine::game_object& root = build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}], "children": [
      {"name": "list", "components": [{"type": "rect_layout", "size_delta": [400, 500]}, {"type": "image"},
        {"type": "scroll_view", "content": "list/content"}], "children": [
        {"name": "content", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1],
          "pivot": [0.5, 1], "size_delta": [0, 1200]}], "children": [
          {"name": "row", "components": [{"type": "rect_layout", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1],
            "pivot": [0.5, 1], "size_delta": [300, 100]}, {"type": "image"}, {"type": "button"}]}]}]}]})");
    auto* view = root.find("list")->get_component<engine::scroll_view>();
    auto* row = root.find("list/content/row")->get_component<engine::button>();
    EXPECT_FLOAT_EQ(view->max_offset(), 700);

    // A finger going up 320 units scrolls 310, counted from where it crossed the drag threshold of 10, and
    // cancels the row's press.
    frame(s, {down({360, 450})});
    EXPECT_TRUE(row->is_pressed());
    frame(s, {move({360, 430})});
    EXPECT_TRUE(view->is_dragging());
    EXPECT_FALSE(row->is_pressed());
    EXPECT_FLOAT_EQ(view->offset(), 10);
    frame(s, {move({360, 130})});
    EXPECT_FLOAT_EQ(view->offset(), 310);
    frame(s, {up({360, 130})});
    EXPECT_EQ(row->click_count(), 0);
    EXPECT_FALSE(view->is_dragging());

    // Clamped at both ends.
    frame(s, {down({360, 800})});
    frame(s, {move({360, 780}), move({360, 0})});
    EXPECT_FLOAT_EQ(view->offset(), 700);
    frame(s, {move({360, 1200}), up({360, 1200})});
    EXPECT_FLOAT_EQ(view->offset(), 0);
    EXPECT_FLOAT_EQ(view->set_offset(-5), 0);
    EXPECT_FLOAT_EQ(view->set_offset(350), 350);
    EXPECT_FLOAT_EQ(view->normalized_position(), 0.5f);

    // The wheel scrolls the view under the mouse: a step towards the player moves the content up.
    engine::window_events wheel;
    wheel.pointer = {move({360, 640})};
    wheel.wheel = -2;
    s.input().push(wheel);
    s.advance(1.0 / 60.0);
    EXPECT_FLOAT_EQ(view->offset(), 350 + 2 * 60);

    // Content scrolled out of the viewport takes no touches: the row's top 50 units lie above it.
    view->set_offset(50);
    EXPECT_EQ(engine::hit_test(s, {360, 360}), nullptr);
    EXPECT_EQ(engine::hit_test(s, {360, 420}), root.find("list/content/row"));
}

TEST(WidgetInput, TextInputEditsTypedText) {
    engine::scene s;
    engine::game_object& root =
        build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}, {"type": "probe"}],
      "children": [{"name": "name", "components": [{"type": "rect_layout", "size_delta": [400, 80]}, {"type": "image"},
        {"type": "text_input", "max_length": 5, "text_view": "name/text", "placeholder": "name/hint", "target": "",
         "method": "named"}],
       "children": [{"name": "text", "components": [{"type": "text_element"}]}, {"name": "hint"}]}]})");
    auto* field = root.find("name")->get_component<engine::text_input>();
    auto* view = root.find("name/text")->get_component<engine::text_element>();
    auto& replies = root.get_component<probe>()->names;
    frame(s);
    EXPECT_TRUE(root.find("name/hint")->active_self());

    frame(s, {}, "ignored"); // not focused
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(engine::focused_text_input(s), nullptr);
    frame(s, {down({360, 640}), up({360, 640})}); // a tap focuses
    ASSERT_TRUE(field->is_focused());
    EXPECT_EQ(engine::focused_text_input(s), field);
    frame(s, {}, "Hé<b>\x01xyz"); // cut at five code points; control characters dropped
    EXPECT_EQ(field->text, "Hé<b>");
    EXPECT_EQ(view->text, "Hé<b>|");
    EXPECT_FALSE(view->rich_text); // typed tags stay characters
    EXPECT_FALSE(root.find("name/hint")->active_self());
    frame(s, {}, "", {{"Backspace", true, false}});
    frame(s, {}, "", {{"Backspace", false, false}, {"Backspace", true, false}});
    EXPECT_EQ(field->text, "Hé<");
    frame(s, {}, "", {{"Backspace", false, false}, {"Backspace", true, false}});
    frame(s, {}, "", {{"Backspace", false, false}, {"Backspace", true, false}});
    EXPECT_EQ(field->text, "H"); // a two-byte letter goes whole
    frame(s, {}, "i", {{"Return", true, false}});
    EXPECT_FALSE(field->is_focused());
    EXPECT_EQ(replies, (std::vector<std::string>{"Hi"}));

    // A tap elsewhere ends editing too.
    frame(s, {down({360, 640}), up({360, 640})});
    ASSERT_TRUE(field->is_focused());
    frame(s, {down({20, 20}), up({20, 20})});
    EXPECT_FALSE(field->is_focused());
    EXPECT_EQ(replies.size(), 2u);
}

// The first and the top canvas found in one pass are those at the ends of the sorted list, ties by scene order
// included, as canvases are shown, hidden and reordered.
TEST(active_canvas_ends, MatchTheDrawOrderAsCanvasesChange) {
    engine::scene s;
    engine::register_widget_classes();
    std::vector<engine::screen_canvas*> c;
    for (const int order : {2, 0, 2, 0, 5}) {
        auto& canvas = s.create("canvas" + std::to_string(c.size())).add_component<engine::screen_canvas>();
        canvas.sort_order = order;
        c.push_back(&canvas);
    }
    const auto with_odd_order = [](const engine::screen_canvas& k) { return k.sort_order % 2 == 1; };
    const auto check = [&] {
        const auto all = engine::active_canvases(s);
        EXPECT_EQ(engine::first_active_canvas(s), all.empty() ? nullptr : all.front());
        EXPECT_EQ(engine::top_active_canvas(s), all.empty() ? nullptr : all.back());
        engine::screen_canvas* odd = nullptr;
        for (engine::screen_canvas* k : all)
            if (!odd && with_odd_order(*k)) odd = k;
        EXPECT_EQ(engine::first_active_canvas(s, with_odd_order), odd);
    };
    struct step {
        const char* name;
        std::function<void()> change;
    };
    const step steps[] = {
        {"as made", [] {}},
        {"the top one hidden", [&] { c[4]->object().set_active(false); }},
        {"the first one switched off", [&] { c[1]->set_enabled(false); }},
        {"a tie moved below the rest", [&] { c[2]->sort_order = -1; }},
        {"odd orders", [&] { c[0]->sort_order = 3, c[3]->sort_order = 3; }},
        {"all hidden",
         [&] {
             for (engine::screen_canvas* k : c) k->object().set_active(false);
         }},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        check();
    }
}

} // namespace
