/*
 * Checks how a stat block is put into words and how its numbers are added and scaled. The text
 * tests share a fixture that installs a label table and puts the toolbox into a scene before each
 * body runs, because the descriptions draw on both. The later tests walk the block through
 * kolva::stats_fields, a table of member pointers, so that one loop can fill or compare the whole
 * block. The level test also builds a game world before it scales anything.
 */
#include "game/core/stats.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/core/buff.h"
#include "game/core/util.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "support/game_world.h"

namespace {

using kolva::dmg;
using kolva::stats;

// Labels are the codes themselves, so a line shows which code it used.
class StatsText : public ::testing::Test {
protected:
    void SetUp() override {
        kolva::localStr::row table;
        for (const char* code : {"stat_dmg_phy",
                                 "stat_dmg_fire",
                                 "stat_dmg_water",
                                 "stat_dmg_air",
                                 "stat_dmg_all",
                                 "stat_critChance_phy",
                                 "stat_critChance_elimental",
                                 "stat_critPer_phy",
                                 "stat_critPer_elimental",
                                 "stat_hp",
                                 "stat_hpRegen",
                                 "stat_attackRange",
                                 "stat_attackSpeed",
                                 "stat_moveSpeed",
                                 "stat_resist_phy",
                                 "stat_resist_fire",
                                 "stat_resist_water",
                                 "stat_resist_air",
                                 "stat_resist_all",
                                 "stat_avoid",
                                 "stat_lifeSteal_phy",
                                 "stat_lifeSteal_elimental"})
            table[code] = code;
        table["attackType"] = "Attack";
        table["immune"] = "Immune";
        table["type_phy"] = "Phys";
        table["type_fire"] = "Fire";
        table["type_water"] = "Water";
        table["type_air"] = "Air";
        kolva::localStr::setTable(table);
        auto& toolbox = scene_.create("util").add_component<kolva::util>();
        (void)toolbox;
    }

    // The colour tag of each type in the toolbox of this scene.
    static std::string tag(dmg::en_type t) {
        // Reads util::instance, so it works once SetUp has made the toolbox. The enum value is the
        // index, and at() throws if the list has no entry for that type.
        return kolva::util::instance->ar_dmgTypeColor_code.at(static_cast<int>(t));
    }

