/*
 * Checks the way from input to the player's hero: touch stick, keys and game pad go through the
 * input of the scene to the controller, which steers the hero, starts skills or eats food.
 * Steering suspends automatic play by disabling the farming brain, and letting go enables it again
 * if the player chose it. The tests queue window events and then step the scene, and since
 * steering is read after the physics of a frame, motion shows one step later. The button, toggle
 * and key binding tests build small screens or content around the same controller. Food slots and
 * preferences are shared state that outlives a single object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/rigidbody.h"
#include "engine/store/stores.h"
#include "engine/widgets/image.h"
#include "engine/widgets/screen_canvas.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/text_input.h"
#include "game/core/unit_world.h"
#include "game/data/food.h"
#include "game/data/storage.h"
#include "game/flow/bt_food.h"
#include "game/flow/bt_run.h"
#include "game/flow/bt_spin.h"
#include "game/flow/grid_bt_food.h"
#include "game/flow/keyBindings.h"
#include "game/flow/playerControl.h"
#include "game/flow/tg_auto.h"
#include "support/test_support.h"
#include "world_scene.h"
#include <filesystem>
#include <fstream>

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

    // The objects are made in the order control, hero, brain, and the scene owns them; the
    // pointers above are for the tests' convenience.
    explicit control_world(std::optional<engine::rect> mask = {}) : unit_world(KOLVA_CONTENT) {
        // No map: the hero eats nothing by itself.
        auto& o = scene().create("control");
        o.set_active(false); // configured before it wakes, as content does
        control = &o.add_component<playerControl>();
        control->Mask1 = mask;
        o.set_active(true);
        h = &spawn<hero>("unit/hero", {0, 0}, true);
        brain = &h->object().add_component<farmingBrain>();
        // Starts off, so that when a test finds it enabled the controller must have done it.
        brain->set_enabled(false);
        // One step lets everything wake before a test begins, and the stop after it makes the hero
        // start from rest.
        step();
        h->stop();
    }
    void push(engine::window_events e) { scene().input().push(e); }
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
        // The press gets a frame of its own, so that the stick has its starting point before the
        // finger moves. The move is only queued: the caller has to step before reading the stick.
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
    // With a radius of 100 these drags are 0.009, 0.01 and 0.6 of the stick, so the dead zone ends
    // at 0.01 and that value already steers.
    for (const row r : {row{0.9f, false}, row{1.0f, true}, row{60, true}}) {
        SCOPED_TRACE(r.drag);
        control_world w;
        w.control->autoChecked = true;
        // Setting the choice alone changes nothing in play yet; this call makes it take effect.
        w.control->auto_check();
        w.step();
        EXPECT_TRUE(w.brain->enabled()) << "automatic play is on and the stick is at rest";

        w.drag({360, 900}, {r.drag, 0});
        // Taken before the step that reads the drag, so a drag inside the dead zone can be shown
        // to leave the hero exactly where it was.
        const engine::vec3 before = w.h->position();
        w.step();
        EXPECT_NEAR(w.control->stickAmount().x, r.drag / 100, 1e-6);
        EXPECT_EQ(w.control->steeredByStick(), r.steers);
        EXPECT_EQ(playerControl::isAuto(), !r.steers);
        EXPECT_EQ(w.brain->enabled(), !r.steers);
        // The first step read the stick, and this one lets the physics move the hero by it.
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

    // Screen y grows downwards and field y upwards, so a drag of −50 has to come out as a positive
    // velocity.
    w.drag({360, 900}, {0, -50}); // up the screen is up the field
    w.step();
    w.step();
    EXPECT_GT(w.velocity().y, 0);
    // No release was sent, so the finger still counts as down; the stick must stay at zero through
    // the next two steps all the same.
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
    // A held key pushes the stick all the way, unlike a drag, whose length counts.
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 1}));
    w.step();
    EXPECT_GT(w.velocity().y, 0);

    w.key("W", false);
    w.step(); // the keys are read after this frame's physics step
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0}));
    // Taken right after the release was read, so the equality below also rules out a hero that
    // coasts for a frame.
    const engine::vec3 stoppedAt = w.h->position();
    w.step();
    EXPECT_EQ(w.velocity(), (engine::vec2{0, 0}));
    EXPECT_EQ(w.h->position(), stoppedAt);

    // Idle keys must not keep writing a zero over a stick held by a finger. Five frames are
    // watched because one could pass by the order of events alone; 40 of 100 units reads as 0.4.
    w.drag({360, 900}, {40, 0});
    for (int i = 0; i < 5; ++i) {
        w.step();
        EXPECT_NEAR(w.control->stickAmount().x, 0.4f, 1e-6) << "frame " << i;
    }
    EXPECT_GT(w.h->position().x, stoppedAt.x + 0.1f);
}

TEST(playerControl, a_drag_counts_only_when_it_begins_inside_the_mask_which_holds_while_enabled) {
    // The mask covers y from 640 to 1280, so a press at 1100 begins inside it and one at 300 does
    // not.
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
    // Disabling the controller takes the mask off the stick, and enabling it puts Mask1 back, so
    // Mask1 has to keep its value in between.
    w.control->set_enabled(false);
    EXPECT_FALSE(w.control->JoystickScript.mask());
    w.control->set_enabled(true);
    ASSERT_TRUE(w.control->JoystickScript.mask());
    EXPECT_EQ(w.control->JoystickScript.mask()->y, 640);
}

TEST(skillButtons, the_spin_button_is_refused_while_cooling_and_both_fills_fall_from_1_to_0) {
    struct row {
        const char* what;
        const char* op; // the controller's operation the button is bound to
        int skillN;
        double coolDown;
    };
    // Both buttons are taken through the same course with their own cool-down: 5 s for the spin
    // and 3 s for the sprint.
    for (const row r : {row{"spin", "startSpin", 0, 5}, row{"sprint", "startSprint", 1, 3}}) {
        SCOPED_TRACE(r.what);
        control_world w;
        auto& bt = w.scene().create("button");
        auto& img = w.scene().create("coolDown", &bt).add_component<engine::image>();
        img.fill = engine::fill_method::radial;
        // The two buttons are different components with the same image field, so the row decides
        // which one drives the fill.
        if (r.skillN == 0)
            bt.add_component<kolva::bt_spin>().img_coolDown = &img;
        else
            bt.add_component<kolva::bt_run>().img_coolDown = &img;
        const float* fill = &img.fill_amount;
        w.step();
        EXPECT_EQ(*fill, 0) << "ready";

        // The skill is started by the name of the operation, as a button in the content does, so
        // this also checks that the name is registered.
        w.control->object().invoke(r.op);
        // Picks the hero's query that matches the row, which lets the rest of the test stay the
        // same for both skills.
        bool (hero::*active)() const = r.skillN == 0 ? &hero::isSpin : &hero::isSprint;
        EXPECT_TRUE((w.h->*active)());
        w.step();
        // One step is 0.02 s, so the spin's fill is 1 − 0.02 ÷ 5 = 0.996 and the sprint's about
        // 0.993.
        EXPECT_NEAR(*fill, 1 - 0.02 / r.coolDown, 1e-4);
        float last = *fill;
        // Starts at 0.02 because one step has already run. The small tolerance keeps rounding in
        // the summed time from adding a step, so the loop ends at half the cool-down.
        for (double t = 0.02; t < r.coolDown / 2 - 1e-6; t += 0.02) {
            w.step();
            EXPECT_LE(*fill, last);
            last = *fill;
        }
        EXPECT_NEAR(*fill, 0.5f, 0.01f);
        if (r.skillN == 0) {
            // For the spin, 2.5 s have passed, so this reaches 4.3 s of the 5 and leaves 0.7 s in
            // which a new spin must be refused.
            w.run(1.8); // the spin is over, its cool-down is not
            ASSERT_FALSE(w.h->isSpin());
            w.control->startSpin();
            EXPECT_FALSE(w.h->isSpin()) << "refused while cooling down";
            EXPECT_GT(*fill, 0);
        }
        // Runs well past the end of the timer, where an unclamped fill would leave the range from
        // 0 to 1.
        w.run(r.coolDown);
        EXPECT_EQ(*fill, 0) << "held at 0 once the timer runs below it";
    }
}

TEST(playerControl, keys_typed_into_a_focused_text_field_neither_steer_nor_spin) {
    control_world w;
    auto& canvas = w.scene().create("screens");
    canvas.add_component<engine::screen_canvas>();
    auto& field = w.scene().create("name", &canvas);
    auto& input = field.add_component<engine::text_input>();
    w.step();
    // Focus has to be taken before the keys are pushed, because the same step would otherwise hand
    // them to the controller.
    input.focus();
    w.key("W", true);
    w.key("Space", true);
    w.step();
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0}));
    EXPECT_FALSE(w.h->isSpin());

    input.unfocus(); // W is still held: it steers again once the field lets go
    w.step();
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 1}));
}

TEST(playerControl, the_space_bar_spins_the_players_hero) {
    control_world w;
    w.key("Space", true);
    w.step();
    EXPECT_TRUE(w.h->isSpin());
    // The cool-down starts together with the spin, so no second one is possible while the first is
    // running.
    EXPECT_FALSE(w.h->canSpin());
}

namespace {

// Makes a food with a cool time of 2 s and an effect of 5 s. The pointer is shared with the slot
// list, so a test can watch the count drop after the food is eaten.
std::shared_ptr<kolva::food> meal(const std::string& name, int slot, int count, int grade) {
    auto f = std::make_shared<kolva::food>();
    f->defName = name;
    f->slot = slot;
    f->count = count;
    f->grade = grade;
    f->duration = 5;
    f->coolTime = 2;
    f->stats->hp = 10;
    return f;
}

} // namespace

TEST(foodButtons, empty_slots_are_hidden_and_a_food_the_player_has_none_of_is_faded_and_cannot_be_eaten) {
    control_world w;
    const auto apple = meal("test_apple", 0, 1, 2);
    const auto candy = meal("test_candy", 2, 0, 1);
    // Gives three entries to four buttons: the second is null and the fourth lies past the end,
    // and both must be treated as empty without reading out of range.
    kolva::DataBase::ar_useFood = {apple, nullptr, candy}; // a fourth slot is missing altogether

    auto& row = w.scene().create("foods");
    // The row stays inactive until its buttons have their images and texts and the grid is added,
    // since the grid gathers and numbers them.
    row.set_active(false);
    std::vector<kolva::bt_food*> bt;
    for (int i = 0; i < 4; ++i) {
        auto& b = w.scene().create("food" + std::to_string(i), &row);
        bt.push_back(&b.add_component<kolva::bt_food>());
        bt.back()->img_bg = &w.scene().create("bg", &b).add_component<engine::image>();
        bt.back()->img_coolDown = &w.scene().create("coolDown", &b).add_component<engine::image>();
        bt.back()->img_icon = &w.scene().create("icon", &b).add_component<engine::image>();
        bt.back()->tx_count = &w.scene().create("count", &b).add_component<engine::text_element>();
        // One colour per grade, counted from grade 1: the apple of grade 2 gets the second colour
        // and the candy of grade 1 the first.
        bt.back()->ar_bgColor = {{0.5f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
    }
    auto& grid = row.add_component<kolva::grid_bt_food>();
    row.set_active(true);
    ASSERT_EQ(grid.buttons().size(), 4u);
    w.step();
    w.step();

    struct expect {
        bool shown;
        float iconAlpha;
        const char* count;
        engine::color bg;
    };
    // The candy is shown although its count is 0, because the slot is filled; its icon is faded to
    // half instead.
    const expect rows[] = {{true, 1, "1", {0, 1, 0, 1}},
                           {false, 0, "", {}},
                           {true, 0.5f, "0", {0.5f, 0.5f, 0.5f, 1}},
                           {false, 0, "", {}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bt[i]->slotN(), i);
        EXPECT_EQ(bt[i]->object().active_self(), rows[i].shown);
        // For a hidden button the remaining values are not checked, so the placeholders in its row
        // mean nothing.
        if (!rows[i].shown) continue;
        EXPECT_EQ(bt[i]->img_icon->color, (engine::color{1, 1, 1, rows[i].iconAlpha}));
        EXPECT_EQ(bt[i]->tx_count->text, rows[i].count);
        EXPECT_EQ(bt[i]->img_bg->color, rows[i].bg);
        EXPECT_EQ(bt[i]->img_icon->sprite, bt[i]->food()->icon());
        EXPECT_EQ(bt[i]->img_coolDown->fill_amount, 0);
    }

    bt[2]->OnClick();
    w.step();
    // The count must stay at 0 and not go below it when the button is pressed anyway.
    EXPECT_EQ(candy->count, 0);
    EXPECT_TRUE(w.h->ar_buff.empty()) << "nothing to eat";
    // A refused meal may not start the slot's cool-down either.
    EXPECT_EQ(w.h->ar_foodCoolTimer[2], 0);

    bt[0]->OnClick();
    w.step();
    EXPECT_EQ(apple->count, 0);
    EXPECT_EQ(w.h->ar_buff.size(), 1u);
    // One step of 0.02 s out of a cool time of 2 s leaves 0.99.
    EXPECT_NEAR(bt[0]->img_coolDown->fill_amount, 1 - 0.02f / 2, 1e-4);
    EXPECT_FLOAT_EQ(bt[0]->img_icon->color.a, 0.5f) << "the last one was eaten";
    EXPECT_EQ(bt[0]->tx_count->text, "0");

    // The eaten apple was still shown with a count of 0; replacing it with null in its slot is
    // what hides the button.
    kolva::DataBase::ar_useFood = {nullptr, nullptr, candy, nullptr};
    w.step();
    EXPECT_FALSE(bt[0]->object().active_self()) << "a slot emptied on the way is hidden";
}

TEST(autoToggle, shows_the_choice_and_a_farm_left_with_automatic_play_on_restores_it_on_return) {
    control_world w;
    auto& tg = w.scene().create("tg_auto");
    auto& text = w.scene().create("text", &tg);
    auto& check = w.scene().create("check", &tg);
    auto& toggle = tg.add_component<kolva::tg_auto>();
    toggle.tx_auto = &text.add_component<engine::text_element>();
    toggle.gbj_check = &check;
    w.step();
    // The label's opacity shows the state: 0.41 when off and 1 when on.
    EXPECT_FLOAT_EQ(toggle.tx_auto->color.a, 0.41f) << "off on its first frame";
    EXPECT_FALSE(check.active_self());

    // The controller's rule on every map change: the choice in a farm dungeon, off anywhere else.
    const auto enter = [&](bool farm) {
        w.control->useAuto = farm && w.control->autoChecked;
        w.step();
    };
    enter(true);
    // A click changes the player's choice and the current state together and repaints the toggle
    // at once, while the brain follows on the next step.
    toggle.OnClick();
    EXPECT_TRUE(w.control->autoChecked);
    EXPECT_TRUE(w.control->useAuto);
    EXPECT_FLOAT_EQ(toggle.tx_auto->color.a, 1);
    EXPECT_TRUE(check.active_self());
    w.step();
    EXPECT_TRUE(w.brain->enabled());

    enter(false); // the lobby or the arena
    EXPECT_FALSE(playerControl::isAuto());
    EXPECT_FALSE(w.brain->enabled());
    // autoChecked is what the player chose and useAuto is what applies on this map. Clearing the
    // first in town would lose the choice on return.
    EXPECT_TRUE(w.control->autoChecked) << "the choice outlives the map";
    enter(true);
    EXPECT_TRUE(playerControl::isAuto());
    EXPECT_TRUE(w.brain->enabled());

    // Switching off inside a farm needs no map change: the state drops with the click and the
    // brain with the step after it.
    toggle.OnClick();
    EXPECT_FALSE(w.control->useAuto);
    EXPECT_FLOAT_EQ(toggle.tx_auto->color.a, 0.41f);
    EXPECT_FALSE(check.active_self());
    w.step();
    EXPECT_FALSE(w.brain->enabled());
}

TEST(autoToggle, the_game_controller_turns_automatic_play_off_in_town_and_the_arena_and_restores_it_in_a_farm) {
    world_test::world w;
    playerControl& control = w.control();
    w.frame();
    kolva::hero* h = w.player();
    ASSERT_NE(h, nullptr);
    engine::component* brain = playerControl::autoBrain(*h);
    if (!brain) brain = &h->object().add_component<farmingBrain>();

    w.go("dungeon3", 1, 0);
    control.autoChecked = true;
    control.auto_check();
    w.frame();
    EXPECT_TRUE(brain->enabled());
    struct row {
        const char* map;
        int entrance;
        bool autoPlay;
    };
    // Alternates farm and other maps, so both directions of the change are covered, once by way of
    // the town and once by way of the arena.
    for (const row r : {row{"lobby", -1, false}, row{"dungeon3", 0, true}, row{"arena20", -1, false},
                        row{"dungeon3", 0, true}}) {
        SCOPED_TRACE(r.map);
        w.go(r.map, 1, r.entrance);
        EXPECT_EQ(control.useAuto, r.autoPlay);
        EXPECT_TRUE(control.autoChecked);
        // The move itself sets useAuto, but the brain is switched by the controller's next update,
        // so it is read after a frame.
        w.frame();
        EXPECT_EQ(brain->enabled(), r.autoPlay);
    }
}

TEST(playerControl, content_sets_the_mask_as_x_y_width_height_or_null_and_refuses_anything_else) {
    playerControl c;
    void* self = &c;
    // The field is reached by its content name, the way a content file sets it, and not through
    // the member itself.
    const engine::field_desc* f = playerControl::static_desc().find_field("Mask1", &self);
    ASSERT_NE(f, nullptr);
    f->set(self, engine::json::parse("[0, 640, 720, 640]"));
    ASSERT_TRUE(c.Mask1);
    EXPECT_EQ(c.Mask1->y, 640);
    EXPECT_EQ(c.Mask1->w, 720);
    // Writing the value back out has to give the same four numbers, so a saved description can be
    // loaded again.
    EXPECT_EQ(engine::field_value(*f, self), engine::json::parse("[0, 640, 720, 640]"));
    // Null means no mask at all, which is different from an empty rectangle.
    f->set(self, nullptr);
    EXPECT_FALSE(c.Mask1);
    // The refused values are a list of three, a negative width, a text among the numbers, and a
    // plain text in place of the list.
    for (const char* bad : {"[0, 640, 720]", "[0, 640, -1, 640]", "[0, \"a\", 1, 1]", "\"lower half\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(f->set(self, engine::json::parse(bad)), engine::value_error);
    }
    // Text that does not even parse must end in the same error type, so a caller needs to handle
    // just one.
    EXPECT_THROW(f->set_text(self, "not json"), engine::value_error);
}

namespace {

engine::window_events pad_events(std::vector<engine::pad_event> p) {
    engine::window_events e;
    e.pad = std::move(p);
    return e;
}
engine::pad_event pad_press(engine::pad_button b, bool down = true) {
    return {down ? engine::pad_event::kind::button_down : engine::pad_event::kind::button_up, b};
}
// Sends both axes at once, because a pad reports them as separate events and a missing one would
// leave its old value standing.
std::vector<engine::pad_event> pad_stick(float x, float y) {
    engine::pad_event px{engine::pad_event::kind::axis}, py{engine::pad_event::kind::axis};
    px.axis = engine::pad_axis::left_x;
    px.value = x;
    py.axis = engine::pad_axis::left_y;
    py.value = y;
    return {px, py};
}

} // namespace

TEST(gamePad, the_left_stick_steers_a_spins_and_an_unplugged_pad_stops_the_hero) {
    control_world w;
    w.push(pad_events({{engine::pad_event::kind::connected}}));
    // Both batches are handled in the one step below, the connection first. The sign is turned on
    // the way, so −1 from the pad becomes +1 on the stick.
    w.push(pad_events(pad_stick(0, -1))); // pushed up (pads report down as positive)
    w.step();
    EXPECT_NEAR(w.control->stickAmount().y, 1, 1e-5);
    w.step();
    EXPECT_GT(w.velocity().y, 0);

    // The pad goes away without reporting its axes back at zero, so the release has to come from
    // the disconnection itself.
    w.push(pad_events({{engine::pad_event::kind::disconnected}}));
    w.step();
    EXPECT_EQ(w.control->stickAmount(), (engine::vec2{0, 0})) << "no stick stays stuck";
    w.step();
    EXPECT_EQ(w.velocity(), (engine::vec2{0, 0}));

    // Connection and press arrive in the same frame, and the press must already count.
    w.push(pad_events({{engine::pad_event::kind::connected}, pad_press(engine::pad_button::a)}));
    w.step();
    EXPECT_TRUE(w.h->isSpin());
}

TEST(gamePad, the_left_shoulder_eats_the_first_food_slot_and_the_food_keys_the_others) {
    control_world w;
    const auto apple = meal("test_apple", 0, 2, 2);
    const auto candy = meal("test_candy", 1, 1, 1);
    // Slot 0 belongs to the shoulder button and slot 1 to the key "2", so the counts show which
    // slot was eaten from: the apple goes from 2 to 1, then the candy from 1 to 0.
    kolva::DataBase::ar_useFood = {apple, candy};
    w.push(pad_events({{engine::pad_event::kind::connected}, pad_press(engine::pad_button::left_shoulder)}));
    w.step();
    EXPECT_EQ(apple->count, 1);
    EXPECT_EQ(candy->count, 1);
    w.key("2", true);
    w.step();
    EXPECT_EQ(candy->count, 0);
    EXPECT_EQ(w.h->ar_buff.size(), 2u);
    // The slots are static and would carry these foods into the next test.
    kolva::DataBase::ar_useFood = {};
}

TEST(gamePad, pad_b_is_the_back_key) {
    control_world w;
    // The button is checked at the input of the scene, where screens ask for the back key, without
    // going through the controller.
    w.push(pad_events({{engine::pad_event::kind::connected}, pad_press(engine::pad_button::b)}));
    w.step();
    EXPECT_TRUE(w.scene().input().back_pressed());
}

TEST(keyBindings, a_rebound_spin_key_spins_after_a_restart_and_the_old_key_no_longer_does) {
    std::string saved;
    {
        control_world w;
        // A successful rebind returns a value that tests false, so this line makes sure the key
        // was accepted.
        ASSERT_FALSE(w.scene().input().actions.rebind_key("spin", "J"));
        ASSERT_TRUE(kolva::keyBindings::save(w.scene().input().actions));
        // Copied into a variable outside the block, because the first world ends with it and the
        // second sets up its own state.
        saved = kolva::storage::prefs().get_string(kolva::keyBindings::prefsKey);
    }
    // The game starts again with those preferences: its input controller reads them when it is made.
    control_world w;
    kolva::storage::prefs().set_string(kolva::keyBindings::prefsKey, saved);
    // The controller made by the world read its bindings before the saved ones were put back, so a
    // second one is created to read them now.
    w.scene().create("control again").add_component<playerControl>();
    // The old key is tried first: once a spin is running, a Space that still worked could not be
    // told from one that did nothing.
    w.key("Space", true);
    w.step();
    EXPECT_FALSE(w.h->isSpin());
    w.key("J", true);
    w.step();
    EXPECT_TRUE(w.h->isSpin());
}

TEST(keyBindings, the_shipped_settings_define_every_action_and_bad_files_name_their_line) {
    const engine::content_library shipped(KOLVA_CONTENT);
    const engine::action_map m = kolva::keyBindings::defaults(&shipped);
    // The lists are compared whole, so an action missing from the settings, an extra one or a
    // different order fails.
    EXPECT_EQ(m.actions(), kolva::keyBindings::actionNames());
    EXPECT_EQ(m.binding("spin").keys, (std::vector<std::string>{"Space"}));
    EXPECT_EQ(m.binding("spin").pad, (std::vector<engine::pad_button>{engine::pad_button::a}));

    struct bad {
        const char* text;
        const char* says;
        int line;
    } cases[] = {
        {"[]", "expected {\"actions\"", 1},
        {"{\"actions\": {\n\"spin\": {\"keys\": [\"Space\"], \"pad\": [\"z\"]}\n}}", "unknown pad button \"z\"",
         2},
        {"{\"actions\": {\n\"spin\": {\"keys\": [\"Space\"]}}}", "no binding for the action \"moveUp\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh content folder holding nothing but this one settings file, removed again after
        // the case.
        kolva_test::temp_dir content;
        std::filesystem::create_directories(content.path() + "/settings");
        std::ofstream(content.path() + "/settings/actions.json") << c.text;
        const engine::content_library lib(content.path());
        try {
            kolva::keyBindings::defaults(&lib);
            // Reached only when the bad file was read without an error, so the case cannot pass
            // silently.
            ADD_FAILURE() << "accepted";
        } catch (const engine::content_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The file and the line are looked for as one piece of text, for example
            // "settings/actions.json:2", so a message with the right words but the wrong place
            // fails.
            EXPECT_NE(std::string(e.what()).find("settings/actions.json:" + std::to_string(c.line)),
                      std::string::npos)
                << e.what();
        }
    }
}
