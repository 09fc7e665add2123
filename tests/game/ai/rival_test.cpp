// Rivals: their pretend-player stats and weapon look, and the nickname lists they are named from.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "game/ai/nick_manager.h"
#include "game/ai/util_hero.h"
#include "game/core/stats.h"
#include "game/flow/world_scene.h"

using kolva::util_hero;

namespace {
// The four damage fields of a block.
std::array<float, 4> damages(const kolva::stats& s) { return {s.dmg_phy, s.dmg_fire, s.dmg_water, s.dmg_air}; }
} // namespace

TEST(util_hero, a_curve_value_of_one_or_less_gives_exactly_seven_damage_and_fifty_hp_per_point) {
    world_test::world w;
    w.frame();
    kolva::hero& h = *w.map().makeHero({0, 0});
    // A copy, not a reference: the setup below changes the hero's base stats, and the comparison
    // needs the old ones.
    const kolva::stats before = h.baseStats();
    kolva_test::log_capture log;
    // Position 0 on the curve {1, 2, 4} gives its first value, 1, for which no random factor is
    // applied: damage is 7 and hit points are 50 × 1.
    util_hero::heroToOtherUserSetup(h, 0, {1, 2, 4});
    const kolva::stats& after = h.baseStats();
    EXPECT_FLOAT_EQ(after.hp, 50);
    int changed = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (damages(after)[i] != damages(before)[i]) {
            ++changed;
            EXPECT_FLOAT_EQ(damages(after)[i], 7);
        }
    // At most one and not exactly one: if the drawn kind already stood at 7, nothing shows as
    // changed.
    EXPECT_LE(changed, 1) << "one damage kind only";
    EXPECT_FLOAT_EQ(after.hpRegen, before.hpRegen) << "regeneration is reported, never changed";
    EXPECT_FLOAT_EQ(after.moveSpeed, before.moveSpeed);
    EXPECT_TRUE(log.contains("dmg : 7, hp : 50, hpRegen : 3"));

    // Halfway along the curve: a = 0.5 × 1 + 0.5 × 2.
    util_hero::heroToOtherUserSetup(h, 0.5f, {1, 2, 4});
    // The curve value is now 1.5, so hit points start from 50 × 1.5 = 75 and a random factor of up
    // to 1.5 can raise them to 112.5.
    EXPECT_GE(h.baseStats().hp, 75);
    EXPECT_LE(h.baseStats().hp, 75 * 1.5f);
}

TEST(util_hero, a_curve_value_of_three_draws_damage_and_hp_independently_and_every_kind) {
    world_test::world w;
    w.frame();
    kolva::hero& h = *w.map().makeHero({0, 0});
    std::set<std::size_t> kinds;
    bool independent = false;
    // Sixty rounds make it very unlikely that a kind is missed: with four equally likely kinds, a
    // given one stays out with a chance of 0.75^60, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) {
        kolva::stats zero = h.baseStats();
        // All four kinds are cleared before each round; otherwise damage from earlier rounds would
        // remain and the count of exactly one would fail.
        zero.dmg_phy = zero.dmg_fire = zero.dmg_water = zero.dmg_air = 0;
        h.setBaseStats(zero);
        util_hero::heroToOtherUserSetup(h, 0, {3, 3});
        const kolva::stats& s = h.baseStats();
        EXPECT_GE(s.hp, 150);
        EXPECT_LE(s.hp, 225);
        int set = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const float d = damages(s)[k];
            if (d == 0) continue;
            ++set;
            kinds.insert(k);
            EXPECT_GE(d, 30);
            EXPECT_LE(d, 45);
            // Dividing by the lowest values recovers the two random factors. Damage 36 gives 1.2
            // and 210 hit points give 1.4, which a shared draw could not produce; one such round
            // is enough.
            if (std::abs(d / 30 - s.hp / 150) > 0.01f) independent = true;
        }
        EXPECT_EQ(set, 1);
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_TRUE(independent) << "damage and hit points take draws of their own";
}

TEST(util_hero, the_power_factor_stays_near_the_map_difficulty_and_picks_the_weapon_look) {
    world_test::world w;
    w.frame();
    w.go("dungeon3", 2, 0);
    kolva::hero& h = *w.map().makeHero({0, 0});
    const float c = w.map().difficultFactor();
    for (int i = 0; i < 100; ++i) {
        const float p = util_hero::powerFactor(h);
        // The band is 0.2 either side of the difficulty but does not go below zero: a difficulty
        // of 0.1 allows 0 to 0.3. The 1e-6 absorbs float rounding.
        EXPECT_GE(p, std::max(0.0f, c - 0.2f) - 1e-6f);
        EXPECT_LE(p, c + 0.2f + 1e-6f);
    }
    // The look rises in quarter steps, 0.25 giving 1 and 0.5 giving 2, but a full 1.0 gives 3 and
    // not 4.
    for (const auto& [p, model] : {std::pair{0.5f, 2}, {0.0f, 0}, {0.25f, 1}, {1.0f, 3}})
        EXPECT_EQ(util_hero::weaponOfPower(p), model) << p;
}

TEST(nick_manager, a_column_ends_at_its_first_empty_cell_and_the_lists_join_in_country_order) {
    std::string text = "us,ca,rs,sp,id,th,vt,kr,jp,cn\n";
    for (int row = 1; row <= 6; ++row) {
        const std::string n = std::to_string(row);
        // Row 5 leaves the first cell empty, so "u6" sits below a gap in its column and must be
        // dropped, while the other nine columns keep all six names.
        text += (row == 5 ? std::string() : "u" + n) + ",c" + n + ",r" + n + ",s" + n + ",i" + n + ",t" + n +
                ",v" + n + ",k" + n + ",j" + n + ",z" + n + "\n";
    }
    kolva::nick_manager m;
    m.build(kolva::CSVReader::ReadText(text));
    EXPECT_EQ(m.ar_us, (std::vector<std::string>{"u1", "u2", "u3", "u4"}));
    EXPECT_EQ(m.ar_cn.size(), 6u);
    // Four names from the column with the gap and six from each of the other nine make 58. The
    // next two checks pin the seam, where "c1" directly follows "u4".
    ASSERT_EQ(m.ar_all.size(), 4u + 9 * 6);
    EXPECT_EQ(m.ar_all[3], "u4");
    EXPECT_EQ(m.ar_all[4], "c1");
    EXPECT_EQ(m.ar_all.back(), "z6");
    for (int i = 0; i < 50; ++i) {
        const std::string n = m.getRandomNick();
        EXPECT_NE(n, "u6") << "names below a gap are never used";
        EXPECT_NE(std::find(m.ar_all.begin(), m.ar_all.end(), n), m.ar_all.end());
    }

    // Building again must replace the earlier names, not add to them, so a table with just its
    // header leaves nothing to draw from and a draw throws.
    m.build(kolva::CSVReader::ReadText("us,ca,rs,sp,id,th,vt,kr,jp,cn\n"));
    EXPECT_TRUE(m.ar_all.empty());
    EXPECT_THROW(m.getRandomNick(), std::out_of_range);
}

TEST(nick_manager, the_shipped_table_names_every_country) {
    // Creating the world is what makes the shared manager available, so it has to come before
    // instance is read and stay alive while m is used.
    world_test::world w;
    const kolva::nick_manager& m = *kolva::nick_manager::instance;
    for (const auto* list :
         {&m.ar_us, &m.ar_ca, &m.ar_rs, &m.ar_sp, &m.ar_id, &m.ar_th, &m.ar_vt, &m.ar_kr, &m.ar_jp, &m.ar_cn})
        EXPECT_FALSE(list->empty());
}
