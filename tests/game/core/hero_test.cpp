/*
 * Checks a hero built from the shipped template, from its parts and skills to its weapon, growth
 * and pick-ups. Tests create a world, spawn a hero through make, which also runs the start-up
 * step, then start skills or move the hero and count physics steps of 0.02 s. Durations, speeds
 * and cool-downs are therefore stated in steps, and an extra step between a start and a check
 * shifts the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/circle_collider.h"
#include "game/core/heroSkin.h"
#include "game/core/obstacle.h"
#include "game/core/weaponHitBox.h"
#include "unit_world.h"

using kolva::dmg;
using kolva::hero;
using kolva::stats;
using kolva_test::unit_world;

namespace {

// The shipped content: the hero template as the game makes it.
struct hero_world : unit_world {
    hero_world() : unit_world(KOLVA_CONTENT) {}

    hero& make(engine::vec2 at, bool player = false) {
        // Spawns first and steps afterwards, so a test gets a hero whose start-up has already run
        // and whose skill timers it can count from zero.
        hero& h = spawn<hero>("unit/hero", at, player);
        step(); // the start-up step
        return h;
    }
    // Stands still: a spin then goes nowhere.
    static void standStill(hero& h) { h.move({0, 0}); }
};

// The remainder brings the difference into -180 to 180, so a turn across the 0/360 seam keeps its
// sign: from 350 to 10 gives 20, not -340. It can only tell turns of less than half a circle.
float turnOf(float before, float after) { return std::remainder(after - before, 360.0f); }

// Wherever the skin has put the weapon (in the hand or in the spin slot).
kolva::weaponHitBox* weaponOf(const hero& h) {
    return h.object().get_component_in_children<kolva::weaponHitBox>(true);
}

} // namespace

TEST(hero_template, carries_body_pickup_trigger_skin_and_a_weapon_live_only_while_spinning) {
    hero_world w;
    hero& h = w.make({0, 0});
    const auto circles = h.object().get_components<engine::circle_collider>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_FALSE(circles[0]->is_trigger); // the body comes first: death switches it off
    EXPECT_TRUE(circles[1]->is_trigger);
    EXPECT_EQ(h.coll.get(), circles[0]);
    EXPECT_TRUE(h.object().compare_tag("unit"));
    ASSERT_TRUE(h.skin);
    auto* look = h.skin->heroSkin();
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->slot_handWeapon(), nullptr);
    ASSERT_TRUE(look->tr_weaponSkin_weapon && look->tr_weaponSkin_orb);
    EXPECT_EQ(look->tr_weaponSkin_weapon->child_count(), 4u);
    EXPECT_EQ(look->tr_weaponSkin_orb->child_count(), 4u);

    kolva::weaponHitBox* weapon = weaponOf(h);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->hero(), &h);
    ASSERT_NE(weapon->collider(), nullptr);
    EXPECT_FALSE(weapon->collider()->enabled());
    h.startSpin();
    w.step();
    EXPECT_TRUE(weapon->collider()->enabled());
    // One step has already run since startSpin, so these 80 make 81, one past the 80 that a spin
    // lasts. The collider has to be off again by then.
    for (int i = 0; i < 80; ++i) w.step();
    EXPECT_FALSE(h.isSpin());
    EXPECT_FALSE(weapon->collider()->enabled());
}

TEST(hero_skills, a_spin_lasts_80_steps_a_sprint_50_and_they_come_back_after_5_and_3_seconds) {
    struct row {
        const char* what;
        void (hero::*start)();
        bool (hero::*active)() const;
        bool (hero::*ready)() const;
        int steps;
        double coolDown;
    };
    // Member pointers let both skills go through the same checks; a row holds the length in steps
    // and the cool-down in seconds.
    const row rows[] = {
        {"spin", &hero::startSpin, &hero::isSpin, &hero::canSpin, 80, 5},
        {"sprint", &hero::startSprint, &hero::isSprint, &hero::canSprint, 50, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        hero_world w;
        hero& h = w.make({0, 0});
        hero_world::standStill(h);
        (h.*r.start)();
        EXPECT_TRUE((h.*r.active)());
        EXPECT_FALSE((h.*r.ready)());
        // Stops one step short of the end, so the skill must still be active here and finish on
        // the single step after the ignored second start. A restart would keep it active beyond
        // that step.
        for (int i = 0; i < r.steps - 1; ++i) w.step();
        EXPECT_TRUE((h.*r.active)());
        (h.*r.start)(); // ignored while active and cooling down
        w.step();
        EXPECT_FALSE((h.*r.active)());
        // The cool-down counts from the start of the skill, so t begins with the time already
        // spent. For the spin it runs from 1.6 s in 168 steps to 4.96 s, just short of 5; the
        // three steps further down reach 5.02 s. For the sprint the same points are 2.96 s and
        // 3.02 s.
        for (double t = r.steps * 0.02; t < r.coolDown - 0.05; t += 0.02) w.step();
        EXPECT_FALSE((h.*r.ready)());
        (h.*r.start)();
        EXPECT_FALSE((h.*r.active)());
        w.step();
        w.step();
        w.step();
        EXPECT_TRUE((h.*r.ready)());
        (h.*r.start)();
        EXPECT_TRUE((h.*r.active)());
    }
}

TEST(hero_skills, the_spin_turns_the_skin_faster_over_its_first_steps_and_slower_when_big) {
    hero_world w;
    hero& h = w.make({0, 0});
    hero_world::standStill(h);
    h.startSpin();
    float before = h.skin->angle();
    w.step();
    EXPECT_NEAR(turnOf(before, h.skin->angle()), -6, 1e-3); // 36 × 5 ÷ 30 at size 1
    // Brings the count to 25 steps, so the next one can be measured alone. Full speed is 36
    // degrees a step, a whole turn in ten steps, and the negative sign is the direction of an
    // unbounced spin.
    for (int i = 2; i <= 25; ++i) w.step();
    before = h.skin->angle();
    w.step(); // the 26th step: full speed
    EXPECT_NEAR(turnOf(before, h.skin->angle()), -36, 1e-3);
    // Size 2 divides the speed by 1.1, about 32.7 degrees a step. The scale goes back to 1 before
    // the spin continues.
    h.scale = 2;
    EXPECT_NEAR(h.spinSpeed(), 36 / 1.1f, 1e-4);
    h.scale = 1;
    // Steps 27 to 79; the one after the loop is the 80th and last.
    for (int i = 27; i < 80; ++i) w.step();
    w.step(); // the last step faces the hero's direction again
    EXPECT_NEAR(turnOf(kolva::unitSkin::dirAngle(h.dir), h.skin->angle()), 0, 1e-3);
}

TEST(hero_skills, a_spin_starts_at_1_2_times_the_speed_keeps_its_direction_and_sprinting_multiplies_it) {
    for (const bool sprint : {false, true}) {
        SCOPED_TRACE(sprint ? "sprinting" : "walking");
        hero_world w;
        hero& h = w.make({0, 0});
        h.move({1, 0});
        h.startSpin();
        if (sprint) h.startSprint();
        // Expected factor on the speed while sprinting, checked on the first step only, because
        // the sprint ends after 50 steps and the spin after 80.
        const float k = sprint ? 1.5f : 1;
        w.step();
        // The bonus of 0.2 shrinks by one eightieth a step: after the first step 79/80 of it is
        // left, so 5 becomes 5.9875 walking and 8.98125 sprinting. After step 79 just 1/80 is
        // left, which gives 5.0125.
        EXPECT_NEAR(h.rigid->velocity().x, 5 * (1 + 0.2f * 79 / 80) * k, 1e-4);
        h.ctr_move({0, 1}); // steering is ignored during the spin
        EXPECT_EQ(h.dir, (engine::vec2{1, 0}));
        for (int i = 2; i < 80; ++i) w.step();
        EXPECT_NEAR(h.rigid->velocity().x, 5 * (1 + 0.2f / 80), 1e-4); // the sprint is over by now
        EXPECT_FLOAT_EQ(h.rigid->velocity().y, 0);
    }

    // The bonus multiplies the hero's movement, so a hero that stands still gains no speed from
    // spinning.
    hero_world still;
    hero& h = still.make({0, 0});
    hero_world::standStill(h);
    h.startSpin();
    still.step();
    EXPECT_FLOAT_EQ(h.rigid->velocity().length(), 0);
}

TEST(hero_weapon, a_sweep_hurts_units_for_60_percent_of_the_blow_unless_a_wall_is_between) {
    for (const bool walled : {false, true}) {
        SCOPED_TRACE(walled ? "behind a wall" : "in the open");
        hero_world w;
        hero& spinner = w.make({0, 0});
        hero& victim = w.make({1.6f, 0});
        // The thin wall at x = 1.05 stands between the heroes at 0 and 1.6, so the weapon's reach
        // is the same in both runs and only the obstruction differs.
        if (walled) w.box("wall", {1.05f, 0}, {0.02f, 3});
        hero_world::standStill(spinner);
        hero_world::standStill(victim);
        // Without regeneration, and with 1000 health to lose, the missing health is exactly the
        // sum of the blows.
        victim.finalStats.hpRegen = 0;
        victim.maxHp = 1000;
        victim.hp(1000);
        ASSERT_EQ(spinner.ar_dmg.size(), 1u);
        const float blow = spinner.ar_dmg[0].amount * 0.6f;
        spinner.startSpin();
        for (int i = 0; i < 80; ++i) w.step();
        const float lost = 1000 - victim.hp();
        if (walled) {
            EXPECT_FLOAT_EQ(lost, 0);
        } else {
            EXPECT_GT(lost, 0);
            // How many times the weapon connects in one spin is left open; the loss just has to be
            // a whole multiple of 60 percent of the hero's damage.
            const float blows = lost / blow;
            EXPECT_NEAR(blows, std::round(blows), 1e-3) << "whole blows of 60 %";
        }
    }
}

TEST(hero_weapon, bounces_off_an_obstacle_it_cannot_break_and_not_off_one_it_breaks) {
    struct row {
        const char* what;
        int obstacleLv, obstacleHp;
        int hpAfter;
        bool bounces;
    };
    // Against a higher level the blow does nothing and the weapon bounces. At the same level it
    // takes one point: 3 becomes 2 and bounces, while 1 becomes 0 and lets the weapon pass.
    const row rows[] = {
        {"a higher level: untouched", 3, 3, 3, true},
        {"same level, still standing", 1, 3, 2, true},
        {"same level, broken", 1, 1, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        hero_world w;
        hero& h = w.make({0, 0});
        auto& o = w.scene().instantiate("obstacle/house0", {3, 0, 0});
        auto* ob = o.get_component<kolva::obstacle>();
        ob->setLvLocal(r.obstacleLv);
        ob->hp = r.obstacleHp;
        h.startSpin();
        // Calls the callback directly, so exactly one blow lands, and no step runs between it and
        // the reads of the obstacle.
        h.OnWeaponTriggerEnter2D(*o.get_component<engine::collider>());
        EXPECT_EQ(ob->hp, r.hpAfter);
        EXPECT_FLOAT_EQ(h.getSpinDir(), r.bounces ? -1 : 1);
    }
}

TEST(hero_growth, a_full_bar_raises_one_level_loses_the_surplus_and_still_heals_at_the_top) {
    hero_world w;
    hero& rival = w.make({0, 0});
    EXPECT_FLOAT_EQ(rival.maxXp, kolva::game::calXp(1));
    rival.maxXp = 100;
    // 150 points against a bar of 100 give one level and an empty bar; the surplus of 50 is
    // dropped instead of counting towards level 3.
    rival.getXp(150);
    EXPECT_EQ(rival.scaleLv(), 2);
    EXPECT_FLOAT_EQ(rival.xp, 0);
    EXPECT_FLOAT_EQ(rival.maxXp, kolva::game::calXp(2));
    EXPECT_FLOAT_EQ(rival.scale, kolva::game::calScale(2));
    EXPECT_EQ(w.count("lvUp"), 0) << "a rival grows silently";
    EXPECT_NE(rival.object().find_child("ef_lvUp"), nullptr);

    hero& player = w.make({5, 0}, true);
    player.setup(kolva::DataBase::maxScaleLv);
    player.hp(1);
    // One point short of a full bar changes nothing at the top level. The next point empties the
    // bar and refills the health from 1 to maxHp, and the level-up sound plays although the level
    // stays.
    player.getXp(player.maxXp - 1);
    EXPECT_EQ(player.scaleLv(), kolva::DataBase::maxScaleLv);
    EXPECT_FLOAT_EQ(player.xp, player.maxXp - 1);
    player.getXp(1);
    EXPECT_EQ(player.scaleLv(), kolva::DataBase::maxScaleLv);
    EXPECT_FLOAT_EQ(player.xp, 0);
    EXPECT_FLOAT_EQ(player.hp(), player.maxHp);
    EXPECT_EQ(w.count("lvUp"), 1);
}

TEST(hero_pickup, a_hero_picks_up_what_it_moves_into_not_what_it_stands_on) {
    hero_world w;
    hero& h = w.make({0, 0});
    // The orb lies within reach of the hero from the start, so contact begins while the hero
    // stands still and takes nothing.
    const engine::object_ref under(&w.scene().instantiate("item/xp", {0.3f, 0, 0}));
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_TRUE(under);
    EXPECT_FLOAT_EQ(h.xp, 0);

    const engine::object_ref ahead(&w.scene().instantiate("item/xp", {0, 3, 0}));
    // Moves towards the orb until its reference turns false, which means the object is destroyed;
    // the limit of 40 steps keeps a failed pick-up from looping forever.
    for (int i = 0; i < 40 && ahead; ++i) {
        h.move({0, 1});
        w.step();
    }
    EXPECT_FALSE(ahead);
    EXPECT_GT(h.xp, 0);
    EXPECT_TRUE(under) << "left behind, never entered again";
}
