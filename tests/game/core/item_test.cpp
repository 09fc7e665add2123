/*
 * Checks what happens to orbs, coins and equipment lying on a dungeon floor: who may take them,
 * what they are worth, when they vanish and whether the gain is saved. Items come from the
 * dungeon's makeItem and are set up afterwards; most tests then call use with an inactive toucher,
 * while the disk and movement tests go through the hero's trigger. A taken item is destroyed with
 * a delay, so a test steps a frame before it checks that the reference is empty. Purse and
 * equipment counts live in the static DataBase, so tests set them or compare with a value read
 * beforehand.
 */
#include <gtest/gtest.h>

#include "engine/scene/collider.h"
#include "field_scene.h"
#include "game/core/hero.h"
#include "game/core/item_equip.h"
#include "game/core/item_gold.h"
#include "game/core/item_xp.h"
#include "game/core/unit.h"
#include "game/data/saveFailure.h"

#include <sqlite3.h>

namespace {

using kolva::DataBase;
using kolva::dungeon;
using kolva::game;
using kolva_test::field_scene;

// A toucher that is only read; inactive, so it needs no body.
template <class U> U& toucher(field_scene& f, bool player) {
    auto& o = f.scene().create("toucher");
    // Switched off before the component is added, so the unit is never active without the body it
    // lacks.
    o.set_active(false);
    auto& u = o.add_component<U>();
    // Items tell the player from a rival through this pointer, so it has to be set before the
    // touch.
    if (player) game::playerHero = &o;
    return u;
}

TEST(ItemXp, WorthATenthInFarmDungeons) {
    struct row {
        dungeon::en_type type;
        int lv;
        float xp;
    };
    // Level 4 is worth 39.0625, which is 2.5 to the fourth power, and a tenth of that, 3.90625, in
    // a farm dungeon. The lobby pays the full 2.5 for level 1, the farm 0.25.
    const row rows[] = {
        {dungeon::en_type::farm, 4, 3.90625f},
        {dungeon::en_type::pk, 4, 39.0625f},
        {dungeon::en_type::lobby, 1, 2.5f},
        {dungeon::en_type::farm, 1, 0.25f},
    };
    for (const row& r : rows) {
        field_scene f(r.type);
        auto& orb = f.dungeon->makeItem("xp", {}).get_component<kolva::item_xp>()->setLvLocal(r.lv);
        EXPECT_FLOAT_EQ(orb.xp(), r.xp) << engine::enum_name(r.type) << " level " << r.lv;
        EXPECT_FLOAT_EQ(orb.object().local_scale.x, game::calScale(r.lv));
    }
}

TEST(ItemXp, OnlyHeroesTakeOrbs) {
    // A pk map, so the orb pays the full calXpGet value and not the farm's tenth.
    field_scene f(dungeon::en_type::pk);
    auto& orbObject = f.dungeon->makeItem("xp", {1, 2, -0.5f});
    auto& orb = orbObject.get_component<kolva::item_xp>()->setLvLocal(2);
    const engine::object_ref orbRef(&orbObject);

    auto& monster = toucher<kolva::unit>(f, false);
    orb.use(monster);
    f.step(0.02);
    EXPECT_TRUE(orbRef) << "a monster leaves it lying";

    auto& player = toucher<kolva::hero>(f, true);
    orb.use(player);
    // The orb object still exists until the frame ends, so it has to remember that it was taken.
    // Otherwise the points and the sound would come twice.
    orb.use(player); // a second touch in the same frame takes nothing more
    EXPECT_FLOAT_EQ(player.xp, game::calXpGet(2));
    EXPECT_EQ(f.sounds, std::vector<std::string>{"getXp"});
    f.step(0.02);
    EXPECT_FALSE(orbRef);
}

TEST(ItemGold, GoesToThePlayersPurseWhoeverTouchesIt) {
    field_scene f;
    DataBase::gold(100);
    auto& rival = toucher<kolva::hero>(f, false);
    auto& player = toucher<kolva::hero>(f, true);

    auto& coin1 = f.dungeon->makeItem("gold", {}).get_component<kolva::item_gold>()->setup(25);
    const engine::object_ref coin1Ref(&coin1.object());
    // The rival's touch raises the player's purse from 100 to 125; the player's own coin of 10
    // then makes 135.
    coin1.use(rival);
    EXPECT_EQ(DataBase::gold(), 125);
    EXPECT_TRUE(f.sounds.empty()) << "a rival's pick-up is silent";
    f.step(0.02);
    EXPECT_FALSE(coin1Ref);

    auto& coin2 = f.dungeon->makeItem("gold", {}).get_component<kolva::item_gold>()->setup(10);
    coin2.use(player);
    EXPECT_EQ(DataBase::gold(), 135);
    ASSERT_EQ(f.sounds.size(), 1u);
    // The pick-up plays one of three coin sounds, so the test accepts whichever came.
    EXPECT_TRUE(f.sounds[0] == "coin1" || f.sounds[0] == "coin2" || f.sounds[0] == "coin3") << f.sounds[0];
}

struct ItemEquip : ::testing::Test {
    field_scene f;
    kolva::item_equip& drop(const std::string& defName) {
        auto& o = f.dungeon->makeItem("equip", {});
        return o.get_component<kolva::item_equip>()->setup(defName, 1);
    }
};

TEST_F(ItemEquip, AnUntouchedDropVanishesAfterThirtySeconds) {
    kolva_test::log_capture log;
    // The counter is static and may already hold time-outs from other tests, hence the comparison
    // with its earlier value.
    const int before = kolva::item_equip::timedOut();
    auto& d = drop("equip_hammer_01_01");
    const engine::object_ref ref(&d.object());
    // Stops 0.1 s before the limit of 30 s; the next run ends 0.1 s after it.
    f.run(29.9);
    ASSERT_TRUE(ref);
    EXPECT_NE(ref->get_component<engine::collider>(), nullptr);
    f.run(0.2);
    EXPECT_FALSE(ref) << "the whole object is gone, collider and picture";
    EXPECT_EQ(kolva::item_equip::timedOut(), before + 1);
    EXPECT_TRUE(log.contains("eat:" + std::to_string(kolva::item_equip::eaten()) +
                             ", destroy:" + std::to_string(before + 1)));
}

TEST_F(ItemEquip, OnePickedUpAt29SecondsIsCountedAndSaved) {
    auto e = DataBase::findEquip("equip_head_01_01");
    ASSERT_NE(e, nullptr);
    const int owned = e->count, eaten = kolva::item_equip::eaten();
    auto& d = drop("equip_head_01_01");
    const engine::object_ref ref(&d.object());
    f.run(29);
    // A rival's touch is enough: the copy goes to the same count that the player owns.
    auto& rival = toucher<kolva::hero>(f, false);
    d.use(rival);
    EXPECT_EQ(e->count, owned + 1);
    EXPECT_EQ(kolva::item_equip::eaten(), eaten + 1);
    // Saved at once: a fresh read of the save file sees the copy.
    e->count = 0;
    e->load();
    EXPECT_EQ(e->count, owned + 1);
    // Carries the time to 31 s, past the 30 s limit, with the drop already taken at 29.
    f.run(2);
    EXPECT_FALSE(ref);
}

// While the disk is full, touching a drop or a coin takes nothing: the count, the purse and the floor stay
// as the save file has them, and the run knows why. With room again, the same touch takes them.
TEST_F(ItemEquip, APickUpTheSaveFileDoesNotTakeStaysOnTheFloor) {
    auto e = DataBase::findEquip("equip_head_01_01");
    ASSERT_NE(e, nullptr);
    DataBase::gold(100);
    const int owned = e->count;
    auto& d = drop("equip_head_01_01");
    auto& coin = f.dungeon->makeItem("gold", {}).get_component<kolva::item_gold>()->setup(25);
    const engine::object_ref dropRef(&d.object()), coinRef(&coin.object());
    auto& player = toucher<kolva::hero>(f, true);
    // Goes through the hero's own trigger callback instead of calling use, and sets isControled
    // first, since a hero that stands still does not pick up.
    auto touch = [&](kolva::item& it) {
        player.isControled = true;
        player.on_trigger_enter(*it.object().get_component<engine::collider>());
    };

    // Holds the disk full for as long as the object lives. The scene opened its stores through
    // this same fault layer, so the failure reaches their writes, and the destructor lifts it when
    // the block ends.
    struct full_disk {
        engine::store_faults& faults = engine::store_faults::install();
        full_disk() { faults.write_failure = SQLITE_FULL; }
        ~full_disk() { faults.clear(); }
    };
    // Forgets failures recorded earlier, so the reason read below belongs to these touches; the
    // call at the end does the same for later tests.
    kolva::saveFailure::clear();
    {
        kolva_test::log_capture log;
        const full_disk full;
        touch(d);
        touch(coin);
    }
    EXPECT_EQ(e->count, owned);
    EXPECT_EQ(DataBase::gold(), 100);
    // Reads the file again once the disk has room; an unchanged count shows that nothing was
    // written by the refused pick-up.
    e->load();
    EXPECT_EQ(e->count, owned) << "the file holds what the game shows";
    EXPECT_TRUE(f.sounds.empty());
    ASSERT_TRUE(kolva::saveFailure::happened());
    EXPECT_NE(kolva::saveFailure::reason().find("the disk is full"), std::string::npos)
        << kolva::saveFailure::reason();
    // A destroyed item would disappear in this frame, so the references prove that both were left
    // alone.
    f.step(0.02);
    EXPECT_TRUE(dropRef);
    EXPECT_TRUE(coinRef);

    // The refused touch must not have marked the items as taken, or this second one would give
    // nothing. The purse goes from 100 to 125.
    touch(d);
    touch(coin);
    EXPECT_EQ(e->count, owned + 1);
    EXPECT_EQ(DataBase::gold(), 125);
    f.step(0.02);
    EXPECT_FALSE(dropRef);
    EXPECT_FALSE(coinRef);
    kolva::saveFailure::clear();
}

TEST_F(ItemEquip, FoodAddsToItsCountInASmallerBox) {
    auto food = DataBase::ar_food.at(0);
    const int owned = food->count;
    auto& o = f.dungeon->makeItem("equip", {});
    // The second argument is the number of copies, so the count rises by 2.
    auto& d = o.get_component<kolva::item_equip>()->setup(food, 2);
    EXPECT_EQ(d.defType, kolva::def::en_type::food);
    EXPECT_EQ(d.box->local_scale, (engine::vec3{0.65f, 0.65f, 0.65f}));
    EXPECT_EQ(d.shownIcon, food->icon());
    // Grades start at 1 and the colours at index 0, so grade 1 takes the first colour.
    EXPECT_EQ(d.shownGradeColor, d.ar_gradeColor.at(food->grade - 1));
    auto& player = toucher<kolva::hero>(f, true);
    d.use(player);
    EXPECT_EQ(food->count, owned + 2);
    EXPECT_EQ(f.sounds, std::vector<std::string>{"loot"});
}

TEST_F(ItemEquip, SetUpNeedsAKnownDefinitionAndAGradeWithATint) {
    auto& o = f.dungeon->makeItem("equip", {});
    auto& d = *o.get_component<kolva::item_equip>();
    EXPECT_THROW(d.setup("no_such_equip", 1), std::invalid_argument);
    // Leaves a single colour at index 0. Looking up the colour of grade 2 needs index 1, so set-up
    // must throw instead of reading past the end.
    d.ar_gradeColor.resize(1);
    auto e = DataBase::findEquip(2, kolva::equip::en_part::head);
    ASSERT_NE(e, nullptr);
    EXPECT_THROW(d.setup(e, 1), std::out_of_range);
}

} // namespace

