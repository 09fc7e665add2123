// Panels: stretched over the parent when asked, shown or hidden at the start, and isShow kept true to the
// element.
#include <gtest/gtest.h>

#include "engine/widgets/rect_layout.h"
#include "game/ui/Panel.h"
#include "ui_probe.h"

namespace {

using kolva::Panel;

// Runs a Panel through its start settings and then through setIsShow and hide, checking that the
// element's active state and the panel's own flag agree. The first half builds a parent and a
// child for each row, configures the panel while the element is still inactive, then activates it
// to let the settings act. The second half uses one panel with default settings in a fresh scene.
struct panel_case {
    bool startShow, autoZero;
};

TEST(panel, StartsAsConfiguredAndIsShowFollowsAssignments) {
    const panel_case cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startShow << c.autoZero);
        engine::scene s;
        engine::game_object& parent = ui_test::node(s, nullptr, "screen");
        engine::game_object& o = ui_test::node(s, &parent, "panel", false);
        auto& layout = o.add_component<engine::rect_layout>();
        layout.anchor_min = {0, 0};
        layout.anchor_max = {1, 1};
        // Inset and shifted on purpose, so that a stretch by autoZero shows as all four offsets
        // going to 0.
        layout.size_delta = {-40, -60};
        layout.anchored_position = {10, 5};
        auto& p = o.add_component<Panel>();
        p.startShow = c.startShow;
        p.autoZero = c.autoZero;
        o.set_active(true);
        EXPECT_EQ(o.active_self(), c.startShow);
        EXPECT_EQ(p.isShow(), c.startShow);
        const engine::vec2 lo = layout.offset_min(), hi = layout.offset_max();
        if (c.autoZero) {
            EXPECT_FLOAT_EQ(lo.x, 0);
            EXPECT_FLOAT_EQ(lo.y, 0);
            EXPECT_FLOAT_EQ(hi.x, 0);
            EXPECT_FLOAT_EQ(hi.y, 0);
        } else {
            // The layout is left alone: about a centred pivot, lo.x is 10 + 40 / 2 = 30 and hi.y
            // is 5 - 60 / 2 = -25.
            EXPECT_FLOAT_EQ(lo.x, 30);
            EXPECT_FLOAT_EQ(hi.y, -25);
        }
    }

    engine::scene s;
    engine::game_object& o = ui_test::node(s, nullptr, "panel");
    auto& p = o.add_component<Panel>();
    ASSERT_TRUE(p.isShow());
    p.setIsShow(true); // already shown: stays shown
    EXPECT_TRUE(o.active_self());
    EXPECT_TRUE(p.isShow());
    p.setIsShow(false);
    EXPECT_FALSE(o.active_self());
    EXPECT_FALSE(p.isShow());
    o.set_active(true);
    p.setIsShow(true); // show() only marks it: the element's owner shows it
    EXPECT_TRUE(p.isShow());
    p.hide();
    EXPECT_FALSE(o.active_self());
    EXPECT_FALSE(p.isShow());
}

} // namespace
