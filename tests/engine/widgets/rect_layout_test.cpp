/*
 * Checks how an element's rect comes out of its anchors, pivot, size and position, first through
 * the static place function and then through nested, scaled elements in a built scene. Anchors,
 * pivots and positions count y upwards, while the resulting rects count y downwards from the top
 * left. Further tests draw a scene to a counting renderer to see which subtrees show, and compare
 * the frames that elements keep with ones worked out afresh by walking the parents. In that last
 * test the changes pile up on one scene, so the order of its steps matters.
 */
#include "engine/widgets/rect_layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/null_renderer.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/screen_renderer.h"
#include "widget_fixture.h"

namespace {

using engine::rect;
using engine::rect_layout;
using engine::vec2;

// The small tolerance allows for float rounding in the fractions. EXPECT rather than ASSERT lets
// one failure report all four numbers.
void expect_rect(rect got, rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

// Exactly the same numbers, not nearly.
void expect_same(rect got, rect want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

struct place_case {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the element itself, with 0 at the left
    // or bottom. size_delta is added to the span between the anchors, so it is the whole size only
    // where the two anchors coincide.
    vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    rect want; // y down, inside the parent {100, 200, 400, 600}
};

TEST(RectLayout, PlacesByAnchorsPivotSizeAndPosition) {
    // The corner lies away from the origin, so a result that left out the parent's own position
    // would not match.
    const rect parent{100, 200, 400, 600};
    const place_case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {250, 475, 100, 50}},
        {"moved_up_right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {20, 30}, {270, 445, 100, 50}},
        {"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 10}, {110, 770, 40, 20}},
        {"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {0, 0}, {460, 200, 40, 20}},
        {"top_pivot_goes_down", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {60, 60}, {0, -100}, {270, 300, 60, 60}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 600}},
        {"stretched_inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 220, 380, 560}},
        {"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {100, 200, 400, 80}},
        {"lower_half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 500, 400, 300}},
    };
    for (const place_case& c : cases) {
        // A failure inside expect_rect is reported at the helper's lines, so the trace is what
        // tells which case it came from.
        SCOPED_TRACE(c.name);
        // For moved_up_right the anchors meet at (300, 500); the position (20, 30) puts the pivot
        // at (320, 470), up being less y. Half of 100 x 50 back from there gives the corner (270,
        // 445). For stretched_inset the span of 400 x 600 plus (-20, -40) gives 380 x 560.
        expect_rect(rect_layout::place(parent, c.anchor_min, c.anchor_max, c.pivot, c.size_delta, c.anchored),
                    c.want);
    }
}

TEST(RectLayout, NestsAndScalesAboutThePivot) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "pop", "scale": [0.5, 0.5, 1],
        "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [-120, -280]}],
        "children": [{"name": "box", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [0, 1],
          "pivot": [0, 1], "size_delta": [200, 100], "anchored_position": [20, -40]}]}]}]})");
    auto* pop = root.find("pop")->get_component<rect_layout>();
    auto* box = root.find("pop/box")->get_component<rect_layout>();
    // The pop-up fills the box less 60 and 140 at each side, then shrinks to half about its centre.
    expect_rect(pop->screen_rect(), {210, 390, 300, 500});
    // parent_rect is in layout units before scaling: the pop-up's own half scale does not show
    // here, nor in the box's parent rect below.
    expect_rect(pop->parent_rect(), {0, 0, 720, 1280});
    // Unscaled, the box would sit at (80, 180) in a 600 x 1000 rect: scaled about (360, 640) it lands here.
    expect_rect(box->parent_rect(), {60, 140, 600, 1000});
    // From the centre (360, 640), the corner (80, 180) is (-280, -460) away; half of that gives
    // (220, 410), and 200 x 100 becomes 100 x 50.
    expect_rect(box->screen_rect(), {220, 410, 100, 50});

    // Sizes keep the anchors; offsets and stretch are the edge form of the same numbers.
    box->set_height(140);
    EXPECT_FLOAT_EQ(box->size().y, 140);
    EXPECT_FLOAT_EQ(box->size_delta.y, 140);
    pop->set_width(360);
    EXPECT_FLOAT_EQ(pop->size().x, 360);
    // The pop-up's anchors span the full 720, so a width of 360 needs a delta of 360 - 720 = -360.
    // The box's vertical anchors coincide, so its delta above is simply the height.
    EXPECT_FLOAT_EQ(pop->size_delta.x, -360);
    // Offsets run from the anchors to the edges, y up. The top-left pivot is at (20, -40), so with
    // a size of 200 x 140 the bottom left is (20, -180) and the top right (220, -40).
    EXPECT_EQ(box->offset_min(), (vec2{20, -180}));
    EXPECT_EQ(box->offset_max(), (vec2{220, -40}));
    box->stretch();
    expect_rect(box->place_in(box->parent_rect()), box->parent_rect());
}

TEST(RectLayout, HiddenParentsHideTheirSubtree) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [
        {"name": "a", "components": [{"type": "rect_layout"}, {"type": "image"}],
         "children": [{"name": "a1", "components": [{"type": "rect_layout"}, {"type": "image"}]}]},
        {"name": "b", "active": false, "components": [{"type": "rect_layout"}, {"type": "image"}],
         "children": [{"name": "b1", "components": [{"type": "rect_layout"}, {"type": "image"}]}]}]})");
    engine::null_renderer out;
    engine::screen_renderer screens(out);
    screens.draw(s);
    EXPECT_EQ(out.counts().rects, 2); // a and a1; b1 is active itself but under a hidden parent
    root.find("a")->set_active(false);
    root.find("b")->set_active(true);
    // Cleared before the next draw so that the count stands for that draw alone. The 2 below is
    // the other pair, b and b1, now that a hides a1.
    out.reset_counts();
    screens.draw(s);
    EXPECT_EQ(out.counts().rects, 2);
    root.set_active(false);
    out.reset_counts();
    screens.draw(s);
    EXPECT_EQ(out.counts().rects, 0);
}