namespace {

TEST(Pickup, AHeroTakesAnOrbByMovingOverItNotByStandingOnIt) {
    field_scene f(dungeon::en_type::pk);
    // This test needs real contacts, so it makes a complete hero with a body instead of an
    // inactive toucher.
    auto& heroObject = kolva::util::makeHero({0, 0}, 1);
    game::playerHero = &heroObject;
    auto& h = *heroObject.get_component<kolva::hero>();
    auto orbAt = [&](engine::vec2 p) {
        auto& o = f.dungeon->makeItem("xp", {p.x, p.y, -0.5f});
        o.get_component<kolva::item_xp>()->setLvLocal(1);
        return engine::object_ref(&o);
    };
    // One orb lies within reach at 0.5, the other at -2, so walking left leaves the first behind
    // and enters the second.
    const engine::object_ref underfoot = orbAt({0.5f, 0}), ahead = orbAt({-2, 0});
    f.run(0.5);
    EXPECT_TRUE(underfoot) << "touched while standing still";
    ASSERT_TRUE(ahead);
    for (int i = 0; i < 50 && ahead; ++i) {
        h.move({-1, 0});
        f.step(0.02);
    }
    EXPECT_FALSE(ahead);
    EXPECT_TRUE(underfoot);
    // Exactly one level 1 orb's worth, 2.5 in a pk map, so the orb underfoot added nothing.
    EXPECT_FLOAT_EQ(h.xp, game::calXpGet(1));
}

} // namespace

// Loose orbs and coins do not pile up: past maxItems the oldest goes, dropped equipment stays (it has its own
// time-out).
TEST(ItemCap, PastTheCapTheOldestOrbOrCoinGoes) {
    field_scene f;
    f.dungeon->maxItems = 4;
    auto& drop = f.dungeon->makeItem("equip", {});
    drop.get_component<kolva::item_equip>()->setup("equip_head_01_01", 1);
    const engine::object_ref equipRef(&drop);
    std::vector<engine::object_ref> coins;
    // Orbs at even and coins at odd numbers. With the equipment that makes seven items against a
    // cap of 4, so three must go.
    for (int i = 0; i < 6; ++i) coins.emplace_back(&f.dungeon->makeItem(i % 2 ? "gold" : "xp", {}));
    f.step(0.02);
    EXPECT_TRUE(equipRef);
    // The equipment is the oldest item and counts towards the cap, but is passed over. Items 0 to
    // 2 go, and 3 to 5 stay beside it, which makes the four live ones.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<bool>(coins[i]), i >= 3) << "item " << i;
    EXPECT_EQ(kolva::dungeon::liveCount(f.dungeon->ar_item), 4u);
}