    // Owns the toolbox that tag() reads. GoogleTest builds a new fixture for each test, so no two
    // tests share a scene.
    engine::scene scene_;
};

TEST_F(StatsText, EmptyBlockDescribesNothing) {
    const stats s;
    EXPECT_EQ(s.desc(), "");
    // The heading stays, trailing space included, even when there is no type to list; the Immune
    // part is left out altogether.
    EXPECT_EQ(s.descForCompatibility(), "Attack : ");
    EXPECT_TRUE(s.ar_dmgType().empty());
}

TEST_F(StatsText, FireAndAirBlock) {
    stats s;
    s.dmg_fire = 3;
    s.dmg_air = 7.5f;
    EXPECT_EQ(s.ar_dmgType(), (std::vector<dmg::en_type>{dmg::en_type::fire, dmg::en_type::air}));
    EXPECT_EQ(s.desc(), "stat_dmg_fire +3\nstat_dmg_air +7.5");
    EXPECT_EQ(s.descForCompatibility(),
              "Attack : " + tag(dmg::en_type::fire) + "Fire</color>, " + tag(dmg::en_type::air) + "Air</color>");
}

// The fields are set in a shuffled order, so the expected order can come only from desc() itself.
// Flat and percentage fields share a label, with the flat line first: hp 50 and hpPer 0.1 give
// "+50" and then "+10%".
TEST_F(StatsText, LinesFollowTheDescriptionOrderWithSharedLabels) {
    stats s;
    s.lifeSteal_elimental = 0.05f;
    s.avoid = 12;
    s.hpPer = 0.1f;
    s.hp = 50;
    s.critChance_phy = 0.155f;
    s.dmgPer_phy = 0.25f;
    s.dmg_phy = 2.25f;
    s.hpRegenPer = 0.5f;
    // Numbers keep at most one decimal and halves round away from zero: 2.25 is exact in binary
    // and becomes 2.3, where rounding to even would give 2.2. Shares are multiplied by 100 first,
    // so 0.155 reads 15.5%.
    EXPECT_EQ(s.desc(), "stat_dmg_phy +2.3\n"
                        "stat_dmg_phy +25%\n"
                        "stat_critChance_phy +15.5%\n"
                        "stat_hp +50\n"
                        "stat_hp +10%\n"
                        "stat_hpRegen +50%\n"
                        "stat_avoid +12\n"
                        "stat_lifeSteal_elimental +5%");
}

// Covers 18 of the 28 fields; the other ten are set in the two tests above. A field added to the
// block needs a row here or a line there.
TEST_F(StatsText, EveryFieldHasItsLine) {
    const struct {
        float stats::*member;
        float value;
        const char* line;
    } cases[] = {
        {&stats::hpRegen, 1.5f, "stat_hpRegen +1.5"},
        {&stats::attackRange, 0.2f, "stat_attackRange +20%"},
        {&stats::attackSpeed, 0.3f, "stat_attackSpeed +30%"},
        {&stats::moveSpeed, 0.1f, "stat_moveSpeed +10%"},
        {&stats::critChance_elimental, 0.1f, "stat_critChance_elimental +10%"},
        {&stats::critPer_phy, 0.5f, "stat_critPer_phy +50%"},
        {&stats::critPer_elimental, 1, "stat_critPer_elimental +100%"},
        {&stats::dmg_water, 4, "stat_dmg_water +4"},
        {&stats::dmgPer_fire, 0.1f, "stat_dmg_fire +10%"},
        {&stats::dmgPer_water, 0.1f, "stat_dmg_water +10%"},
        {&stats::dmgPer_air, 0.1f, "stat_dmg_air +10%"},
        {&stats::dmgPer_all, 0.05f, "stat_dmg_all +5%"},
        {&stats::resist_phy, 5, "stat_resist_phy +5"},
        {&stats::resist_fire, 5, "stat_resist_fire +5"},
        {&stats::resist_water, 5, "stat_resist_water +5"},
        {&stats::resist_air, 5, "stat_resist_air +5"},
        {&stats::resist_all, 50, "stat_resist_all +50"},
        {&stats::lifeSteal_phy, 0.02f, "stat_lifeSteal_phy +2%"},
    };
    for (const auto& c : cases) {
        // A fresh block for each row, so the whole text must be that one line and a field that
        // also produced a second line would fail.
        stats s;
        s.*c.member = c.value;
        EXPECT_EQ(s.desc(), c.line);
    }
}

// A value counts as present only above zero, so a negative one yields no line and no damage type,
// not a line with a minus sign.
TEST_F(StatsText, NegativeFieldsAreNeverShownOrPresent) {
    stats s;
    s.hp = -5;
    s.dmg_phy = -1;
    s.resist_fire = -3;
    EXPECT_EQ(s.desc(), "");
    EXPECT_FALSE(s.bl_hp());
    EXPECT_FALSE(s.bl_dmg_phy());
    EXPECT_TRUE(s.ar_dmgType().empty());
    EXPECT_EQ(s.descForCompatibility(), "Attack : ");
}

// A resistance of 1 is already enough to list its type, while resist_all at 50 adds nothing. Water
// is set before physical, yet physical comes first because the list follows type order.
TEST_F(StatsText, ImmunitiesComeFromTheFourTypeResistancesOnly) {
    stats s;
    s.dmg_phy = 1;
    s.resist_all = 50;
    EXPECT_EQ(s.descForCompatibility(), "Attack : " + tag(dmg::en_type::phy) + "Phys</color>");
    s.resist_water = 10;
    s.resist_phy = 1;
    EXPECT_EQ(s.descForCompatibility(), "Attack : " + tag(dmg::en_type::phy) +
                                            "Phys</color>\nImmune : " + tag(dmg::en_type::phy) + "Phys</color>, " +
                                            tag(dmg::en_type::water) + "Water</color>");
}

TEST(Stats, FieldTableNamesEveryFieldOnceInOrder) {
    stats s;
    // Each entry gets its position plus one, so the values read back below pin the order: avoid is
    // the eighth entry and holds 8.
    for (std::size_t i = 0; i < kolva::stats_fields.size(); ++i) s.*kolva::stats_fields[i].member = float(i + 1);
    EXPECT_EQ(s.hp, 1);
    EXPECT_EQ(s.avoid, 8);
    EXPECT_EQ(s.dmg_phy, 13);
    EXPECT_EQ(s.dmgPer_all, 21);
    EXPECT_EQ(s.lifeSteal_elimental, 28);
    // Distinct members: the sum of the block is 1 + 2 + ... + 28.
    float total = 0;
    // If two entries named the same member, the later write would win and be counted twice,
    // pushing the sum above 28 * 29 / 2 = 406.
    for (const auto& f : kolva::stats_fields) total += s.*f.member;
    EXPECT_EQ(total, 406);
    // Leaves no room for a member outside the table: 28 distinct floats fill the block exactly. A
    // new field must therefore go into stats_fields as well.
    EXPECT_EQ(sizeof(stats), 28 * sizeof(float));

    // The member description reads a stat block from table text by element name.
    const auto fields = stats::static_desc().all_fields();
    ASSERT_EQ(fields.size(), 28u);
    EXPECT_EQ(fields.front()->name, "hp");
    EXPECT_EQ(fields.back()->name, "lifeSteal_elimental");
    stats read;
    void* self = &read;
    // The lookup gets the address of self and may move it, so set_text has to use self as the
    // lookup left it.
    stats::static_desc().find_field("critChance_phy", &self)->set_text(self, "0.25");
    EXPECT_EQ(read.critChance_phy, 0.25f);
}

TEST(Stats, AddOtherStatsAddsEveryFieldInOrder) {
    stats a, b;
    for (std::size_t i = 0; i < kolva::stats_fields.size(); ++i) {
        a.*kolva::stats_fields[i].member = 100;
        // Runs from -5 to 22, so the sums run from 95 to 122 and a swapped or skipped field shows
        // up.
        b.*kolva::stats_fields[i].member = float(i) - 5; // negatives add like any value
    }
    const stats before_b = b;
    a.addOtherStats(b);
    for (std::size_t i = 0; i < kolva::stats_fields.size(); ++i) {
        EXPECT_EQ(a.*kolva::stats_fields[i].member, 95 + float(i)) << kolva::stats_fields[i].name;
        EXPECT_EQ(b.*kolva::stats_fields[i].member, before_b.*kolva::stats_fields[i].member);
    }

    stats one;
    one.hp = 1;
    one.resist_all = -2;
    stats sum;
    sum.addOtherStats(std::vector<stats>{one, one, one});
    EXPECT_EQ(sum.hp, 3);
    EXPECT_EQ(sum.resist_all, -6);

    stats fromBuffs;
    // The second number is the buff's remaining time. A buff at 0 still counts in full here,
    // giving 1 + 1 = 2; dropping spent buffs is left to their owner.
    fromBuffs.addOtherStats(std::vector<kolva::buff>{kolva::buff(one, 2), kolva::buff(one, 0)});
    EXPECT_EQ(fromBuffs.hp, 2);
}

TEST(Stats, MonsterLevelDoublesHealthRegenerationAndDamage) {
    const kolva_test::game_world w; // the controller holds the level tables
    stats s;
    s.hp = 10;
    s.hpRegen = 1;
    s.dmg_water = 3;
    s.dmg_phy = 0.5f;
    s.hpPer = 0.5f;
    s.resist_phy = 4;
    s.critPer_phy = 1;
    stats l1 = s;
    l1.lvMultiplyForMonster(1);
    for (const auto& f : kolva::stats_fields) EXPECT_EQ(l1.*f.member, s.*f.member) << f.name;

    // The factor is 2 to the power of level - 1, applied to flat health, regeneration and damage.
    // Shares, resistances and criticals keep their values.
    stats l2 = s;
    l2.lvMultiplyForMonster(2);
    EXPECT_EQ(l2.hp, 20);
    EXPECT_EQ(l2.hpRegen, 2);
    EXPECT_EQ(l2.dmg_water, 6);
    EXPECT_EQ(l2.dmg_phy, 1);
    EXPECT_EQ(l2.hpPer, 0.5f);
    EXPECT_EQ(l2.resist_phy, 4);
    EXPECT_EQ(l2.critPer_phy, 1);

    stats l3 = s;
    l3.lvMultiplyForMonster(3);
    EXPECT_EQ(l3.hp, 40);

    stats l30 = s;
    l30.lvMultiplyForMonster(30);
    // 2 to the power of 29, which a float holds exactly, so an exact comparison works.
    EXPECT_EQ(l30.hpRegen, 536870912.0f);
    // Levels run from 1 to 30, and both neighbours throw. The call is made on a temporary copy,
    // which leaves s alone.
    EXPECT_THROW(stats(s).lvMultiplyForMonster(0), std::out_of_range);
    EXPECT_THROW(stats(s).lvMultiplyForMonster(31), std::out_of_range);
}

} // namespace
