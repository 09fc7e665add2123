/*
 * Drives units through a small world frame by frame and checks what their stats, levels, movement,
 * buffs, targets and food come to. A test usually spawns a unit from a template, lets one frame
 * run its start-up, acts on it and then advances time before looking again. Worlds are built
 * inside the tests, and inside the loops for table rows, so positions, timers and maps do not
 * carry over. Many waits are chosen to end just before or just after a deadline, so a change of
 * frame length or of an earlier wait can shift the results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/circle_collider.h"
#include "game/core/item.h"
#include "game/core/unitSkin.h"
#include "game/data/food.h"
#include "unit_world.h"

using kolva::dmg;
using kolva::stats;
using kolva::unit;
using kolva_test::unit_world;

namespace {

// A fighter with a new unit's range and cool-down, set up at level 1 with the given base block and size (0:
// from the level table).
unit& fighterWith(unit_world& w, const stats& base, float customScale = 0) {
    // The base block must be in place before setupForMonster, which multiplies it; at level 1 the
    // factor is 1, so the given numbers stand. The returned unit lives in the scene of w and must
    // not outlive it.
    unit& u = w.spawn("unit/fighter", {0, 0});
    u.baseAttackRange = 2;
    u.baseAttackCool = 1.3f;
    u.setBaseStats(base);
    u.setupForMonster(1, customScale);
    u.setup(1);
    w.frame(); // the start-up step: full health
    return u;
}

} // namespace

TEST(unit_stats, the_final_block_becomes_health_cool_down_range_and_shares) {
    // One case: base fills an empty block, and check looks at the finished unit after fighterWith
    // has set it up.
    struct row {
        const char* what;
        std::function<void(stats&)> base;
        float customScale;
        std::function<void(const unit&)> check;
    };
    const row rows[] = {
        {"health with its bonus", [](stats& s) { s.hp = 100, s.hpPer = 0.5f; }, 0,
         [](const unit& u) {
             // 100 * (1 + 0.5) = 150, and the start-up frame fills current health to that new
             // maximum.
             EXPECT_FLOAT_EQ(u.maxHp, 150);
             EXPECT_FLOAT_EQ(u.hp(), 150);
         }},
        {"attack speed", [](stats& s) { s.hp = 1, s.attackSpeed = 0.3f; }, 0,
         [](const unit& u) { EXPECT_FLOAT_EQ(u.attackCool, 1); }},
        {"range at size 2", [](stats& s) { s.hp = 1, s.attackRange = 0.5f; }, 2,
         [](const unit& u) {
             // Range grows with both bonus and size: 2 * 1.5 * 2 = 6. The custom size also reaches
             // the object's scale and the body's mass.
             EXPECT_FLOAT_EQ(u.scale, 2);
             EXPECT_FLOAT_EQ(u.attackRange, 6);
             EXPECT_FLOAT_EQ(u.object().local_scale.x, 2);
             EXPECT_FLOAT_EQ(u.rigid->mass, 2);
         }},
        {"avoidance", [](stats& s) { s.hp = 1, s.avoid = 100; }, 0,
         [](const unit& u) { EXPECT_FLOAT_EQ(u.avoidPer, 0.5f); }},
        {"resistances", [](stats& s) { s.hp = 1, s.resist_fire = 50, s.resist_all = 50; }, 0,
         [](const unit& u) {
             // A resistance r becomes r / (r + 100), after the shared value is added to the type's
             // own. Fire has 50 + 50 = 100 and gives 0.5; physical has only the shared 50 and
             // gives 50 / 150.
             EXPECT_FLOAT_EQ(u.resistPer_fire, 0.5f);
             EXPECT_FLOAT_EQ(u.resistPer_phy, 50.0f / 150);
             EXPECT_FLOAT_EQ(u.resistPer(dmg::en_type::air), 50.0f / 150);
         }},
        {"damage records in type order with their criticals",
         [](stats& s) {
             // The type's share and the shared one are added before multiplying: 10 * (1 + 0.5 +
             // 0.5) = 20, not 10 * 1.5 * 1.5 = 22.5. Air has only the shared one: 4 * 1.5 = 6. The
             // block replaces the template's, whose own 10 physical damage is not added on top.
             s.hp = 1, s.dmg_air = 4, s.dmg_phy = 10, s.dmgPer_phy = 0.5f, s.dmgPer_all = 0.5f;
             s.critChance_phy = 0.2f, s.critPer_phy = 0.5f, s.critChance_elimental = 0.1f;
         },
         0,
         [](const unit& u) {
             // Types without damage get no record. The assertion stops this check before the
             // indexing below could run past the end.
             ASSERT_EQ(u.ar_dmg.size(), 2u);
             EXPECT_EQ(u.ar_dmg[0].type, dmg::en_type::phy);
             EXPECT_FLOAT_EQ(u.ar_dmg[0].amount, 20);
             EXPECT_FLOAT_EQ(u.ar_dmg[0].critChance, 0.2f);
             // The critical multiplier is 1 plus the bonus, so 0.5 gives 1.5, and air without an
             // elemental bonus stays at 1.
             EXPECT_FLOAT_EQ(u.ar_dmg[0].critPer, 1.5f);
             EXPECT_EQ(u.ar_dmg[1].type, dmg::en_type::air);
             EXPECT_FLOAT_EQ(u.ar_dmg[1].amount, 6);
             EXPECT_FLOAT_EQ(u.ar_dmg[1].critChance, 0.1f);
             EXPECT_FLOAT_EQ(u.ar_dmg[1].critPer, 1);
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        unit_world w;
        stats s;
        r.base(s);
        r.check(fighterWith(w, s, r.customScale));
    }
}

TEST(unit_stats, levels_scale_health_damage_and_size_and_monsters_multiply_their_base_once) {
    unit_world w;
    unit& u = w.spawn("unit/fighter", {0, 0});
    u.setup(3);
    EXPECT_EQ(u.scaleLv(), 3);
    // The template's base is 100 health and 10 physical damage; setup applies the level's scale to
    // the final values.
    EXPECT_FLOAT_EQ(u.maxHp, 100 * kolva::game::calHpScale(3));
    EXPECT_FLOAT_EQ(u.ar_dmg.at(0).amount, 10 * kolva::game::calDmgScale(3));
    EXPECT_FLOAT_EQ(u.scale, kolva::game::calScale(3));
    u.setup(12); // held to the top level
    EXPECT_EQ(u.scaleLv(), kolva::DataBase::maxScaleLv);

    unit& m = w.spawn("unit/fighter", {5, 0});
    // Two separate levels meet here. Monster level 3 multiplies the base block by 4, giving 400
    // health and 40 damage, and scale level 2 then works on top without touching the block. The
    // custom size of 2.1 wins over the size from the level table.
    m.setupForMonster(3, 2.1f);
    m.setup(2);
    w.frame(); // its start-up keeps the level the map gave it
    EXPECT_EQ(m.scaleLv(), 2);
    EXPECT_FLOAT_EQ(m.baseStats().hp, 400);
    EXPECT_FLOAT_EQ(m.baseStats().dmg_phy, 40);
    EXPECT_FLOAT_EQ(m.scale, 2.1f);
    EXPECT_FLOAT_EQ(m.hp(), m.maxHp);
}

TEST(unit_template, a_unit_without_its_parts_is_refused_when_made) {
    const std::pair<const char*, const char*> rows[] = {
        {"unit/no_body", "rigidbody"},
        {"unit/no_collider", "circle_collider"},
        {"unit/no_skin", "unitSkin"},
        {"unit/no_stats", "baseStats"},
        {"unit/no_trigger_weapon", "trigger collider"},
    };
    for (const auto& [path, part] : rows) {
        SCOPED_TRACE(path);
        unit_world w;
        try {
            w.scene().instantiate(path);
            ADD_FAILURE() << "made without complaint";
        } catch (const engine::content_error& e) {
            const std::string what = e.what();
            // substr(5) cuts off "unit/", so the message must name the template, such as
            // "no_body", as well as the missing part.
            EXPECT_NE(what.find(std::string(path).substr(5)), std::string::npos) << what;
            EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    }
}

TEST(unit_move, moves_only_while_driven_and_ignores_a_zero_direction) {
    unit_world w;
    unit& u = w.spawn("unit/fighter", {0, 0});
    w.frame();
    u.move({3, 4});
    // The direction is normalised: {3, 4} has length 5, yet the speed is exactly moveSpeed(). The
    // dir field keeps the vector as it was given.
    EXPECT_FLOAT_EQ(u.rigid->velocity().length(), u.moveSpeed());
    EXPECT_NEAR(u.skin->angle(), kolva::unitSkin::dirAngle({3, 4}), 1e-4);
    const float facing = u.skin->angle();
    // A zero vector has no direction to normalise, so the call leaves velocity, facing and dir as
    // they were; it does not act as a stop.
    u.move({0, 0});
    EXPECT_FLOAT_EQ(u.rigid->velocity().length(), u.moveSpeed());
    EXPECT_FLOAT_EQ(u.skin->angle(), facing);
    EXPECT_EQ(u.dir, (engine::vec2{3, 4}));
    w.frame(); // the step consumes the move
    EXPECT_GT(u.position().x, 0);
    w.frame(); // nobody moved it: it stops
    EXPECT_FLOAT_EQ(u.rigid->velocity().length(), 0);
}

TEST(unit_move, bigger_units_are_slightly_slower) {
    unit_world w;
    stats s;
    s.hp = 1, s.moveSpeed = 0.2f;
    unit& u = fighterWith(w, s, 3);
    // The bonus gives 5 * 1.2 = 6, and size 3 divides that by 1.1, about 5.45.
    EXPECT_FLOAT_EQ(u.moveSpeed(), 5 * 1.2f / 1.1f);
}

// The counter falls by one per physics step, and a hit raises it to 5 if it is lower: after two
// frames 3 goes back to 5, not to 8, while 9 stays 9.
TEST(unit_move, a_snare_after_a_hit_lasts_five_steps_and_is_refreshed_not_extended) {
    unit_world w;
    unit& victim = w.spawn("unit/fighter", {0, 0});
    auto& attacker = w.spawn<kolva::hero>("unit/champion", {3, 0});
    w.frame();
    const std::vector<dmg> tap{dmg(1, dmg::en_type::phy, 0, 1)};
    victim.affectDmg(&attacker, tap);
    EXPECT_EQ(victim.leftSnareTick, 5);
    EXPECT_FALSE(victim.canMove());
    w.frame();
    w.frame();
    EXPECT_EQ(victim.leftSnareTick, 3);
    victim.affectDmg(&attacker, tap);
    EXPECT_EQ(victim.leftSnareTick, 5); // refreshed
    victim.leftSnareTick = 9;
    victim.affectDmg(&attacker, tap);
    EXPECT_EQ(victim.leftSnareTick, 9); // a longer snare stands
    // Nine frames use up the nine steps left, and the unit may move again once the counter has run
    // out.
    for (int i = 0; i < 9; ++i) w.frame();
    EXPECT_TRUE(victim.canMove());
}

TEST(unit_fall, off_the_floor_a_unit_sinks_and_dies_without_killer_only_where_units_fall) {
    for (const bool useFall : {true, false}) {
        SCOPED_TRACE(useFall ? "falling map" : "map without falling");
        unit_world w;
        w.makeMap(useFall);
        // The floor is a trigger reaching 2 units from the origin each way, so the unit at x = 10
        // stands outside it.
        w.box("floor", {0, 0}, {2, 2}, true);
        unit& grounded = w.spawn("unit/fighter", {0, 0});
        unit& off = w.spawn("unit/fighter", {10, 0});
        w.frame();
        EXPECT_TRUE(grounded.isGrounded());
        EXPECT_FALSE(off.isGrounded());
        EXPECT_EQ(off.canMove(), !useFall);
        // With the frame above this makes 24 steps, or 0.48 s. Sinking at 10 per second along
        // positive z gives 4.8, still short of the limit of 5.
        for (int i = 0; i < 23; ++i) w.frame(); // 24 steps of 0.02 s
        EXPECT_FLOAT_EQ(grounded.position().z, 0);
        EXPECT_NEAR(off.position().z, useFall ? 4.8f : 0, 1e-3);
        EXPECT_FALSE(off.isDead);
        w.frame();
        w.frame(); // past 5
        EXPECT_EQ(off.isDead, useFall);
        EXPECT_FALSE(grounded.isDead);
        // A death without a killer does not add to the kill count.
        EXPECT_EQ(kolva::game::killCount, 0);
        if (!useFall) continue;
        // Without a killer: never flung, its orb still drops, and it goes 3 s later.
        ASSERT_FALSE(w.map->ar_item.empty());
        EXPECT_EQ(w.map->ar_item[0]->name(), "xp");
        // The reference turns false once the object is destroyed, so it can be tested after off
        // itself is no longer usable. The waits of 2.9 s and 0.2 s more bracket the removal at 3
        // s.
        const engine::object_ref body(&off.object());
        w.run(2.9);
        EXPECT_TRUE(body);
        w.run(0.2);
        EXPECT_FALSE(body);
    }
}

TEST(unit_regen, health_comes_back_each_second_while_alive) {
    unit_world w;
    stats s;
    s.hp = 100, s.hpRegen = 5;
    unit& u = fighterWith(w, s);
    u.hp(50);
    // The start-up frame in fighterWith already took 0.02 s, so this ends at 0.92 s, before the
    // first tick, and the next wait ends at 1.06 s, just after it.
    w.run(0.9);
    EXPECT_FLOAT_EQ(u.hp(), 50);
    w.run(0.14);
    EXPECT_FLOAT_EQ(u.hp(), 55);
    w.run(1);
    EXPECT_FLOAT_EQ(u.hp(), 60);
    u.hp(99);
    w.run(1);
    EXPECT_FLOAT_EQ(u.hp(), 100); // never above the maximum
}

TEST(unit_buff, a_buff_counts_down_while_its_owner_lives_and_is_dropped_when_out) {
    unit_world w;
    unit& u = w.spawn("unit/fighter", {0, 0});
    w.frame();
    stats bonus;
    bonus.hp = 50;
    u.addBuff(kolva::buff(bonus, 0.5f));
    // The bonus counts as soon as the buff is added, with no frame in between: 100 + 50.
    EXPECT_FLOAT_EQ(u.maxHp, 150);
    w.run(0.2);
    EXPECT_NEAR(u.ar_buff.at(0).leftTime, 0.3f, 1e-4);
    u.death(nullptr);
    w.run(0.2);
    EXPECT_NEAR(u.ar_buff.at(0).leftTime, 0.3f, 1e-4); // stands still while dead
    // Brings the unit back to life but keeps its buffs: the countdown goes on from 0.3 and reaches
    // 0.1 after another 0.2 s.
    u.reset(true, false);
    w.run(0.2);
    EXPECT_NEAR(u.ar_buff.at(0).leftTime, 0.1f, 1e-4);
    w.run(0.14); // out, then dropped on the next frame
    EXPECT_TRUE(u.ar_buff.empty());
    EXPECT_FLOAT_EQ(u.maxHp, 100);
}

TEST(unit_target, a_monster_hurts_heroes_only_and_never_through_a_wall) {
    unit_world w;
    unit& mon = w.spawn("unit/fighter", {0, 0});
    unit& other = w.spawn("unit/fighter", {-1.5f, 0});
    auto& hero = w.spawn<kolva::hero>("unit/champion", {1.5f, 0});
    auto& thing = w.scene().create("thing");
    thing.add_component<kolva::obj>();
    auto& pickup = w.scene().create("pickup");
    pickup.add_component<kolva::item>();
    // The object's kind decides: for a monster neither a fellow monster, a plain obj nor an item
    // is a target, while a hero may also hit monsters and plain objects.
    EXPECT_TRUE(mon.canAffect(&hero.object()));
    EXPECT_FALSE(mon.canAffect(&other.object()));
    EXPECT_FALSE(mon.canAffect(&thing));
    EXPECT_FALSE(mon.canAffect(&pickup));
    EXPECT_TRUE(hero.canAffect(&other.object()));
    EXPECT_TRUE(hero.canAffect(&thing));

    w.run(0.1); // the search runs every 0.05 s
    EXPECT_EQ(mon.attackTarget.get(), &hero);
    // A timer strictly between zero and the full cool-down shows that an attack has started and is
    // already cooling down.
    EXPECT_GT(mon.attackCoolTimer, 0);
    EXPECT_LT(mon.attackCoolTimer, mon.attackCool);
    EXPECT_TRUE(mon.nowAttackAni());

    // Must be destroyed before w, as it is when declared later: each world swaps the shared
    // definition tables out and back, and the reverse order would lose the original ones.
    unit_world walled;
    unit& blocked = walled.spawn("unit/fighter", {0, 0});
    walled.spawn<kolva::hero>("unit/champion", {1.5f, 0});
    // The wall stands halfway to the hero and reaches 2 units to either side, so it cuts the
    // straight line between them. Two seconds allow about forty searches, and none may pick the
    // hero.
    walled.box("wall", {0.75f, 0}, {0.05f, 2});
    EXPECT_FALSE(blocked.canPenetrateTo({1.5f, 0, 0}));
    walled.run(2);
    EXPECT_FALSE(blocked.attackTarget);
}

TEST(unit_food, the_players_hero_eats_each_carried_food_as_its_cool_down_allows_but_not_in_town) {
    for (const auto type : {kolva::dungeon::en_type::farm, kolva::dungeon::en_type::lobby}) {
        const bool town = type == kolva::dungeon::en_type::lobby;
        SCOPED_TRACE(town ? "town" : "farm");
        unit_world w;
        w.makeMap(false).type = type;
        // Made anew in each pass, so the second one starts with two portions again.
        auto meal = std::make_shared<kolva::food>();
        meal->defName = "test_meal";
        meal->slot = 1;
        meal->count = 2;
        meal->duration = 5;
        meal->coolTime = 1;
        meal->stats->hp = 10;
        // The position is the slot: index 0 stays empty and the meal sits at 1. Assign this after
        // the world is built, because its construction swaps these tables.
        kolva::DataBase::ar_useFood = {nullptr, meal};
        auto& h = w.spawn<kolva::hero>("unit/champion", {0, 0}, true);
        unit& rival = w.spawn("unit/fighter", {9, 0});
        // Both hold the same shared meal, so a bite by the rival would also lower the count
        // checked below.
        rival.setOwnFoods({meal}); // others eat only when told to
        w.frame();
        w.frame();
        EXPECT_EQ(meal->count, town ? 2 : 1);
        EXPECT_FLOAT_EQ(h.maxHp, town ? 100 : 110);
        w.run(0.9);
        EXPECT_EQ(meal->count, town ? 2 : 1) << "the slot cools down for a second";
        w.run(0.2);
        EXPECT_EQ(meal->count, town ? 2 : 0);
        // Each meal lasts 5 s, so the second one adds a buff beside the first and does not replace
        // it.
        EXPECT_EQ(h.ar_buff.size(), town ? 0u : 2u);
        w.run(1.2);
        EXPECT_EQ(meal->count, town ? 2 : 0) << "none left";
        EXPECT_TRUE(rival.ar_buff.empty());
        // The rival's own list has one entry, at index 0, so slot 1 is out of range even though
        // the player's table has it.
        EXPECT_THROW(rival.useFood(1), std::out_of_range);
    }
}
