/*
 * Checks an on-screen stick that turns the drag of a finger or the mouse into an amount no longer
 * than one, with up positive. Pointer events go into an input state; once its next frame begins,
 * the attached sticks have followed them, and a stick calls back only when its amount changes. The
 * fixture records these reports, so the tests can count them as well as read the last value. Later
 * tests cover window scaling, either side being destroyed first, detaching inside a callback, and
 * the order of input and physics within a scene's frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/touch_stick.h"
#include "engine/scene/scene.h"
#include "input_feed.h"

using namespace engine;
using namespace input_feed;
using pa = pointer_action;

namespace {

// A stick of radius 100 attached to a fed input state, recording what it reports.
struct stick_test : ::testing::Test {
    fed_input f;
    touch_stick stick{100};
    std::vector<vec2> reports;
    // The callback captures the fixture, which owns the stick and so lives as long. GoogleTest
    // makes a new fixture for each test, so reports start empty.
    void SetUp() override {
        stick.attach(f.in);
        stick.set_callback([this](vec2 a) { reports.push_back(a); });
    }
    void frame(std::vector<pointer_event> p = {}) { f.frame(pointer(std::move(p))); }
};

void expect_near(vec2 a, vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5) << what;
}

struct drag_case {
    const char* what;
    std::optional<rect> mask;
    vec2 down, to; // reference units (the window is the reference size)
    vec2 amount;
};

TEST_F(stick_test, a_drag_becomes_an_amount_capped_at_one_with_y_up_the_screen) {
    const rect lower{0, 640, 720, 640};
    // Worked example for the diagonal: the finger goes 300 right and 400 up, a length of 500, so
    // the amount is cut to length 1 as 300/500 = 0.6 and 400/500 = 0.8. Inside the radius the
    // offset is divided by 100 instead: 60 left and 80 down give -0.6 and -0.8.
    const std::vector<drag_case> cases{
        {"half right", lower, {300, 900}, {350, 900}, {0.5f, 0}},
        {"down the screen is down the stick", lower, {300, 900}, {300, 960}, {0, -0.6f}},
        {"far up is capped at 1", lower, {300, 900}, {300, 700}, {0, 1}},
        {"diagonal beyond the radius keeps its direction", lower, {300, 900}, {600, 500}, {0.6f, 0.8f}},
        {"inside the radius each axis on its own", lower, {300, 900}, {240, 980}, {-0.6f, -0.8f}},
        {"began outside the mask, dragged into it", lower, {300, 300}, {300, 900}, {0, 0}},
        {"no mask: anywhere", std::nullopt, {300, 300}, {400, 300}, {1, 0}},
    };
    // All cases share one stick, so each must end with a lift and start with an empty report list.
    for (const drag_case& c : cases) {
        reports.clear();
        if (c.mask)
            stick.set_mask(*c.mask);
        else
            stick.clear_mask();
        frame({finger(pa::down, c.down, 1)});
        frame({finger(pa::move, c.to, 1)});
        expect_near(stick.amount(), c.amount, c.what);
        if (c.amount == vec2{}) {
            EXPECT_TRUE(reports.empty()) << c.what;
            EXPECT_FALSE(stick.dragging()) << c.what;
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.what;
            expect_near(reports.back(), c.amount, c.what);
            EXPECT_EQ(stick.origin(), c.down) << c.what;
            // The knob is a screen position with y downwards, so y is negated back: the drag far
            // up from 900 puts it at 800, not at the finger's 700.
            expect_near(stick.knob(), c.down + vec2{c.amount.x, -c.amount.y} * 100, c.what);
        }
        frame({finger(pa::up, c.to, 1)});
        frame();
        EXPECT_EQ(stick.amount(), (vec2{})) << c.what;
        EXPECT_FALSE(stick.dragging()) << c.what;
        if (c.amount != vec2{}) {
            ASSERT_EQ(reports.size(), 2u) << c.what;
            EXPECT_EQ(reports.back(), (vec2{})) << c.what << ": lifting reports zero";
        }
    }
}

TEST_F(stick_test, reports_each_change_once_and_nothing_for_a_press_without_a_drag) {
    frame({mouse(pa::down, {100, 100})});
    frame();
    frame({mouse(pa::up, {100, 100})});
    EXPECT_TRUE(reports.empty());

    frame({mouse(pa::down, {100, 100})});
    frame({mouse(pa::move, {120, 100})});
    frame();                              // no move, no report
    frame({mouse(pa::move, {120, 100})}); // same place, no report
    frame({mouse(pa::move, {100, 100})}); // back to the centre is a change to zero
    frame({mouse(pa::up, {100, 100})});   // already zero: lifting changes nothing
    // Of all the frames above, only two changed the amount: 20 of 100 units, then back to zero.
    ASSERT_EQ(reports.size(), 2u);
    expect_near(reports[0], {0.2f, 0}, "dragged");
    EXPECT_EQ(reports[1], (vec2{}));
}

TEST_F(stick_test, one_finger_at_a_time_and_only_fresh_presses_take_over) {
    frame({finger(pa::down, {100, 100}, 1)});
    frame({finger(pa::down, {500, 500}, 2), finger(pa::move, {600, 500}, 2)});
    EXPECT_EQ(stick.origin(), (vec2{100, 100}));
    EXPECT_EQ(stick.amount(), (vec2{}));
    // Finger 1 lifts and finger 2 moves in the same frame; the stick must not pass from one to the
    // other.
    frame({finger(pa::up, {100, 100}, 1), finger(pa::move, {700, 500}, 2)});
    EXPECT_FALSE(stick.dragging()) << "finger 2 went down while finger 1 held the stick";
    frame({finger(pa::move, {650, 500}, 2)});
    EXPECT_FALSE(stick.dragging());
    frame({finger(pa::down, {200, 200}, 3), finger(pa::move, {200, 150}, 3)});
    EXPECT_TRUE(stick.dragging());
    expect_near(stick.amount(), {0, 0.5f}, "a fresh press drags at once, moves of its first frame included");
}

TEST_F(stick_test, a_mask_change_lets_a_drag_go_on_and_detaching_or_releasing_ends_it_with_zero) {
    stick.set_mask({0, 0, 360, 1280});
    frame({finger(pa::down, {100, 100}, 1), finger(pa::move, {150, 100}, 1)});
    // The finger, at x 150 and soon 200, is now outside the mask, which starts at x 400. The mask
    // decides where a drag may begin, not where it may go.
    stick.set_mask({400, 0, 320, 1280});
    frame({finger(pa::move, {200, 100}, 1)});
    expect_near(stick.amount(), {1, 0}, "the drag goes on after the mask moved");

    frame({finger(pa::down, {500, 100}, 3), finger(pa::move, {700, 100}, 3)});
    EXPECT_EQ(stick.origin(), (vec2{100, 100})) << "a second finger does not take the stick";
    frame({finger(pa::up, {700, 100}, 3)});

    // Finger 1 is still on the screen here, and the zero is reported by this call itself, before
    // another frame runs.
    stick.release();
    EXPECT_EQ(reports.back(), (vec2{}));
    frame({finger(pa::down, {100, 100}, 4), finger(pa::move, {500, 100}, 4)});
    EXPECT_FALSE(stick.dragging()) << "went down outside the mask, though it is inside now";
    frame({finger(pa::up, {500, 100}, 4)});
    frame({finger(pa::move, {100, 100}, 1)});
    EXPECT_FALSE(stick.dragging()) << "a released finger does not take the stick back";

    stick.clear_mask();
    frame({finger(pa::down, {10, 10}, 2), finger(pa::move, {60, 10}, 2)});
    EXPECT_TRUE(stick.dragging());
    const std::size_t before = reports.size();
    stick.detach();
    EXPECT_EQ(stick.listening_to(), nullptr);
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back(), (vec2{}));
    frame({finger(pa::move, {110, 10}, 2)});
    EXPECT_EQ(reports.size(), before + 1) << "a detached stick hears nothing";
}

TEST_F(stick_test, radius_and_mask_are_in_reference_units_on_any_window) {
    fed_input small({360, 640}); // half size: 1 pixel is 2 reference units
    touch_stick s{100};
    s.set_mask({0, 640, 720, 640});
    s.attach(small.in);
    small.frame(pointer({finger(pa::down, {100, 300}, 1)}));
    EXPECT_FALSE(s.dragging()) << "pixel 300 is reference 600, above the mask";
    small.frame(pointer({finger(pa::up, {100, 300}, 1), finger(pa::down, {100, 400}, 2)}));
    small.frame(pointer({finger(pa::move, {125, 400}, 2)}));
    expect_near(s.amount(), {0.5f, 0}, "25 px are 50 reference units");

    // A radius of 0 cannot be divided by, so any movement must give length 1; here a single pixel
    // does.
    touch_stick flat{0};
    flat.attach(small.in);
    small.frame(pointer({finger(pa::down, {10, 10}, 3), finger(pa::move, {10, 11}, 3)}));
    expect_near(flat.amount(), {0, -1}, "radius 0: any drag is full");
}

TEST(input_listeners, either_side_may_go_first_and_a_callback_may_detach_its_stick) {
    // Pointers let the test choose who is destroyed first: a stick while the state still lives,
    // then the state while a stick still listens.
    auto in = std::make_unique<input_state>();
    auto gone = std::make_unique<touch_stick>();
    touch_stick stays;
    gone->attach(*in);
    stays.attach(*in);
    gone.reset();
    in->push(pointer({finger(pa::down, {1, 1}, 1), finger(pa::move, {51, 1}, 1)}));
    in->begin_frame(0.1);
    EXPECT_TRUE(stays.dragging());
    in.reset();
    EXPECT_EQ(stays.listening_to(), nullptr);
    stays.detach(); // the state is gone: only the drag ends

    input_state again;
    touch_stick a, b;
    int b_reports = 0;
    // Runs while the state is telling its listeners about the frame, so both sticks leave during
    // that very pass; b, attached second, must then not be called.
    a.set_callback([&](vec2) {
        a.detach();
        b.detach();
    });
    b.set_callback([&](vec2) { ++b_reports; });
    a.attach(again);
    b.attach(again);
    again.push(pointer({finger(pa::down, {1, 1}, 1), finger(pa::move, {51, 1}, 1)}));
    again.begin_frame(0.1);
    EXPECT_EQ(a.listening_to(), nullptr);
    EXPECT_EQ(b.listening_to(), nullptr);
    EXPECT_EQ(b_reports, 0) << "detached during the same pass: skipped";
}

// The scene's first step takes the pushed events: the stick reports before the frame's physics steps, and a
// key edge is seen by this frame's callbacks only.
class steering_probe : public component {
    KOLVA_COMPONENT(steering_probe)
public:
    touch_stick stick;
    vec2 amount;
    std::vector<vec2> seen_in_steps;
    std::vector<bool> space_down;
    void on_create() override {
        stick.attach(world().input());
        stick.set_callback([this](vec2 a) { amount = a; });
    }
    void on_fixed_update() override { seen_in_steps.push_back(amount); }
    void on_update() override { space_down.push_back(world().input().went_down("Space")); }
};
// The local static is built on the first call and lives to the end of the program, so the returned
// reference stays valid.
const class_desc& steering_probe::static_desc() {
    static const class_desc d = describe<steering_probe>("steering_probe").base<component>().done();
    return d;
}

TEST(input_scene, the_frame_takes_input_first) {
    scene s;
    s.input().set_window_size({720, 1280});
    auto& p = s.create("player").add_component<steering_probe>();
    // A frame without input comes first as a baseline. Three frames must give three fixed steps,
    // one each, so that index 1 is the step of the frame that got the events.
    s.run_frame({0.02, 1});
    window_events e = pointer({finger(pa::down, {300, 900}, 1), finger(pa::move, {400, 900}, 1)});
    e.keys = {press("Space")};
    s.input().push(e);
    s.run_frame({0.02, 1});
    s.run_frame({0.02, 1});
    ASSERT_EQ(p.seen_in_steps.size(), 3u);
    EXPECT_EQ(p.seen_in_steps[1], (vec2{1, 0}));
    EXPECT_EQ(p.space_down, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(s.input().held("Space"));
}

} // namespace
