/*
 * Runs the inventory's useEquip() against a full game world and checks its three results together:
 * the worn or carried slots in DataBase, the player's hero's damage, and the keys written to the
 * data store. Each test takes a snapshot of the store, toggles an item and compares, so an extra
 * write fails as surely as a missing one. The fixture registers its hero as game::playerHero
 * before a test runs, because equipping has to reach that hero's stats.
 */
#include <gtest/gtest.h>

#include "data_world.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/flow/game.h"
#include "support/test_support.h"

namespace {

using data_test::changed;
using data_test::saved;
using kolva::DataBase;
using kolva::inven;
using keys = std::map<std::string, std::string>;

class Inven : public ::testing::Test {
protected:
    // The real player's hero: its stats are what equipping must change.
    void SetUp() override {
        // The order matters: playerHero has to point at this hero before useEquip() runs, and
        // checkStats() gives the baseline that the tests compare with.
        engine::game_object& o = kolva::util::makeHero({0, 0}, 1);
        kolva::game::playerHero = &o;
        hero = o.get_component<kolva::hero>();
        hero->checkStats(); // as the game sets up its player's hero
    }
    // playerHero is static and would outlive the fixture, so it is cleared here, before w is
    // destroyed with the scene inside it.
    void TearDown() override { kolva::game::playerHero.reset(); }
    // The hero's physical and fire damage, as its damage list carries them.
    float damage(kolva::dmg::en_type type) const {
        // The list may hold several entries of one type, so they are added up.
        float sum = 0;
        for (const auto& d : hero->ar_dmg)
            if (d.type == type) sum += d.amount;
        return sum;
    }
    data_test::world w;
    kolva::hero* hero = nullptr;
};

TEST_F(Inven, EquippingASecondWeaponReplacesTheFirst) {
    ASSERT_EQ(inven::instance, w.scene().find_component<inven>());
    auto first = DataBase::ar_useEquip[0];
    auto second = DataBase::findEquip("equip_hammer_02_01");
    // Level 1 makes the hammer owned; at level 0 useEquip() would refuse it.
    second->reinforceLv = 1;

    // Measured with the starting hammer on, not with an empty hand. The later check against an
    // empty slot still holds because that hammer adds no fire damage.
    const float bare = damage(kolva::dmg::en_type::fire);
    const float bareFireStat = hero->finalStats.dmg_fire;
    const float withFirst = damage(kolva::dmg::en_type::phy);
    ASSERT_GT(withFirst, 0) << "the starting hammer hits physically";

    kolva_test::log_capture log;
    // Taken after the level was set by hand, so the difference shows only what useEquip() writes.
    const auto before = saved(w.data());
    inven::useEquip(*second);
    EXPECT_EQ(DataBase::ar_useEquip[0], second);
    EXPECT_TRUE(second->isEquiped());
    EXPECT_FALSE(first->isEquiped());
    // The swap reaches the hero at once: the fire hammer's damage in, the first hammer's out.
    EXPECT_FLOAT_EQ(hero->finalStats.dmg_fire, bareFireStat + second->finalStats().dmg_fire);
    EXPECT_GT(damage(kolva::dmg::en_type::fire), bare);
    EXPECT_LT(damage(kolva::dmg::en_type::phy), withFirst);
    EXPECT_TRUE(log.contains("inven-useEquip : equip_hammer_02_01"));
    // The list has one position per part, weapon first, and an empty part is saved as an empty
    // name.
    EXPECT_EQ(changed(before, saved(w.data())),
              (keys{{"ar_useEquipDefName", "list [equip_hammer_02_01] [] [] [] [] []"}}));

    // Toggling the worn one empties the part; toggling again wears it again.
    inven::useEquip(*second);
    EXPECT_FALSE(DataBase::ar_useEquip[0]);
    EXPECT_FALSE(second->isEquiped());
    EXPECT_FLOAT_EQ(damage(kolva::dmg::en_type::fire), bare) << "unequipped, its damage is gone";
    inven::useEquip(*second);
    EXPECT_EQ(DataBase::ar_useEquip[0], second);
    EXPECT_GT(damage(kolva::dmg::en_type::fire), bare);
}

TEST_F(Inven, AnEquipmentNotOwnedIsRefusedSilently) {
    auto helm = DataBase::findEquip("equip_head_01_01");
    ASSERT_EQ(helm->reinforceLv, 0);
    kolva_test::log_capture log;
    const auto before = saved(w.data());
    // Level 0 means not owned: the slot stays empty, nothing is logged and the store is left as it
    // was.
    inven::useEquip(*helm);
    EXPECT_FALSE(DataBase::ar_useEquip[1]);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(saved(w.data()), before);
}

TEST_F(Inven, FoodGoesToItsOwnSlotEvenWhenNoneIsOwned) {
    kolva::food* candy = nullptr;
    for (const auto& f : DataBase::ar_food)
        if (f->defName == "food_candy_01") candy = f.get();
    ASSERT_TRUE(candy);
    ASSERT_EQ(candy->slot, 2);
    ASSERT_EQ(candy->count, 0);

    kolva_test::log_capture log;
    const auto before = saved(w.data());
    // Foods skip the ownership test that equipment has to pass, so a count of 0 is no obstacle.
    // The food's own slot number picks the position.
    inven::useEquip(*candy);
    ASSERT_TRUE(DataBase::ar_useFood[2]);
    EXPECT_EQ(DataBase::ar_useFood[2].get(), candy);
    EXPECT_EQ(DataBase::ar_useFood[0]->defName, "food_apple_01") << "the other slots stay";
    EXPECT_TRUE(candy->isEquiped());
    EXPECT_TRUE(log.contains("inven-useFood : food_candy_01"));
    EXPECT_EQ(changed(before, saved(w.data())),
              (keys{{"ar_useFoodDefName", "list [food_apple_01] [] [food_candy_01] [] []"}}));

    inven::useEquip(*candy);
    EXPECT_FALSE(DataBase::ar_useFood[2]);
}

TEST_F(Inven, TogglingByKind) {
    auto fire = DataBase::findEquip("equip_hammer_02_01");
    fire->reinforceLv = 2;
    kolva::def& asDef = *fire;
    const float fireBefore = damage(kolva::dmg::en_type::fire);
    // Called through the base type, useEquip() has to find the real kind itself and then act as
    // the direct call does.
    inven::useEquip(asDef);
    EXPECT_EQ(DataBase::ar_useEquip[0], fire);
    EXPECT_GT(damage(kolva::dmg::en_type::fire), fireBefore) << "through the kind the hero changes too";

    kolva::def& milk = *DataBase::ar_food.back();
    inven::useEquip(milk);
    EXPECT_TRUE(milk.isEquiped());

    // A currency is neither worn nor carried.
    const auto before = saved(w.data());
    // Started only now, since the toggles above write log lines of their own.
    kolva_test::log_capture log;
    inven::useEquip(static_cast<kolva::def&>(*DataBase::def_gold));
    EXPECT_EQ(saved(w.data()), before);
    EXPECT_TRUE(log.lines().empty());

    auto unowned = DataBase::findEquip("equip_hammer_03_01");
    inven::useEquip(static_cast<kolva::def&>(*unowned));
    EXPECT_EQ(DataBase::ar_useEquip[0], fire) << "the ownership check holds through the kind too";
}

} // namespace
