/*
 * Checks how DataBase carries balances, progress, item records and equipped items between the save
 * store and its static state. Getters for single values read the store and fall back to defaults,
 * while the records and equipped slots are shared lists that load or a restart fills again. Each
 * test gets its own data_test::world with the scene, the tables and the store. Snapshots of the
 * store before and after a step show which keys it changed. The later tests cover the purchase
 * gate, the order of the definition lists, the random finders and the drop weights read on the
 * first frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data_world.h"
#include "engine/core/content_error.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/local/localStr.h"
#include "support/test_support.h"

namespace {

using data_test::changed;
using data_test::saved;
using kolva::DataBase;
using keys = std::map<std::string, std::string>;

// The localisation table is shared by the whole program, so it is filled before each test and
// emptied after it. It has no arenaStep2, which the test for capped steps relies on. The world is
// a member and is therefore already built when SetUp runs.
class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        kolva::localStr::setTable({{"arenaStep1", "Bronze I"},
                                   {"arenaStep3", "Bronze III"},
                                   {"arenaStep20", "Legend"},
                                   {"say_needArenaTier", "Reach {0} first"}});
    }
    void TearDown() override { kolva::localStr::setTable({}); }
    data_test::world w;
};

TEST_F(DataBaseTest, AFreshSaveReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_EQ(DataBase::dia(), 0);
    EXPECT_EQ(DataBase::arenaStep(), 1);
    EXPECT_EQ(DataBase::startSettingStep(), 0);
    EXPECT_EQ(DataBase::selectedChar(), 0);
    EXPECT_FALSE(DataBase::chickFirstApple());
    EXPECT_EQ(DataBase::arenaStepLabel(), "Bronze I");
    EXPECT_EQ(DataBase::playerGradeByArenaStep(), 1);

    // There is one equipment slot per part and there are five food slots by default. An empty slot
    // is a null record here and an empty string in the list of names.
    ASSERT_EQ(DataBase::ar_useEquip.size(), 6u);
    ASSERT_TRUE(DataBase::ar_useEquip[0]);
    EXPECT_EQ(DataBase::ar_useEquip[0]->defName, "equip_hammer_01_01");
    EXPECT_EQ(DataBase::ar_useEquip[0]->reinforceLv, 1) << "the starting hammer is owned";
    EXPECT_TRUE(DataBase::ar_useEquip[0]->isEquiped());
    for (int p = 1; p < 6; ++p) EXPECT_FALSE(DataBase::ar_useEquip[p]) << "part " << p;
    ASSERT_EQ(DataBase::ar_useFood.size(), 5u);
    ASSERT_TRUE(DataBase::ar_useFood[0]);
    EXPECT_EQ(DataBase::ar_useFood[0]->defName, "food_apple_01");
    for (int s = 1; s < 5; ++s) EXPECT_FALSE(DataBase::ar_useFood[s]) << "slot " << s;
    EXPECT_EQ(DataBase::ar_useEquipDefName_get(),
              (std::vector<std::string>{"equip_hammer_01_01", "", "", "", "", ""}));
    EXPECT_EQ(DataBase::ar_useFoodDefName_get(), (std::vector<std::string>{"food_apple_01", "", "", "", ""}));

    const std::string name = DataBase::playerName();
    // The name is "player" and four more characters that read as a number from 1 to 999, so even
    // the largest number is padded.
    ASSERT_EQ(name.size(), 10u) << name;
    EXPECT_EQ(name.substr(0, 6), "player");
    const int number = std::stoi(name.substr(6));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 999);

    EXPECT_TRUE(w.data().keys().empty()) << "reading never writes";
}

TEST_F(DataBaseTest, PlayerNameIsDrawnAgainOnEveryReadUntilSaved) {
    std::set<std::string> names;
    for (int i = 0; i < 30; ++i) names.insert(DataBase::playerName());
    // Thirty equal draws out of 999 numbers are as good as impossible, so a single name would mean
    // that the first draw had been kept.
    EXPECT_GT(names.size(), 1u);
    DataBase::playerName("Ann");
    EXPECT_EQ(DataBase::playerName(), "Ann");
}

TEST_F(DataBaseTest, ValuesWrittenSurviveReopeningTheStore) {
    DataBase::gold(1234);
    DataBase::dia(56);
    DataBase::arenaStep(7);
    DataBase::startSettingStep(2);
    DataBase::selectedChar(1);
    DataBase::chickFirstApple(true);
    DataBase::playerName("Ann");
    auto head = DataBase::findEquip("equip_head_01_02");
    head->count = 4;
    head->reinforceLv = 3;
    head->save();
    head->reinforceLv = 5; // not saved: the restart reads 3
    DataBase::ar_useEquipDefName_set(1, "equip_head_01_02");
    DataBase::ar_useFoodDefName_set(2, "food_candy_01");

    // From here on values come from what was saved, since the restart builds a new database over
    // the reopened store.
    w.restart();
    EXPECT_EQ(DataBase::gold(), 1234);
    EXPECT_EQ(DataBase::dia(), 56);
    EXPECT_EQ(DataBase::arenaStep(), 7);
    EXPECT_EQ(DataBase::startSettingStep(), 2);
    EXPECT_EQ(DataBase::selectedChar(), 1);
    EXPECT_TRUE(DataBase::chickFirstApple());
    EXPECT_EQ(DataBase::playerName(), "Ann");
    EXPECT_EQ(DataBase::playerGradeByArenaStep(), 2);

    auto reread = DataBase::findEquip("equip_head_01_02");
    ASSERT_NE(reread, head) << "a new database makes new records";
    EXPECT_EQ(reread->count, 4);
    EXPECT_EQ(reread->reinforceLv, 3);
    // The final stats follow the level just read back: at level 3 the hp is 2.2 times the table
    // value.
    EXPECT_FLOAT_EQ(reread->finalStats().hp, reread->stats.hp * 2.2f);
    // The slot and findEquip give the very same record, so a change made through one is seen
    // through the other.
    EXPECT_EQ(DataBase::ar_useEquip[1], reread);
    EXPECT_EQ(DataBase::ar_useEquip[0]->defName, "equip_hammer_01_01");
    ASSERT_TRUE(DataBase::ar_useFood[2]);
    EXPECT_EQ(DataBase::ar_useFood[2]->defName, "food_candy_01");
    EXPECT_EQ(DataBase::findEquip("equip_head_01_01")->count, 0) << "records never saved keep the table values";
}

TEST_F(DataBaseTest, ArenaStepReadIsCapped) {
    DataBase::arenaStep(25);
    EXPECT_EQ(DataBase::arenaStep(), 20);
    EXPECT_EQ(w.data().get_int("arenaStep"), 25) << "the stored value stays as written";
    EXPECT_EQ(DataBase::arenaStepLabel(), "Legend");
    EXPECT_EQ(DataBase::getArenaStepLabel(3), "Bronze III");
    EXPECT_EQ(DataBase::getArenaStepLabel(2), "#none") << "a code the localisation table lacks";

    kolva_test::log_capture log;
    // A step outside 1 to 20 is not the same as a missing text: it gives an empty label and a log
    // entry, where step 2 above gives #none.
    EXPECT_EQ(DataBase::getArenaStepLabel(0), "");
    EXPECT_EQ(DataBase::getArenaStepLabel(21), "");
    EXPECT_TRUE(log.contains("no label for arena step 21"));
}

TEST_F(DataBaseTest, PlayerGradeByArenaStep) {
    // Each grade spans six steps, (step − 1) / 6 + 1 in whole numbers: step 6 gives 1 and step 7
    // gives 2. Step 40 is read back as 20, and 19 / 6 + 1 = 4.
    const std::pair<int, int> cases[] = {{1, 1},  {6, 1},  {7, 2},  {12, 2}, {13, 3},
                                         {18, 3}, {19, 4}, {20, 4}, {40, 4}};
    for (const auto& [step, grade] : cases) {
        DataBase::arenaStep(step);
        EXPECT_EQ(DataBase::playerGradeByArenaStep(), grade) << "step " << step;
    }
}

TEST_F(DataBaseTest, StoredValuesOfTheWrongTypeReadAsAbsent) {
    auto& data = w.data();
    // Near misses count as the wrong type too: the text "7" is not read as 7, nor the number 1 as
    // true.
    data.set_string("gold", "lots");
    data.set_bool("dia", true);
    data.set_string("arenaStep", "7");
    data.set_int("playerName", 5);
    data.set_int("chickFirstApple", 1);
    data.set_int("ar_useEquipDefName", 3);
    data.set_string("equip_hammer_01_02", "level 9");
    // Only one property of this record has the wrong type, to show that properties are judged one
    // at a time.
    data.set_record("equip_hammer_02_01", {{"reinforceLv", std::string("9")}, {"count", std::int64_t{6}}});

    kolva_test::log_capture log;
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_EQ(DataBase::dia(), 0);
    EXPECT_EQ(DataBase::arenaStep(), 1);
    EXPECT_EQ(DataBase::playerName().substr(0, 6), "player");
    EXPECT_FALSE(DataBase::chickFirstApple());
    EXPECT_TRUE(log.contains("gold"));
    EXPECT_TRUE(log.contains("playerName"));

    // The balances above are read from the store at each call, but slots and records were filled
    // when the world was set up, so load has to run again to meet the bad values.
    DataBase::load();
    EXPECT_EQ(DataBase::ar_useEquip[0]->defName, "equip_hammer_01_01") << "the default names";
    EXPECT_EQ(DataBase::findEquip("equip_hammer_01_02")->reinforceLv, 0);
    const auto fire = DataBase::findEquip("equip_hammer_02_01");
    EXPECT_EQ(fire->reinforceLv, 0) << "a property of the wrong type keeps the table value";
    EXPECT_EQ(fire->count, 6) << "the other property is still read";
    EXPECT_TRUE(log.contains("reinforceLv"));
}

TEST_F(DataBaseTest, EquippedNamesThatMatchNothingLeaveTheirSlotEmpty) {
    // A saved name of another part's item, of nothing at all, and a food list cut short.
    w.data().set_string_list("ar_useEquipDefName", {"equip_head_01_01", "gone", "", "", "", ""});
    // Only one name is saved here, yet the load below must still give four food slots, one fewer
    // than the default list has.
    w.data().set_string_list("ar_useFoodDefName", {"gone"});
    // A saved record of an item the tables no longer have is left alone.
    w.data().set_record("equip_gone_01_01", {{"reinforceLv", std::int64_t{3}}, {"count", std::int64_t{2}}});
    // Taken before load, so that the comparison below would catch load tidying up names or records
    // it cannot match.
    const auto before = saved(w.data());
    DataBase::load();
    for (const auto& e : DataBase::ar_useEquip) EXPECT_FALSE(e);
    EXPECT_EQ(DataBase::ar_useFood.size(), 4u);
    for (const auto& f : DataBase::ar_useFood) EXPECT_FALSE(f);
    EXPECT_EQ(saved(w.data()), before) << "the names stay saved as they were";

    // Writing to index 3 fills the saved list with empty names up to that place, keeps the
    // unmatched first name and updates the live slot as well.
    DataBase::ar_useFoodDefName_set(3, "food_milk_01");
    EXPECT_EQ(DataBase::ar_useFoodDefName_get(), (std::vector<std::string>{"gone", "", "", "food_milk_01"}));
    EXPECT_EQ(DataBase::ar_useFood[3]->defName, "food_milk_01");

    // An empty name takes the item off: both the saved name and the live slot are cleared.
    DataBase::ar_useEquipDefName_set(0, "");
    EXPECT_EQ(DataBase::ar_useEquipDefName_get()[0], "");
    EXPECT_FALSE(DataBase::ar_useEquip[0]);
}

TEST_F(DataBaseTest, BuyingAndPayingChangeOnlyTheirKeys) {
    DataBase::gold(500);
    DataBase::dia(9);
    auto e = DataBase::findEquip("equip_foot_01_01");
    // Taken after the balances are set, so only the purchase itself shows up as a change.
    const auto before = saved(w.data());

    // What the buy button does: the gate, the price, one copy more, the record saved.
    ASSERT_TRUE(e->checkForBuy());
    DataBase::gold(DataBase::gold() - e->priceGold);
    e->count += 1;
    e->save();
    // The item costs 100, so 500 gold become 400. The diamonds were not touched, so their key must
    // be missing from the changes.
    EXPECT_EQ(changed(before, saved(w.data())),
              (keys{{"gold", "int 400"}, {"equip_foot_01_01", "record count=1 reinforceLv=0"}}));

    // The currency records share their names with the balances and are never saved as records.
    DataBase::def_gold->count = 77;
    DataBase::def_gold->save();
    DataBase::def_dia->save();
    EXPECT_EQ(w.data().get_int("gold"), 400);
    EXPECT_EQ(w.data().get_int("dia"), 9);
}

TEST_F(DataBaseTest, PurchaseGateNamesTheNeededStep) {
    auto e = DataBase::findEquip("equip_hammer_02_02"); // needs step 3
    ASSERT_EQ(e->needArenaStepForBuy, 3);
    // A fresh save stands at step 1. Besides returning false, the refused check opens the shared
    // message window, with the label of step 3 put in place of {0}.
    EXPECT_FALSE(e->checkForBuy());
    ASSERT_TRUE(kolva::pop_message::instance);
    EXPECT_TRUE(kolva::pop_message::instance->isOpen);
    EXPECT_EQ(kolva::pop_message::instance->message, "Reach Bronze III first");
    DataBase::arenaStep(3);
    // Closed by hand first, so that finding it still closed below proves the allowed check opened
    // nothing.
    kolva::pop_message::instance->close();
    EXPECT_TRUE(e->checkForBuy());
    EXPECT_FALSE(kolva::pop_message::instance->isOpen);
}

TEST_F(DataBaseTest, DefinitionListsFollowTheTables) {
    ASSERT_EQ(DataBase::ar_equip.size(), 6u);
    for (int p = 0; p < 6; ++p) {
        const auto& list = DataBase::ar_equip[p];
        ASSERT_FALSE(list.empty());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The outer index is the part's own number, so callers can pick a list by part. Within
            // a list grades only rise or stay equal.
            EXPECT_EQ(static_cast<int>(list[i]->part), p) << list[i]->defName;
            if (i) {
                EXPECT_LE(list[i - 1]->grade, list[i]->grade) << "sorted by grade";
            }
        }
    }
    for (std::size_t i = 1; i < DataBase::ar_food.size(); ++i)
        EXPECT_LE(DataBase::ar_food[i - 1]->grade, DataBase::ar_food[i]->grade);
    EXPECT_EQ(DataBase::def_gold->defName, "gold");
    EXPECT_EQ(DataBase::def_dia->defName, "dia");
    EXPECT_EQ(DataBase::ar_common[0], DataBase::def_gold);

    EXPECT_EQ(DataBase::findEquip("equip_acc_02_03")->part, kolva::equip::en_part::acc);
    EXPECT_FALSE(DataBase::findEquip("food_apple_01")) << "foods are not equipment";
    // No head has grade 5. A search without a match returns null, so callers have to test the
    // result.
    EXPECT_FALSE(DataBase::findEquip(5, kolva::equip::en_part::head));
}

TEST_F(DataBaseTest, FindersDrawAmongTheMatchingRecords) {
    std::set<std::string> heads;
    // With three candidates drawn evenly, the chance that one never comes up in 300 draws is
    // negligible, so a missing head points to the finder and not to luck.
    for (int i = 0; i < 300; ++i) {
        auto e = DataBase::findEquip(2, kolva::equip::en_part::head);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->grade, 2);
        EXPECT_EQ(e->part, kolva::equip::en_part::head);
        heads.insert(e->defName);
    }
    EXPECT_EQ(heads.size(), 3u) << "every grade-2 head can come up";

    using kolva::DataBase;
    for (int grade = 1; grade <= 4; ++grade) {
        std::set<std::string> any;
        for (int i = 0; i < 200; ++i) {
            // Asking for gold gives foods with a gold price and no diamond price, and asking for
            // dia the reverse; all looks at the grade alone.
            auto g = DataBase::findFood(grade, DataBase::en_priceType::gold);
            auto d = DataBase::findFood(grade, DataBase::en_priceType::dia);
            auto a = DataBase::findFood(grade, DataBase::en_priceType::all);
            ASSERT_TRUE(g && d && a) << "grade " << grade;
            EXPECT_TRUE(g->priceGold > 0 && g->priceDia <= 0) << g->defName;
            EXPECT_TRUE(d->priceGold <= 0 && d->priceDia > 0) << d->defName;
            EXPECT_EQ(a->grade, grade);
            // Only the unfiltered draws are collected, because either price filter leaves out some
            // foods of the grade.
            any.insert(a->defName);
        }
        EXPECT_EQ(any.size(), 4u) << "all four foods of grade " << grade;
    }
    // A chest at arena step 20 asks for grade 20 / 5 + 1 = 5: there is none.
    EXPECT_FALSE(DataBase::findFood(5, DataBase::en_priceType::all));
}

TEST_F(DataBaseTest, DropWeightsAreReadOnTheFirstFrame) {
    EXPECT_TRUE(DataBase::isSetuped);
    ASSERT_EQ(DataBase::equipDropWeight.size(), 10u);
    for (const auto& row : DataBase::equipDropWeight)
        for (const char* grade : {"1", "2", "3", "4"}) EXPECT_TRUE(row.count(grade)) << grade;

    // The world's own database has already had its first frame, which is why the flag is true
    // above. Adding a second DataBase in a new scene must set the shared flag back to false until
    // that scene advances.
    engine::scene fresh(w.scene().content());
    auto& o = fresh.create("game");
    o.add_component<kolva::game>();
    o.add_component<DataBase>();
    EXPECT_FALSE(DataBase::isSetuped) << "not before its first frame";
    fresh.advance(0.02);
    EXPECT_TRUE(DataBase::isSetuped);
}

} // namespace
