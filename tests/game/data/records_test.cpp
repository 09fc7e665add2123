/*
 * Checks the item records themselves: what equipment costs to reinforce and how its stats grow,
 * how names, descriptions and icon paths are put together, and what eating a food or raising an
 * item's level does. The plain rules run on records built by hand. Tests that save or touch the
 * hero open a full world first, and compare the data store before and after to show which record
 * was written. Label tests fill the static text table and a colour list instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "data_world.h"
#include "engine/scene/scene.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/saveableDef.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "support/test_support.h"

namespace {

using kolva::equip;
using kolva::food;

// Eats food: a buff list and one cool-down timer per food slot.
struct eater {
    std::vector<kolva::buff> buffs;
    std::array<float, 4> ar_foodCoolTimer{};
    void addBuff(const kolva::buff& b) { buffs.push_back(b); }
};

// The game's units eat as the food expects: a buff list and a timer per food slot.
static_assert(kolva::foodEater<kolva::unit>);

// The base stats are left at their defaults and final stats are not computed here, so a test can
// still fill in stats before the first finalStats() call.
equip makeEquip(int grade, int lv) {
    equip e;
    e.defName = "equip_hammer_01_01";
    e.grade = grade;
    e.reinforceLv = lv;
    return e;
}

TEST(Equip, NeedCountByLevel) {
    // Level 0 asks for the copies that make the item owned; from level 1 on, the copies one step consumes.
    const std::vector<std::array<int, 3>> cases = {
        {1, 0, 1}, {2, 0, 15}, {3, 0, 15}, {4, 0, 15}, {1, 1, 3},  {1, 2, 4},   {1, 3, 5},   {1, 4, 7},
        {1, 5, 8}, {1, 6, 9},  {1, 7, 11}, {1, 8, 12}, {1, 9, 13}, {1, 10, 15}, {3, 15, 15}, {4, 19, 15},
    };
    // Grade counts only at level 0 in these cases: one copy for grade 1, 15 for the others. From
    // level 1 the need climbs from 3 to 15 at level 10 and stays there.
    for (const auto& [grade, lv, need] : cases)
        EXPECT_EQ(makeEquip(grade, lv).needCount(), need) << "grade " << grade << " level " << lv;
}

TEST(Equip, ReinforcePriceGrowsWithGradeAndCopies) {
    const kolva_test::game_world w; // the controller holds the level tables
    struct price_case {
        int grade, lv, price;
    };
    // Price = 1.26^(3 × grade − 3) × copies ÷ 9 × 87, rounded.
    const price_case cases[] = {
        {1, 0, 0},   {4, 0, 0},                 // nothing to pay before the item is owned
        {1, 1, 29},  {2, 1, 58},    {1, 2, 39}, // 38.67 rounds up
        {3, 1, 116}, {4, 10, 1161},
    };
    // Grade 4 at level 10 takes 15 copies: 1.26^9 is about 8.0045, times 15 ÷ 9 × 87 = 145, gives
    // 1160.65 and so 1161. The factor is slightly more than a doubling per grade, and a plain 8
    // would give 1160.
    for (const auto& c : cases)
        EXPECT_EQ(makeEquip(c.grade, c.lv).reinforcePriceGold(), c.price)
            << "grade " << c.grade << " level " << c.lv;
}

TEST(Equip, FinalStatsGrowSixtyPercentOfBasePerLevel) {
    equip e = makeEquip(1, 0);
    e.stats.dmg_phy = 10;
    e.stats.hpPer = 0.5f;
    e.stats.hp = -5; // a negative base never shows
    const std::vector<std::array<float, 3>> cases = {
        // level, dmg_phy, hpPer
        {0, 10, 0.5f}, {1, 10, 0.5f}, {2, 16, 0.8f}, {3, 22, 1.1f}, {20, 124, 6.2f},
    };
    // Final value = base × (1 + 0.6 × (level − 1)), with level 0 counted as level 1. For dmg_phy
    // 10, level 3 gives 10 × 2.2 = 22 and level 20 gives 10 × 12.4 = 124.
    for (const auto& [lv, dmg, hpPer] : cases) {
        e.reinforceLv = static_cast<int>(lv);
        // One item is reused for all levels, so check() works out its final stats again after each
        // change.
        e.check();
        EXPECT_FLOAT_EQ(e.finalStats().dmg_phy, dmg) << "level " << lv;
        EXPECT_FLOAT_EQ(e.finalStats().hpPer, hpPer) << "level " << lv;
        EXPECT_EQ(e.finalStats().hp, 0) << "level " << lv;
        EXPECT_EQ(e.finalStats().resist_all, 0);
    }
    EXPECT_FLOAT_EQ(e.stats.dmg_phy, 10) << "the base block stays as the table gave it";
}

TEST(Equip, FinalStatsAreComputedOnFirstUse) {
    equip e = makeEquip(2, 3);
    e.stats.resist_fire = 5;
    // No check() call comes first: the getter does the work itself, 5 × (1 + 0.6 × 2) = 11.
    EXPECT_FLOAT_EQ(e.finalStats().resist_fire, 11);
}

class Labels : public ::testing::Test {
protected:
    // Labels need two sources: the static text table for the words and a util component for the
    // grade colours. Colours are looked up by grade minus one, so grade 3 takes the third entry.
    void SetUp() override {
        kolva::localStr::setTable({{"grade1", "Common"},
                                   {"grade3", "Epic"},
                                   {"equip_hammer_01_01", "Stone Hammer"},
                                   {"name_custom", "Custom"},
                                   {"duration", "Lasts"},
                                   {"coolTime", "Rest"},
                                   {"stat_hp", "HP"},
                                   {"stat_dmg_phy", "Attack"}});
        auto& u = scene.create("game").add_component<kolva::util>();
        u.ar_gradeColor_code = {"<color=#11111111>", "<color=#22222222>", "<color=#33333333>",
                                "<color=#44444444>"};
    }
    // The text table is static, so it is emptied here to keep these words out of later tests.
    void TearDown() override { kolva::localStr::setTable({}); }
    engine::scene scene;
};

TEST_F(Labels, NamesWithGradeLevelAndColour) {
    equip e = makeEquip(3, 7);
    EXPECT_EQ(e.label(), "Stone Hammer");
    EXPECT_EQ(e.labelWithGrade(), "[Epic] Stone Hammer");
    EXPECT_EQ(e.labelColor(), "<color=#33333333>Stone Hammer</color>");
    EXPECT_EQ(e.labelColorWithGrade(), "<color=#33333333>[Epic] Stone Hammer</color>");
    EXPECT_EQ(e.labelWithGradeLV(), "[Epic][LV.7] Stone Hammer");
    EXPECT_EQ(e.labelColorWithGradeLV(), "<color=#33333333>[Epic][LV.7] Stone Hammer</color>");

    // A labelName, when set, replaces defName as the key into the text table; it is not shown as
    // it stands.
    e.labelName = "name_custom";
    e.grade = 1;
    EXPECT_EQ(e.labelWithGrade(), "[Common] Custom");
    EXPECT_EQ(e.labelColor(), "<color=#11111111>Custom</color>");

    e.labelName.clear();
    e.defName = "no_such_code";
    // A key that the table lacks gives this marker text instead of an empty label.
    EXPECT_EQ(e.label(), "#none");
}

TEST_F(Labels, FoodDescriptionShowsTheCoolDownOnlyWhenItDiffers) {
    food f;
    f.stats->hp = 10;
    f.duration = 15;
    f.coolTime = 15;
    // Equal times share one line, so the cool-down is left out here.
    EXPECT_EQ(f.desc(), "<color=#FFBB33>Lasts 15s</color>\nHP +10");
    f.coolTime = 20.5f;
    EXPECT_EQ(f.desc(), "<color=#FFBB33>Lasts 15s\nRest 20.5s</color>\nHP +10");
    f.stats->hp = 0;
    // A stat of 0 gets no line, but the line break after the colour tag stays.
    EXPECT_EQ(f.desc(), "<color=#FFBB33>Lasts 15s\nRest 20.5s</color>\n");
}

TEST_F(Labels, EquipmentDescriptionIsItsReinforcedStats) {
    equip e = makeEquip(1, 2);
    e.stats.dmg_phy = 5;
    // Level 2 shows the grown value, 5 × 1.6 = 8, not the base 5.
    EXPECT_EQ(e.desc(), "Attack +8");
}

TEST(Records, IconPaths) {
    kolva::saveableDef gold;
    gold.defName = "gold";
    gold.iconPath = "coin";
    EXPECT_EQ(gold.icon(), "sprite/coin");

    equip e;
    e.defName = "equip_hand_01_01";
    e.part = equip::en_part::hand;
    EXPECT_EQ(e.icon(), "sprite/equip/hand/equip_hand_01_01");
    e.iconPath = "glove";
    // iconPath replaces only the last piece of the path; the folder still comes from the part.
    EXPECT_EQ(e.icon(), "sprite/equip/hand/glove");

    food f;
    f.defName = "food_apple_01";
    EXPECT_EQ(f.icon(), "sprite/food/food_apple_01");
    f.iconPath = "apple";
    EXPECT_EQ(f.icon(), "sprite/food/apple");
}

TEST(Records, KindsAndPredicates) {
    kolva::saveableDef plain;
    equip e;
    food f;
    kolva::def& asEquip = e;
    kolva::def& asFood = f;
    EXPECT_EQ(plain.type(), kolva::def::en_type::def);
    EXPECT_EQ(asEquip.type(), kolva::def::en_type::equip);
    EXPECT_EQ(asFood.type(), kolva::def::en_type::food);
    EXPECT_EQ(&asEquip.type_equip(), &e);
    EXPECT_EQ(&asFood.type_food(), &f);
    // The casts are checked: asking for the wrong kind throws rather than handing back a bad
    // reference.
    EXPECT_THROW(asFood.type_equip(), std::logic_error);
    EXPECT_THROW(plain.type_food(), std::logic_error);

    EXPECT_FALSE(asEquip.canEquip()) << "not owned at level 0";
    e.reinforceLv = 1;
    EXPECT_TRUE(asEquip.canEquip());
    EXPECT_TRUE(asFood.canEquip()) << "a food can be carried while none is owned";
    EXPECT_FALSE(f.canUse());
    f.count = 1;
    EXPECT_TRUE(f.canUse());
    EXPECT_FALSE(plain.isEquiped());
    EXPECT_EQ(e.saveCode(), e.defName);
}

TEST(Records, DefaultsOfTheTables) {
    equip e;
    food f;
    EXPECT_EQ(e.grade, 1);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.reinforceLv, 0);
    EXPECT_EQ(e.part, equip::en_part::weapon);
    EXPECT_EQ(e.needArenaStepForBuy, 0);
    EXPECT_EQ(f.slot, 0);
    EXPECT_EQ(f.duration, 1);
    EXPECT_EQ(f.coolTime, 1);
}

TEST(Food, BuffSharesTheFoodsStats) {
    food f;
    f.duration = 12;
    f.stats->moveSpeed = 0.1f;
    const kolva::buff b = f.getBuff();
    // The buff holds the same stats object, not a copy, so a later change to the food's stats
    // shows in buffs already running.
    EXPECT_EQ(b.stats.get(), f.stats.get());
    EXPECT_EQ(b.leftTime, 12);
    eater u;
    f.addBuffToUnit(u);
    ASSERT_EQ(u.buffs.size(), 1u);
    EXPECT_EQ(u.buffs[0].stats.get(), f.stats.get());
}

TEST(Food, EatingPaysOneCopyStartsTheCoolDownAndSaves) {
    data_test::world w;
    food f;
    f.defName = "food_test";
    f.slot = 2;
    f.duration = 10;
    f.coolTime = 30;
    f.count = 1;
    eater u;

    const auto before = data_test::saved(w.data());
    // Eating needs a copy in hand and a slot timer that has run out. It then takes one copy, adds
    // the buff, sets the slot's timer to coolTime and saves.
    f.use(u);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(u.buffs.size(), 1u);
    EXPECT_EQ(u.ar_foodCoolTimer[2], 30);
    EXPECT_EQ(u.ar_foodCoolTimer[0], 0) << "only the food's own slot cools down";
    EXPECT_EQ(data_test::changed(before, data_test::saved(w.data())),
              (std::map<std::string, std::string>{{"food_test", "record count=0"}}));

    // A second press during the cool-down, and a press with a copy but a running timer, do nothing.
    f.count = 2;
    // Any time left blocks the food, even a hundredth of a second.
    u.ar_foodCoolTimer[2] = 0.01f;
    const auto during = data_test::saved(w.data());
    f.use(u);
    EXPECT_EQ(f.count, 2);
    EXPECT_EQ(u.buffs.size(), 1u);
    EXPECT_EQ(data_test::saved(w.data()), during);

    // Without a copy nothing happens even when the slot is ready.
    f.count = 0;
    u.ar_foodCoolTimer[2] = 0;
    f.use(u);
    EXPECT_EQ(u.buffs.size(), 1u);
    // A refused press must not start the cool-down either.
    EXPECT_EQ(u.ar_foodCoolTimer[2], 0);
}

TEST(Equip, LvUpPaysCopiesRaisesTheLevelAndSavesOnlyItsRecord) {
    data_test::world w;
    // The real player's hero, wearing the helm: reinforcing it raises the hero's health at once.
    engine::game_object& heroObject = kolva::util::makeHero({0, 0}, 1);
    kolva::game::playerHero = &heroObject;
    kolva::hero& hero = *heroObject.get_component<kolva::hero>();
    auto e = kolva::DataBase::findEquip("equip_head_01_01");
    ASSERT_TRUE(e);
    e->count = 20;
    e->reinforceLv = 1;
    // The level was set by hand, so the final stats are refreshed before the hero reads them.
    e->check();
    const float base = e->stats.hp;
    ASSERT_GT(base, 0);
    // Worn before the snapshot, so that the saved equipment list stays out of the difference
    // below.
    kolva::DataBase::ar_useEquipDefName_set(1, e->defName);
    hero.checkStats();
    const float heroHp = hero.finalStats.hp;

    const auto before = data_test::saved(w.data());
    e->lvUp();
    // Level 1 needs 3 copies, so 20 − 3 = 17 are left.
    EXPECT_EQ(e->count, 17);
    EXPECT_EQ(e->reinforceLv, 2);
    EXPECT_FLOAT_EQ(e->finalStats().hp, base * 1.6f);
    // Going from level 1 to 2 adds 0.6 of the base. lvUp() has to refresh the hero itself, as the
    // test does not call checkStats() again.
    EXPECT_FLOAT_EQ(hero.finalStats.hp, heroHp + base * 0.6f) << "the hero wears the stronger helm at once";
    EXPECT_EQ(data_test::changed(before, data_test::saved(w.data())),
              (std::map<std::string, std::string>{{"equip_head_01_01", "record count=17 reinforceLv=2"}}));

    // Owning it at all: 1 copy for grade 1 takes level 0 to 1.
    auto g1 = kolva::DataBase::findEquip("equip_head_02_01");
    g1->count = 1;
    g1->lvUp();
    EXPECT_EQ(g1->count, 0);
    EXPECT_EQ(g1->reinforceLv, 1);
    EXPECT_TRUE(g1->canEquip());
    // The static pointer is cleared while w still holds the hero's object.
    kolva::game::playerHero.reset();
}

} // namespace
