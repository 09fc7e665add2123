#include <gtest/gtest.h>

#include "data_world.h"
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

// Stands in for the player's hero: counts its stat recomputations.
class hero_probe : public engine::component {
    KOLVA_COMPONENT(hero_probe)

public:
    int checks = 0;
    void checkStats() { ++checks; }
};

const engine::class_desc& hero_probe::static_desc() {
    static const engine::class_desc d = engine::describe<hero_probe>("hero_probe")
                                            .base<engine::component>()
                                            .op("checkStats", &hero_probe::checkStats)
                                            .done();
    return d;
}

class Inven : public ::testing::Test {
protected:
    void SetUp() override {
        hero = &w.scene().create("hero").add_component<hero_probe>();
        kolva::game::playerHero = &hero->object();
    }
    data_test::world w;
    hero_probe* hero = nullptr;
};

TEST_F(Inven, EquippingASecondWeaponReplacesTheFirst) {
    ASSERT_EQ(inven::instance, w.scene().find_component<inven>());
    auto first = DataBase::ar_useEquip[0];
    auto second = DataBase::findEquip("equip_hammer_02_01");
    second->reinforceLv = 1;

    kolva_test::log_capture log;
    const auto before = saved(w.data());
    inven::useEquip(*second);
    EXPECT_EQ(DataBase::ar_useEquip[0], second);
    EXPECT_TRUE(second->isEquiped());
    EXPECT_FALSE(first->isEquiped());
    EXPECT_EQ(hero->checks, 1);
    EXPECT_TRUE(log.contains("inven-useEquip : equip_hammer_02_01"));
    EXPECT_EQ(changed(before, saved(w.data())),
              (keys{{"ar_useEquipDefName", "list [equip_hammer_02_01] [] [] [] [] []"}}));

    // Toggling the worn one empties the part; toggling again wears it again.
    inven::useEquip(*second);
    EXPECT_FALSE(DataBase::ar_useEquip[0]);
    EXPECT_FALSE(second->isEquiped());
    inven::useEquip(*second);
    EXPECT_EQ(DataBase::ar_useEquip[0], second);
    EXPECT_EQ(hero->checks, 3);
}

TEST_F(Inven, AnEquipmentNotOwnedIsRefusedSilently) {
    auto helm = DataBase::findEquip("equip_head_01_01");
    ASSERT_EQ(helm->reinforceLv, 0);
    kolva_test::log_capture log;
    const auto before = saved(w.data());
    inven::useEquip(*helm);
    EXPECT_FALSE(DataBase::ar_useEquip[1]);
    EXPECT_EQ(hero->checks, 0);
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
    inven::useEquip(*candy);
    ASSERT_TRUE(DataBase::ar_useFood[2]);
    EXPECT_EQ(DataBase::ar_useFood[2].get(), candy);
    EXPECT_EQ(DataBase::ar_useFood[0]->defName, "food_apple_01") << "the other slots stay";
    EXPECT_TRUE(candy->isEquiped());
    EXPECT_EQ(hero->checks, 0) << "food acts only when eaten";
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
    inven::useEquip(asDef);
    EXPECT_EQ(DataBase::ar_useEquip[0], fire);
    EXPECT_EQ(hero->checks, 1);

    kolva::def& milk = *DataBase::ar_food.back();
    inven::useEquip(milk);
    EXPECT_TRUE(milk.isEquiped());

    // A currency is neither worn nor carried.
    const auto before = saved(w.data());
    kolva_test::log_capture log;
    inven::useEquip(static_cast<kolva::def&>(*DataBase::def_gold));
    EXPECT_EQ(saved(w.data()), before);
    EXPECT_TRUE(log.lines().empty());

    auto unowned = DataBase::findEquip("equip_hammer_03_01");
    inven::useEquip(static_cast<kolva::def&>(*unowned));
    EXPECT_EQ(DataBase::ar_useEquip[0], fire) << "the ownership check holds through the kind too";
}

} // namespace
