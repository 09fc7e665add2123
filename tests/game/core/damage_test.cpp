/*
 * Blows are applied by calling affectDmg between two units, or by running frames until the units
 * land their own, and the tests then read health, sounds, spawned objects, kills and the freeze
 * counter. Most cases build a new duel, whose constructor runs one frame so that both units have
 * started before a test overwrites their fields. The kill and freeze counters are statics of
 * kolva::game, so the expected values rely on each new world starting them from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/collider.h"
#include "game/core/item_gold.h"
#include "game/core/item_xp.h"
#include "game/core/unitSkin.h"
#include "unit_world.h"

using kolva::dmg;
using kolva::hero;
using kolva::stats;
using kolva::unit;
using kolva_test::unit_world;

namespace {

constexpr dmg::en_type phy = dmg::en_type::phy;
constexpr dmg::en_type fire = dmg::en_type::fire;

// A victim and an attacker side by side, both started.
struct duel {
    // Declared first, so the world exists before the constructor spawns into it. The two pointers
    // below refer to units living in this world and don't own them.
    unit_world w;
    unit* victim;
    hero* attacker;

    explicit duel(bool playerAttacks = false) {
        victim = &w.spawn("unit/fighter", {0, 0});
        // Four units is beyond the fighter's reach of 2.5 (two radii of 0.5 plus range 1.5), so
        // the starting frame adds no blow of its own.
        attacker = &w.spawn<hero>("unit/champion", {4, 0}, playerAttacks);
        w.frame();
    }
    // Counts scene roots only. Objects waiting to be destroyed are skipped because they stay
    // listed until their removal.
    int named(const std::string& name) const {
        int n = 0;
        for (engine::game_object* r : w.scene().roots()) n += r->name() == name && !r->is_destroy_pending();
        return n;
    }
    // Hit effects hang under the victim, unlike the damage numbers, which are roots. The prefix
    // matches the effect of any damage type.
    int hitEffects() const {
        int n = 0;
        for (engine::game_object* c : victim->object().children()) n += c->name().starts_with("ef_hit_");
        return n;
    }
};

} // namespace

TEST(damage, each_record_rolls_its_critical_and_loses_the_victims_resistance) {
    struct row {
        const char* what;
        dmg record;
        float resistPhy, resistFire;
        float lost;
    };
    // Loss is amount × (1 + bonus on a critical) × (1 − resistance). Third row: 50 × 2.5 = 125,
    // halved by the resistance to 62.5.
    const row rows[] = {
        {"plain against 20 % resistance", dmg(100, phy, 0, 1), 0.2f, 0, 80},
        {"certain critical without bonus", dmg(100, phy, 1, 1), 0.2f, 0, 160},
        {"critical with bonus, resisted", dmg(50, phy, 1, 1.5f), 0.5f, 0, 62.5f},
        {"fire meets only the fire resistance", dmg(100, fire, 0, 1), 0.9f, 0.25f, 75},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        duel d;
        // With the usual 100 health the 160 row would kill and the loss would be cut short, so
        // there must be room for the whole of it.
        d.victim->maxHp = 1000;
        d.victim->hp(1000);
        d.victim->resistPer_phy = r.resistPhy;
        d.victim->resistPer_fire = r.resistFire;
        d.victim->affectDmg(d.attacker, {r.record});
        EXPECT_FLOAT_EQ(1000 - d.victim->hp(), r.lost);
    }
}

TEST(damage, an_avoided_attack_leaves_no_trace_and_avoidance_is_a_chance) {
    // The player attacks here because only the player's blows show numbers and freeze the game;
    // with a rival those checks would pass even for a blow that landed.
    duel d(true);
    const std::vector<dmg> blow{dmg(10, phy, 0, 1)};
    d.victim->avoidPer = 1;
    d.w.sounds.clear();
    d.victim->affectDmg(d.attacker, blow);
    EXPECT_FLOAT_EQ(d.victim->hp(), 100);
    EXPECT_EQ(d.victim->leftSnareTick, 0);
    EXPECT_TRUE(d.w.sounds.empty());
    EXPECT_EQ(kolva::game::leftFreezeTick, 0);
    EXPECT_EQ(d.hitEffects(), 0);
    EXPECT_EQ(d.named("tx_dmg"), 0);

    d.victim->avoidPer = 0.5f;
    // About 500 blows of 10 land below, and the victim's 100 health would be gone after ten.
    d.victim->eternal = true;
    int landed = 0;
    for (int i = 0; i < 1000; ++i) {
        // A landed blow sets this to 5, so it is cleared on each pass to tell a new hit from the
        // previous one.
        d.victim->leftSnareTick = 0;
        d.victim->affectDmg(d.attacker, blow);
        landed += d.victim->leftSnareTick == 5;
    }
    // 500 hits are expected with a standard deviation near 16, so the bounds lie more than four
    // deviations out.
    EXPECT_GT(landed, 430);
    EXPECT_LT(landed, 570);
}

TEST(damage, life_steal_heals_the_attacker_by_type_up_to_its_maximum) {
    struct row {
        const char* what;
        dmg::en_type type;
        float stealPhy, stealElem, hpBefore, hpAfter;
    };
    // The share is taken from the 80 left after resistance: 10 % gives 8, so 50 becomes 58, while
    // 95 + 8 stops at 100. The fire rows set a large physical share to show that it is ignored.
    const row rows[] = {
        {"physical", phy, 0.1f, 0.5f, 50, 58},
        {"capped at the maximum", phy, 0.1f, 0, 95, 100},
        {"fire steals with the elemental share only", fire, 0.9f, 0.05f, 50, 54},
        {"no share, no healing", fire, 0.9f, 0, 50, 50},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        duel d;
        d.attacker->finalStats.lifeSteal_phy = r.stealPhy;
        d.attacker->finalStats.lifeSteal_elimental = r.stealElem;
        d.attacker->hp(r.hpBefore);
        d.victim->resistPer_phy = d.victim->resistPer_fire = 0.2f;
        d.victim->affectDmg(d.attacker, {dmg(100, r.type, 0, 1)}); // 80 after resistance
        EXPECT_FLOAT_EQ(d.attacker->hp(), r.hpAfter);
    }
}

TEST(damage, the_players_blow_sounds_shows_a_number_per_record_one_spark_and_freezes_the_game) {
    duel d(true);
    d.w.sounds.clear();
    d.victim->affectDmg(d.attacker, {dmg(10, phy, 0, 1), dmg(5, fire, 0, 1)});
    EXPECT_FLOAT_EQ(d.victim->hp(), 85);
    // Each record plays one of two sounds, so only their sum is fixed.
    EXPECT_EQ(d.w.count("hit1") + d.w.count("hit2"), 2);
    EXPECT_EQ(d.named("tx_dmg"), 2);
    EXPECT_EQ(d.hitEffects(), 1);
    EXPECT_EQ(kolva::game::leftFreezeTick, 4);
    EXPECT_FLOAT_EQ(kolva::heroCam::currentShake(), 0.2f);
    EXPECT_EQ(d.victim->leftSnareTick, 5);

    // A blow on the player's hero: its own sound, no number, no freeze.
    kolva::game::leftFreezeTick = 0;
    d.w.sounds.clear();
    d.attacker->affectDmg(d.victim, d.victim->ar_dmg);
    EXPECT_EQ(d.w.sounds, std::vector<std::string>{"hit3"});
    // Still the two numbers of the first blow: no frame has run since, so a third could only come
    // from this one.
    EXPECT_EQ(d.named("tx_dmg"), 2);
    EXPECT_EQ(kolva::game::leftFreezeTick, 0);
}

TEST(damage, an_eternal_victim_shows_and_leeches_the_first_record_but_keeps_its_health) {
    duel d(true);
    d.victim->eternal = true;
    d.attacker->finalStats.lifeSteal_phy = 0.5f;
    d.attacker->finalStats.lifeSteal_elimental = 0.5f;
    // Starting low keeps the maximum from hiding extra healing: the first record returns 10 × 0.5
    // = 5, and the second would add another 20.
    d.attacker->hp(10);
    d.victim->affectDmg(d.attacker, {dmg(10, phy, 0, 1), dmg(40, fire, 0, 1)});
    EXPECT_FLOAT_EQ(d.victim->hp(), 100);
    EXPECT_FLOAT_EQ(d.attacker->hp(), 15);
    EXPECT_EQ(d.named("tx_dmg"), 1);
    EXPECT_EQ(d.victim->leftSnareTick, 5);
}

TEST(damage, health_at_exactly_zero_kills_and_only_the_players_kills_count) {
    struct row {
        const char* what;
        bool playerAttacks;
        std::vector<dmg> blow;
        bool dies;
        int kills;
    };
    const row rows[] = {
        {"a rival leaves 0.001", false, {dmg(99.999f, phy, 0, 1)}, false, 0},
        {"a rival kills at exactly 0: no kill counted", false, {dmg(100, phy, 0, 1)}, true, 0},
        {"the player kills on the last record", true, {dmg(60, phy, 0, 1), dmg(40, fire, 0, 1)}, true, 1},
        {"the player overkills", true, {dmg(500, phy, 0, 1), dmg(500, phy, 0, 1)}, true, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        duel d(r.playerAttacks);
        d.victim->affectDmg(d.attacker, r.blow);
        EXPECT_EQ(d.victim->isDead, r.dies);
        EXPECT_EQ(kolva::game::killCount, r.kills);
        if (!r.dies) {
            EXPECT_GT(d.victim->hp(), 0);
            continue;
        }
        // Overkill is clamped: 100 − 500 still reads as 0.
        EXPECT_FLOAT_EQ(d.victim->hp(), 0);
        if (r.playerAttacks) {
            EXPECT_FLOAT_EQ(kolva::heroCam::currentShake(), 0.9f);
        }
        d.victim->affectDmg(d.attacker, r.blow); // a dead victim ignores it
        d.victim->death(d.attacker);             // and dies only once
        EXPECT_EQ(kolva::game::killCount, r.kills);
    }
}

TEST(damage, two_units_fight_to_the_end_and_the_loser_is_flung_or_fades) {
    unit_world w;
    unit& mon = w.spawn("unit/fighter", {0, 0});
    hero& player = w.spawn<hero>("unit/champion", {1.2f, 0}, true);
    stats tougher = player.baseStats();
    tougher.hp = 150;
    // Base stats take effect through setup, which also fills the health, so the order of these two
    // calls matters.
    player.setBaseStats(tougher);
    player.setup(1);
    w.frame();
    ASSERT_FLOAT_EQ(player.hp(), 150);
    int frames = 0;
    // The frame limit turns a fight that never ends into a failed assertion instead of a hang.
    while (!mon.isDead && frames < 2000) {
        w.frame();
        ++frames;
    }
    ASSERT_TRUE(mon.isDead) << "no end in sight";
    // Blows of 10 about once a second each way: the monster's 100 go first.
    EXPECT_FALSE(player.isDead);
    // The monster needs ten blows to fall and lands nine or ten meanwhile: 150 − 90 = 60 or 150 −
    // 100 = 50.
    EXPECT_GE(player.hp(), 50);
    EXPECT_LE(player.hp(), 60);
    EXPECT_EQ(kolva::game::killCount, 1);
    EXPECT_FALSE(mon.coll->enabled());
    EXPECT_TRUE(mon.skin->isCurrentAni("death", 0));
    // The reference turns false once the object is removed, so it can be tested when mon itself
    // may no longer be touched.
    const engine::object_ref body(&mon.object());
    w.run(3.1);
    EXPECT_FALSE(body) << "removed 0.3 s or 3 s after dying";
    EXPECT_FALSE(player.attackTarget);
}

TEST(damage, death_drops_orbs_for_all_and_gold_for_monsters_and_the_player_waits_for_game_over) {
    unit_world w;
    w.makeMap(false);
    unit& mon = w.spawn("unit/fighter", {0, 0});
    hero& player = w.spawn<hero>("unit/champion", {5, 0}, true);
    mon.deathDropXpNum = 3;
    mon.setup(2);
    w.frame();
    auto items = [&](const std::string& name) {
        int n = 0;
        // Entries whose object is already gone are skipped.
        for (const engine::object_ref& r : w.map->ar_item) n += r && r->name() == name;
        return n;
    };
    w.map->dungeonNum = 10; // 1.26^9 gold: never less than a coin
    mon.death(&player);
    EXPECT_EQ(items("xp"), 3);
    EXPECT_EQ(items("gold"), 1);
    for (const engine::object_ref& r : w.map->ar_item)
        if (r && r->name() == "xp") {
            EXPECT_EQ(r->get_component<kolva::item_xp>()->scaleLv(), 2);
        }

    // Capturing starts before the death so that no message is missed. The two runs below place the
    // game over between 1.4 and 1.6 seconds after it.
    kolva_test::log_capture log;
    player.death(&mon);
    EXPECT_EQ(items("xp"), 3 + player.deathDropXpNum);
    EXPECT_EQ(items("gold"), 1);
    EXPECT_EQ(kolva::game::killCount, 1);
    w.run(1.4);
    EXPECT_FALSE(log.contains("game over"));
    w.run(0.2);
    EXPECT_TRUE(log.contains("game over"));
    EXPECT_TRUE(player.object().active_self()) << "the player's hero stays to be revived";

    player.setup(3);
    player.revive();
    EXPECT_FALSE(player.isDead);
    EXPECT_EQ(player.scaleLv(), 3);
    EXPECT_FLOAT_EQ(player.hp(), player.maxHp);
    EXPECT_FLOAT_EQ(player.xp, 0);
    EXPECT_TRUE(player.coll->enabled());
}

TEST(damage, the_players_blow_stops_game_time_for_four_frames) {
    duel d(true);
    d.victim->affectDmg(d.attacker, {dmg(1, phy, 0, 1)});
    ASSERT_EQ(kolva::game::leftFreezeTick, 4);
    const engine::game_clock& clock = d.w.scene().clock();
    std::string scales;
    std::string moved;
    for (int i = 0; i < 6; ++i) {
        // Time moves by the scale in force when the frame begins, while the scale is read after
        // it. The fifth frame therefore reads 1 although it stood still.
        const double before = clock.time;
        d.w.frame();
        scales += clock.time_scale == 0 ? '0' : '1';
        moved += clock.time > before ? '+' : '.';
    }
    EXPECT_EQ(scales, "000011");
    EXPECT_EQ(moved, "+....+") << "the frame of the blow still runs; the next four stand still";
}

TEST(damage, a_swing_lands_only_on_a_living_target_still_in_reach) {
    struct row {
        const char* what;
        engine::vec2 targetAt;
        bool targetDead;
        bool lands;
    };
    const row rows[] = {
        {"in reach: centres 2.4 apart, radii 0.5 each, range 1.5", {2.4f, 0}, false, true},
        {"moved away", {2.6f, 0}, false, false},
        {"dead", {2.4f, 0}, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        unit_world w;
        unit& mon = w.spawn("unit/fighter", {0, 0});
        hero& target = w.spawn<hero>("unit/champion", {9, 0});
        w.frame();
        // Death leaves health as it is, so in the dead row 50 still means that no blow landed; a
        // hit would take 10.
        target.hp(50);
        mon.attackTarget = &target;
        target.object().set_position({r.targetAt.x, r.targetAt.y, 0});
        if (r.targetDead) target.death(nullptr);
        // The swing's animation event is called by hand, so the target's position is judged at
        // this moment without any frame moving the units.
        mon.OnAniAttackEvent();
        EXPECT_FLOAT_EQ(target.hp(), r.lands ? 40 : 50);
    }
}
