#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/rigidbody.h"
#include "game/core/unit_world.h"
#include "game/data/food.h"
#include "game/flow/bt_food.h"
#include "game/flow/bt_run.h"
#include "game/flow/bt_spin.h"
#include "game/flow/grid_bt_food.h"
#include "game/flow/playerControl.h"
#include "game/flow/tg_auto.h"

using kolva::hero;
using kolva::playerControl;

namespace {

// Stands in for the automatic-farming brain: the controller knows it by its type name alone.
class farmingBrain : public engine::component {
    KOLVA_COMPONENT(farmingBrain)
};

} // namespace

const engine::class_desc& farmingBrain::static_desc() {
    static const engine::class_desc d =
        engine::describe<farmingBrain>("ai_heroFarming").base<engine::component>().done();
    return d;
}

namespace {

// The shipped hero steered by a controller made before it, as the game makes them; the mouse stands in for a
// finger (the window is the 720 × 1280 reference frame, so one pixel is one reference unit).
struct control_world : kolva_test::unit_world {
    playerControl* control = nullptr;
    hero* h = nullptr;
    farmingBrain* brain = nullptr;

    explicit control_world(std::optional<engine::rect> mask = {}) : unit_world(KOLVA_CONTENT) {
        // No map: the hero eats nothing by itself.
        auto& o = scene->create("control");
        o.set_active(false); // configured before it wakes, as content does
        control = &o.add_component<playerControl>();
        control->Mask1 = mask;
        o.set_active(true);
        h = &spawn<hero>("unit/hero", {0, 0}, true);
        brain = &h->object().add_component<farmingBrain>();
        brain->set_enabled(false);
        step();
        h->stop();
    }
    void push(engine::window_events e) { scene->input().push(e); }
    void key(const std::string& name, bool down) {
        engine::window_events e;
        e.keys.push_back({name, down});
        push(e);
    }
    void pointer(engine::pointer_action a, engine::vec2 at) {
        engine::window_events e;
        e.pointer.push_back({a, at, a == engine::pointer_action::move ? 0 : 1});
        push(e);
    }
    // A finger goes down at `at` and drags by `by` (reference units).
    void drag(engine::vec2 at, engine::vec2 by) {
        pointer(engine::pointer_action::down, at);
        step();
        pointer(engine::pointer_action::move, at + by);
    }
    engine::vec2 velocity() const { return h->rigid->velocity(); }
};

} // namespace

TEST(playerControl, a_stick_past_the_dead_zone_steers_and_suspends_automatic_play_until_let_go) {
    struct row {
        float drag; // reference units; the stick's radius is 100
        bool steers;
    };
    for (const row r : {row{0.9f, false}, row{1.0f, true}, row{60, true}}) {
        SCOPED_TRACE(r.drag);
        control_world w;
        w.control->autoChecked = true;
        w.control->auto_check();
        w.step();
        EXPECT_TRUE(w.brain->enabled()) << "automatic play is on and the stick is at rest";

        w.drag({360, 900}, {r.drag, 0});
        const engine::vec3 before = w.h->position();
        w.step();
        EXPECT_NEAR(w.control->stickAmount().x, r.drag / 100, 1e-6);
        EXPECT_EQ(w.control->steeredByStick(), r.steers);
        EXPECT_EQ(playerControl::isAuto(), !r.steers);
        EXPECT_EQ(w.brain->enabled(), !r.steers);
        w.step();
        if (r.steers) {
            // Only the direction counts: the hero goes at its full speed.
            EXPECT_NEAR(w.velocity().x, w.h->moveSpeed(), 1e-4);
            EXPECT_GT(w.h->position().x, before.x);
        } else {
            EXPECT_EQ(w.velocity(), (engine::vec2{0, 0}));
            EXPECT_EQ(w.h->position(), before);
        }

        w.pointer(engine::pointer_action::up, {360 + r.drag, 900});
        w.step();
        EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0}));
        EXPECT_FALSE(w.control->steeredByStick());
        EXPECT_TRUE(w.brain->enabled()) << "letting go hands the hero back to automatic play";
    }
}

TEST(playerControl, without_automatic_play_the_brain_stays_off_and_stop_all_lets_go_of_the_stick) {
    control_world w;
    w.step();
    EXPECT_FALSE(playerControl::isAuto());
    EXPECT_FALSE(w.brain->enabled());

    w.drag({360, 900}, {0, -50}); // up the screen is up the field
    w.step();
    w.step();
    EXPECT_GT(w.velocity().y, 0);
    w.control->stopAll();
    w.step();
    w.step();
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0}));
    EXPECT_EQ(w.velocity(), (engine::vec2{0, 0}));
}

TEST(playerControl, releasing_w_stops_the_hero_at_once_and_a_later_touch_stick_is_left_alone) {
    control_world w;
    w.key("W", true);
    w.step();
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 1}));
    w.step();
    EXPECT_GT(w.velocity().y, 0);

    w.key("W", false);
    w.step(); // the keys are read after this frame's physics step
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0}));
    const engine::vec3 stoppedAt = w.h->position();
    w.step();
    EXPECT_EQ(w.velocity(), (engine::vec2{0, 0}));
    EXPECT_EQ(w.h->position(), stoppedAt);

    w.drag({360, 900}, {40, 0});
    for (int i = 0; i < 5; ++i) {
        w.step();
        EXPECT_NEAR(w.control->stickAmount().x, 0.4f, 1e-6) << "frame " << i;
    }
    EXPECT_GT(w.h->position().x, stoppedAt.x + 0.1f);
}

TEST(playerControl, a_drag_counts_only_when_it_begins_inside_the_mask_which_holds_while_enabled) {
    const engine::rect lowerHalf{0, 640, 720, 640};
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        control_world w(lowerHalf);
        EXPECT_EQ(w.control->JoystickScript.mask().has_value(), true);
        w.drag({100, inside ? 1100.0f : 300.0f}, {0, -30});
        w.step();
        w.step();
        EXPECT_EQ(w.control->steeredByStick(), inside);
        EXPECT_EQ(w.velocity().y > 0, inside);
    }
    control_world w(lowerHalf);
    w.control->set_enabled(false);
    EXPECT_FALSE(w.control->JoystickScript.mask());
    w.control->set_enabled(true);
    ASSERT_TRUE(w.control->JoystickScript.mask());
    EXPECT_EQ(w.control->JoystickScript.mask()->y, 640);
}