// Every element's kept frame, parent rect and canvas against a walk through all its parents, after each change
// that moves an element or what it lies in; each query comes right after the change, with the kept frames of
// the step before still in place.
TEST(RectLayout, KeptFramesFollowEveryChangeAboveThem) {
    engine::scene s;
    engine::game_object& root = widget_test::build(s, R"({"name": "ui", "components": [{"type": "screen_canvas"}],
      "children": [{"name": "pop", "scale": [0.5, 0.5, 1],
        "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [-120, -280]}],
        "children": [{"name": "plain", "children": [{"name": "box",
          "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1],
            "size_delta": [-40, 100], "anchored_position": [20, -40]}],
          "children": [{"name": "label", "components": [{"type": "rect_layout", "anchor_min": [0, 0],
            "anchor_max": [1, 1], "size_delta": [-10, -10]}]}]}]}]}]})");
    // A root with no canvas above it, which is laid out in the reference rect. Its child comes
    // along when it is moved under the canvas and out again.
    engine::game_object& loose = s.create("loose");
    loose.add_component<rect_layout>().size_delta = {300, 200};
    engine::game_object& inner = s.create("inner", &loose);
    inner.add_component<rect_layout>().anchor_max = {1, 1};

    // Looked up once, before any change: the box is moved to another parent later, and its path
    // would then no longer find it.
    engine::game_object* pop = root.find("pop");
    engine::game_object* plain = root.find("pop/plain");
    engine::game_object* box = root.find("pop/plain/box");
    engine::game_object* label = root.find("pop/plain/box/label");
    // Gives null for an element without a rect, as plain is until one of the steps adds it.
    const auto layout = [](engine::game_object* o) { return o->get_component<rect_layout>(); };
    const auto check = [&] {
        for (engine::game_object* o : {pop, plain, box, label, &loose, &inner}) {
            SCOPED_TRACE(o->name());
            const engine::layout_frame kept = engine::layout_frame_of(*o);
            const engine::layout_frame walked = engine::walked_layout_frame_of(*o);
            expect_same(kept.local, walked.local);
            EXPECT_EQ(kept.scale, walked.scale);
            EXPECT_EQ(kept.offset, walked.offset);
            if (const rect_layout* l = layout(o)) {
                // An element with its own canvas, or with no parent, lies in the reference rect;
                // any other lies in its parent's unscaled local rect.
                const bool top = o->get_component<engine::screen_canvas>() || !o->parent();
                expect_same(l->parent_rect(), top ? engine::screen_canvas::reference_rect()
                                                  : walked_layout_frame_of(*o->parent()).local);
                expect_same(l->screen_rect(), walked.screen());
                EXPECT_EQ(l->canvas(), o->get_component_in_parent<engine::screen_canvas>());
            }
        }
    };
    struct step {
        const char* name;
        std::function<void()> change;
    };
    // Each change stays in place for the steps after it. The canvas is added to plain while the
    // box lies under pop, so moving the box back is what brings it under the nearer canvas.
    const step steps[] = {
        {"as built", [] {}},
        {"a parent's size",
         [&] {
             // A plain field write, with no setter call. It must still reach two levels down: the
             // pop-up goes from 600 to 520 wide, the box from 560 to 480 and the label from 550 to
             // 470.
             layout(pop)->size_delta = {-200, -300};
         }},
        {"a parent's anchors",
         [&] {
             layout(pop)->anchor_min = {0.1f, 0.2f};
         }},
        {"a parent's pivot",
         [&] {
             layout(pop)->pivot = {0, 1};
         }},
        {"a parent's place",
         [&] {
             layout(pop)->anchored_position = {15, -25};
         }},
        {"a parent's scale",
         [&] {
             pop->local_scale = {0.8f, 1.2f, 1};
         }},
        {"the scale of a parent without a rect",
         [&] {
             plain->local_scale = {1.5f, 0.5f, 1};
         }},
        {"the element's own size",
         [&] {
             layout(box)->set_size({250, 90});
         }},
        {"a rect given to a parent that had none",
         [&] {
             plain->add_component<rect_layout>().size_delta = {50, 60};
         }},
        {"moved to another parent", [&] { box->set_parent(pop, false); }},
        {"a canvas between", [&] { plain->add_component<engine::screen_canvas>(); }},
        {"moved back under it", [&] { box->set_parent(plain, false); }},
        {"a root taken under the canvas", [&] { loose.set_parent(&root, false); }},
        {"its root made a root again", [&] { loose.set_parent(nullptr, false); }},
    };
    check(); // kept frames in place before the first change
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        check();
    }
    // An element whose parent's layout goes is laid out in the rect above it once the layout is gone.
    plain->remove_component(*layout(plain));
    // Here a frame passes between the change and the check, unlike in the steps above. plain still
    // has its canvas but no layout, so check compares only its frame and skips its rects.
    s.advance(1.0 / 60.0);
    check();
}

} // namespace
