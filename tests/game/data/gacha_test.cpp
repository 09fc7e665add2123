// Chest draws and grants over the shipped tables: the grade odds the chest info promises, the copies of each
// grade, food chests by arena step (capped at the food table's top grade), dropped empty draws, and a grant
// that pays and grants in one transaction or not at all.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "game/data/gacha.h"
#include "game/data/storage.h"
#include "shipped_defs.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace {

using kolva::DataBase;
using kolva::gacha;
using kolva::gacha_history;

class gacha_draws : public kolva_test::shipped_defs {
protected:
    kolva_test::scratch_save save;
    void SetUp() override {
        shipped_defs::SetUp(); // the classes and fresh records: counts from the tables
        engine::shared_random().reseed(12345);
    }
};

TEST_F(gacha_draws, grades_come_out_near_their_weights_with_the_copies_of_their_grade) {
    std::map<int, int> byGrade;
    const int chests = 20000;
    const auto drawn = gacha::drawEquip(kolva::equip::en_part::head, chests, 1);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(chests));
    for (const auto& chest : drawn) {
        ASSERT_EQ(chest.size(), 1u);
        const auto& p = chest[0];
        ++byGrade[p.def->grade];
        EXPECT_EQ(p.count, p.def->grade <= 2 ? 15 : 5);
        EXPECT_EQ(std::dynamic_pointer_cast<kolva::equip>(p.def)->part, kolva::equip::en_part::head);
    }
    const double expected[] = {0.50, 0.38, 0.10, 0.02};
    for (int g = 1; g <= 4; ++g)
        EXPECT_NEAR(byGrade[g] / static_cast<double>(chests), expected[g - 1], 0.012) << "grade " << g;
    // The info reads the same tables the draw uses.
    EXPECT_EQ(gacha::ar_equipGradeWeight(), (std::vector<float>{50, 38, 10, 2}));
    EXPECT_EQ(gacha::ar_equipGradeCount(), (std::vector<int>{15, 15, 5, 5}));
}

TEST_F(gacha_draws, food_chests_draw_the_grade_of_the_arena_step_capped_at_the_tables_top) {
    struct step_case {
        int arenaStep;
        int grade;
    };
    for (const step_case c : {step_case{1, 1}, {4, 1}, {7, 2}, {14, 3}, {19, 4}, {20, 4}}) {
        SCOPED_TRACE(c.arenaStep);
        DataBase::arenaStep(c.arenaStep);
        EXPECT_EQ(gacha::foodGrade(), c.grade);
        const auto drawn = gacha::drawFood(DataBase::en_priceType::all, 3, 2);
        ASSERT_EQ(drawn.size(), 3u);
        for (const auto& chest : drawn) {
            ASSERT_EQ(chest.size(), 2u); // step 20 asks for grade 5: capped, so no draw is empty
            for (const auto& p : chest) {
                EXPECT_EQ(p.def->grade, c.grade);
                EXPECT_EQ(p.count, 15);
            }
        }
    }
}

TEST_F(gacha_draws, a_draw_that_finds_no_definition_is_dropped) {
    auto& head = DataBase::ar_equip[static_cast<std::size_t>(kolva::equip::en_part::head)];
    const auto kept = head;
    std::erase_if(head, [](const auto& e) { return e->grade != 1; });
    const auto drawn = gacha::drawEquip(kolva::equip::en_part::head, 200, 1);
    head = kept;
    std::size_t pulls = 0;
    for (const auto& chest : drawn)
        for (const auto& p : chest) {
            ASSERT_TRUE(p.def);
            EXPECT_EQ(p.def->grade, 1);
            ++pulls;
        }
    EXPECT_GT(pulls, 60u);
    EXPECT_LT(pulls, 140u); // about half the draws asked for grades the part no longer holds
}

TEST_F(gacha_draws, a_grant_pays_once_and_saves_every_item_with_its_history) {
    DataBase::dia(1000);
    const auto drawn = gacha::drawEquip(kolva::equip::en_part::weapon, 3, 1);
    // Each item's count after the grant: what it holds now plus every copy drawn of it.
    std::map<std::string, int> expected;
    for (const auto& chest : drawn)
        for (const auto& p : chest) expected.try_emplace(p.def->defName, p.def->count);
    for (const auto& chest : drawn)
        for (const auto& p : chest) expected[p.def->defName] += p.count;
    ASSERT_TRUE(gacha::grant(drawn, 300, "shop_chest_hammer"));
    EXPECT_EQ(DataBase::dia(), 700);
    DataBase::load(); // what was saved, read back
    for (const auto& [name, count] : expected) EXPECT_EQ(DataBase::findEquip(name)->count, count) << name;
    const auto history = gacha_history::read();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].chest, "shop_chest_hammer");
    EXPECT_EQ(history[0].defName, drawn[0][0].def->defName);
    EXPECT_EQ(history[0].grade, drawn[0][0].def->grade);
}

TEST_F(gacha_draws, too_few_diamonds_or_a_failed_save_pays_nothing_and_grants_nothing) {
    const auto drawn = gacha::drawEquip(kolva::equip::en_part::foot, 2, 1);
    const std::string name = drawn[0][0].def->defName;
    const int before = drawn[0][0].def->count;
    DataBase::dia(299);
    EXPECT_FALSE(gacha::grant(drawn, 300, "shop_chest_foot"));
    EXPECT_EQ(DataBase::dia(), 299);
    EXPECT_EQ(drawn[0][0].def->count, before);

    DataBase::dia(300);
    save.stores().data.set_writable(false);
    EXPECT_FALSE(gacha::grant(drawn, 300, "shop_chest_foot"));
    save.stores().data.set_writable(true);
    EXPECT_EQ(DataBase::dia(), 300);
    EXPECT_EQ(drawn[0][0].def->count, before); // put back in memory too
    DataBase::load();
    EXPECT_EQ(DataBase::findEquip(name)->count, before);
    EXPECT_TRUE(gacha_history::read().empty());

    // A free chest (an ad's) needs no diamonds.
    DataBase::dia(0);
    EXPECT_TRUE(gacha::grant(drawn, 0, "ad_chest"));
    EXPECT_EQ(DataBase::dia(), 0);
}

TEST_F(gacha_draws, the_history_keeps_the_last_hundred_draws) {
    std::vector<gacha_history::entry> entries;
    for (int i = 0; i < 130; ++i) entries.push_back({i, "c", "equip_" + std::to_string(i), 1 + i % 4});
    ASSERT_TRUE(gacha_history::append(entries));
    const auto history = gacha_history::read();
    ASSERT_EQ(history.size(), 100u);
    EXPECT_EQ(history.front().defName, "equip_30");
    EXPECT_EQ(history.back().defName, "equip_129");
    EXPECT_EQ(history.back().grade, 2);
}

} // namespace
