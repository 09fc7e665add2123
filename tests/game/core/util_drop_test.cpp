/*
 * Exercises the static helpers of util that act on a running field: drops of equipment and food,
 * entrances, effects, ground tests, spawn points and floating text, along with the dungeon's drop
 * tables, item list and obstacles. Each test builds its own field_scene, and the helpers reach it
 * through shared state such as dungeon::instance and util::instance. Drops land in the dungeon's
 * ar_item list, where the tests read them back. Falling, colliders and destruction need frames to
 * pass, so a test steps or runs the scene before checking them. Random results are checked by
 * bounds and by counts over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/scene/box_collider.h"
#include "engine/scene/collider.h"
#include "engine/scene/physics_queries.h"
#include "field_scene.h"
#include "game/core/hero.h"
#include "game/core/item_equip.h"
#include "game/core/obstacle.h"
#include "game/core/unit.h"
#include "game/flow/entrance.h"

namespace {

using kolva::DataBase;
using kolva::dungeon;
using kolva::equip;
using kolva::util;
using kolva_test::field_scene;

// A dying unit that is only read: its place and its size.
kolva::unit& dropper(field_scene& f, float scale, engine::vec2 at = {}) {
    auto& o = f.scene().create("dropper");
    // Made inactive before the component goes on, so the scale can be set before the unit is ever
    // brought to life in the scene.
    o.set_active(false);
    o.local_position = {at.x, at.y, 0};
    auto& u = o.add_component<kolva::unit>();
    u.scale = scale;
    return u;
}

// Gathers the drops still alive on the dungeon's list. An entry tests false once its object is
// gone, and an item without an item_equip is passed over, so the result can be shorter than
// ar_item.
std::vector<kolva::item_equip*> drops(const field_scene& f) {
    std::vector<kolva::item_equip*> out;
    for (const auto& r : f.dungeon->ar_item)
        if (r)
            if (auto* d = r->get_component<kolva::item_equip>()) out.push_back(d);
    return out;
}

TEST(ItemDrop, StartsAboveTheFloorScattersAndSettlesAtHalfAUnit) {
    field_scene f;
    auto& u = dropper(f, 1, {4, -2});
    const auto weights = std::vector<float>{1, 0, 0, 0};
    for (int i = 0; i < 40; ++i) util::dropEquip(u, weights);
    auto all = drops(f);
    ASSERT_EQ(all.size(), 40u);
    bool someMoved = false;
    for (auto* d : all) {
        const engine::vec3 p = d->object().position();
        // Made at z = −1, then jittered by at most half the height.
        EXPECT_LE(distance(p, engine::vec3{4, -2, -1}), 0.5f + 1e-4f);
        EXPECT_FALSE(d->object().get_component<engine::collider>()->enabled()) << "off until it falls";
    }
    // One short frame is enough to switch the colliders on; the longer run after it gives every
    // drop time to come to rest.
    f.step(0.02);
    for (auto* d : all) EXPECT_TRUE(d->object().get_component<engine::collider>()->enabled());
    f.run(0.6);
    for (auto* d : all) {
        const engine::vec3 p = d->object().position();
        // Up is negative z, so a drop that started around -1 has come down to rest at -0.5.
        EXPECT_FLOAT_EQ(p.z, -0.5f);
        // 0.5 of jitter plus up to 2 of travel.
        EXPECT_LE(distance(p.xy(), engine::vec2{4, -2}), 2.5f + 1e-4f);
        // Jitter alone reaches at most 0.5 from the unit, so a drop more than 0.6 away must have
        // travelled.
        someMoved = someMoved || distance(p.xy(), engine::vec2{4, -2}) > 0.6f;
    }
    EXPECT_TRUE(someMoved);
}

// Drops beside a wall scatter as usual, but none lands beyond it where no hero could reach it.
TEST(ItemDrop, NothingLandsBeyondAWall) {
    field_scene f;
    auto& wall = f.scene().create("wall");
    wall.local_position = {5, 0, 0};
    wall.set_layer(f.content().layers().find("wall"));
    auto& box = wall.add_component<engine::box_collider>();
    // Centred on x = 5 and 1 wide, the box spans 4.5 to 5.5. It reaches 20 up and down, so a drop
    // that travels 2.5 at most cannot go round its end.
    box.size = {1, 40};
    box.refit();
    f.step(0.02);
    auto& u = dropper(f, 1, {4, 0});
    for (int i = 0; i < 40; ++i) util::dropEquip(u, std::vector<float>{1, 0, 0, 0});
    f.run(0.7);
    // Both start beyond the opposite end of the range, so the first drop replaces them. With no
    // drops at all westmost would stay 10 and fail the last check, so an empty list cannot pass.
    float westmost = 10, eastmost = -10;
    for (auto* d : drops(f)) {
        westmost = std::min(westmost, d->object().position().x);
        eastmost = std::max(eastmost, d->object().position().x);
    }
    // Unhindered, drops from x = 4 could get as far as 6.5. The second check makes sure that the
    // wall did not simply stop all scattering.
    EXPECT_LT(eastmost, 4.5f) << "the wall's face is at 4.5";
    EXPECT_LT(westmost, 3) << "drops still scatter on this side";
}

TEST(ItemDrop, EquipmentOfTheDrawnGradeNeverFeetOrAccessories) {
    field_scene f;
    auto& u = dropper(f, 2);
    // A weight's place in the list is the grade less one, so {1, 0, 0, 0} can only draw grade 1.
    // The 200 draws give each of the four parts ample chance to turn up, which the exact set
    // comparison below needs.
    for (int i = 0; i < 200; ++i) util::dropEquip(u, {1, 0, 0, 0});
    std::set<equip::en_part> parts;
    for (auto* d : drops(f)) {
        ASSERT_EQ(d->defType, kolva::def::en_type::equip);
        EXPECT_EQ(d->carriedEquip()->grade, 1);
        parts.insert(d->carriedEquip()->part);
    }
    EXPECT_EQ(parts, (std::set<equip::en_part>{equip::en_part::weapon, equip::en_part::head, equip::en_part::body,
                                               equip::en_part::hand}));
    // A grade the database lacks drops nothing.
    const auto before = f.dungeon->ar_item.size();
    // The fifth weight asks for grade 5, and the empty list offers no grade to draw. Both calls
    // must leave the item list at its old length.
    util::dropEquip(u, {0, 0, 0, 0, 1});
    util::dropEquip(u, {});
    EXPECT_EQ(f.dungeon->ar_item.size(), before);
}

// The expected numbers fit 1 / (d + 0.1) squared, where d is the distance in grades from the peak:
// d = 0 gives 100, d = 1 gives 1 / 1.21 = 0.826, d = 2 gives 1 / 4.41 = 0.227. Difficulty 0 puts
// the peak on grade 1 and difficulty 1 on grade 4.
TEST(ItemDrop, FoodWeightsPeakAtTheDifficulty) {
    const auto easy = util::foodGradeWeights(0);
    ASSERT_EQ(easy.size(), 4u);
    EXPECT_FLOAT_EQ(easy[0], 100);
    EXPECT_NEAR(easy[1], 0.826f, 0.001f);
    EXPECT_NEAR(easy[2], 0.227f, 0.001f);
    EXPECT_NEAR(easy[3], 0.104f, 0.001f);
    const auto hard = util::foodGradeWeights(1);
    EXPECT_NEAR(hard[3], 100, 1e-3);
    EXPECT_EQ(std::max_element(hard.begin(), hard.end()) - hard.begin(), 3);
}

TEST(ItemDrop, FoodByGradeCurveAndOneInFourForDiamonds) {
    // Dungeon 1 floor 1 has the difficulty 0: grade 1 almost always.
    field_scene f(dungeon::en_type::farm, 1, 1);
    auto& u = dropper(f, 1);
    ASSERT_FLOAT_EQ(u.combatPowerFactor(), 0);
    const int n = 400;
    for (int i = 0; i < n; ++i) util::dropFood(u);
    int grade1 = 0, dia = 0;
    const auto all = drops(f);
    for (auto* d : all) {
        ASSERT_EQ(d->defType, kolva::def::en_type::food);
        grade1 += d->carriedFood()->grade == 1;
        dia += d->carriedFood()->priceDia > 0;
    }
    ASSERT_EQ(all.size(), std::size_t(n));
    // At difficulty 0 the weights give grade 1 a share of 100 / 101.16, about 395 of 400 drops, so
    // the bound of 380 leaves room for chance. For diamonds 100 are expected and 40 either way are
    // allowed, more than four standard deviations.
    EXPECT_GT(grade1, n * 95 / 100);
    EXPECT_NEAR(dia, n / 4, n / 10);
}

TEST(ItemDrop, NothingWithoutADefinitionOrADungeon) {
    field_scene f;
    // A null definition must be turned away without adding to the list, even while a dungeon is
    // there to take the item.
    util::dropFood(nullptr, {0, 0, 0}, 1);
    EXPECT_TRUE(f.dungeon->ar_item.empty());
    // The dungeon goes with its map. The step completes the destruction, after which the shared
    // instance pointer is null.
    f.map->destroy();
    f.step(0.02);
    ASSERT_EQ(dungeon::instance, nullptr);
    util::dropFood(DataBase::ar_food.at(0), {0, 0, 0}, 1); // logged, not a crash
}

TEST(FindEntrance, TheLastOfTheNumberElseARandomOneElseTheSpawnSquare) {
    field_scene f;
    const engine::vec2 at[] = {{1, 1}, {2, 2}, {3, 3}};
    // Number 1 is held by the entrances at (2, 2) and (3, 3), and the later one must win; number 0
    // belongs to the first alone.
    const int nums[] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        auto& e = f.scene().create("entrance", f.map);
        e.local_position = {at[i].x, at[i].y, 0};
        e.add_component<kolva::entrance>().num = nums[i];
    }
    EXPECT_EQ(util::findEntrance(*f.map, 1), (engine::vec2{3, 3}));
    EXPECT_EQ(util::findEntrance(*f.map, 0), (engine::vec2{1, 1}));
    {
        kolva_test::log_capture log;
        // No entrance has the number 7, so any of the three may come back, and the log must say
        // that a random one was chosen.
        const engine::vec2 p = util::findEntrance(*f.map, 7);
        EXPECT_TRUE(p == at[0] || p == at[1] || p == at[2]);
        EXPECT_TRUE(log.contains("랜덤한 entrance를 선정합니다"));
    }
    // This object has no entrances, so the point comes from its dungeon's square, from -5 to 5 on
    // both axes. The axes are checked one by one because a corner lies farther than 5 from the
    // centre.
    auto& bare = f.scene().create("bare");
    bare.add_component<dungeon>().regenRadius = 5;
    for (int i = 0; i < 20; ++i) {
        const engine::vec2 p = util::findEntrance(bare, 0);
        EXPECT_LE(std::abs(p.x), 5);
        EXPECT_LE(std::abs(p.y), 5);
    }
}

TEST(AttachFx, EffectsGrowMuchLessThanTheirUnit) {
    field_scene f;
    // ef_lvUp's template scale is 1.5.
    struct row {
        float unitScale, expected;
    };
    // The expected scales fit 1.5 / (1 + 0.75 × (unit scale − 1)). A unit of scale 3 gets a local
    // scale of 1.5 / 2.5 = 0.6, which the parent's scale turns into 1.8 in the world: a unit three
    // times as large shows an effect only 1.2 times as large.
    for (const row r : {row{1, 1.5f}, row{2, 1.5f / 1.75f}, row{3, 1.5f / 2.5f}}) {
        auto& u = f.scene().create("unit");
        u.local_scale = {r.unitScale, r.unitScale, r.unitScale};
        auto& fx = util::attachFx(u, "ef_lvUp", {0.5f, 0, 1});
        EXPECT_EQ(fx.parent(), &u);
        EXPECT_FLOAT_EQ(fx.local_scale.x, r.expected) << "unit scale " << r.unitScale;
        EXPECT_EQ(fx.local_position, (engine::vec3{0.5f, 0, -1})) << "a positive z lifts it";
    }
    // Without a parent the position is in the world, and z is flipped in the same way: 0.5 up
    // becomes -0.5.
    auto& fx = util::makeFx("ef_hit_fire", {1, 2, 0.5f});
    EXPECT_EQ(fx.position(), (engine::vec3{1, 2, -0.5f}));
}

// The grounded test keeps the floor it last found; after each change to the floors it answers as a search of the
// world does, on the floor, off it and on the other floor.
TEST(FieldQueries, KnownGroundAnswersAsTheWorldSearchAfterTheFloorsChange) {
    field_scene f;
    auto& a = f.scene().create("floorA");
    // Layer 8 is one of the layers that util::instance->layer_floor covers, so both boxes count as
    // ground.
    a.set_layer(8);
    auto& boxA = a.add_component<engine::box_collider>();
    boxA.size = {4, 4};
    auto& b = f.scene().create("floorB");
    b.set_layer(8);
    b.local_position = {10, 0, 0};
    b.add_component<engine::box_collider>().size = {4, 4};
    struct change {
        const char* what;
        std::function<void()> apply;
    };
    // The rows run in order and build on one another: floor A stays moved and shrunk for all later
    // rows. The lambdas hold references to both floors, so destroying floor B has to come last.
    const change changes[] = {
        {"nothing", [] {}},
        {"floor A moved",
         [&] {
             a.local_position = {0, 3, 0};
         }},
        {"floor A shrunk",
         [&] {
             boxA.size = {1, 1};
         }},
        {"floor A's collider off", [&] { boxA.set_enabled(false); }},
        {"floor A's collider on again", [&] { boxA.set_enabled(true); }},
        {"floor A off the floor layer", [&] { a.set_layer(0); }},
        {"floor A back on it", [&] { a.set_layer(8); }},
        {"floor A inactive", [&] { a.set_active(false); }},
        {"floor A active again", [&] { a.set_active(true); }},
        {"floor B gone", [&] { b.destroy(); }},
    };
    // Floor A starts as a square from -2 to 2. (1, 3.5) lies on it only after the move to y = 3,
    // and (0.2, 3.2) stays on it once it is 1 wide. (5, 0) is on neither floor and (10, 1) is on
    // floor B. The repeated (1, 1) asks about floor A again right after floor B was the one found.
    const engine::vec2 points[] = {{1, 1}, {1, 3.5f}, {0.2f, 3.2f}, {5, 0}, {10, 1}, {1, 1}};
    for (const change& c : changes) {
        c.apply();
        f.step(0.02);
        for (const engine::vec2 p : points)
            EXPECT_EQ(util::calGrounded({p.x, p.y, 0}),
                      engine::point_on(f.scene(), p, util::instance->layer_floor))
                << "after " << c.what << ", at " << p.x << ", " << p.y;
    }
}

TEST(FieldQueries, GroundedOnTheFloorAndSpawnsInsideTheSquare) {
    field_scene f;
    auto& floor = f.scene().create("floor");
    floor.set_layer(8);
    floor.add_component<engine::box_collider>().size = {4, 4};
    f.step(0.02);
    EXPECT_TRUE(util::calGrounded({1, 1, 0}));
    EXPECT_FALSE(util::calGrounded({5, 0, 0}));
    // The floor object is unchanged here; with no floor layer selected the same point stops being
    // ground.
    util::instance->layer_floor = 0;
    EXPECT_FALSE(util::calGrounded({1, 1, 0})) << "only the floor layers count";

    // Both start at the centre and must get past -2 and 2, so draws bunched in the middle or on
    // one side would fail even though they keep within the square.
    float lo = 0, hi = 0;
    for (int i = 0; i < 200; ++i) {
        const engine::vec2 p = util::getGenPos(3);
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 3);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_LT(lo, -2);
    EXPECT_GT(hi, 2);
}

TEST(Dungeon, DropChanceAndGradeWeightsByFloor) {
    field_scene f(dungeon::en_type::farm, 3, 2);
    // For dungeon 3, floor 2 the difficulty is 4.5 / 19, about 0.237.
    EXPECT_FLOAT_EQ(f.dungeon->difficultFactor(), (6 + 1 - 2.5f) / 19);
    EXPECT_FLOAT_EQ(f.dungeon->equipDropPer, 0.12f);
    const auto& row = DataBase::equipDropWeight.at(2);
    ASSERT_EQ(f.dungeon->ar_equipDropWeight.size(), 4u);
    // The table names its columns by grade, "1" to "4", while the dungeon's list starts at 0,
    // hence g - 1.
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(f.dungeon->ar_equipDropWeight[g - 1], row.at(std::to_string(g)));
    // The chances per grade are shares of the overall drop chance, so they must add up to its
    // 0.12.
    float sum = 0;
    for (float p : f.dungeon->ar_equipDropPerForDesc) sum += p;
    EXPECT_FLOAT_EQ(sum, 0.12f);

    f.dungeon->makeItem("gold", {});
    f.dungeon->makeObstacle("house1", 2, {1, 1});
    // Level 0 makes nothing and returns null.
    EXPECT_EQ(f.dungeon->makeObstacle("house1", 0, {1, 1}), nullptr);
    // The references are taken before the reset because it empties the lists at once. After a
    // frame they must test false, which shows that the objects were destroyed and not merely
    // dropped from the lists.
    const engine::object_ref item = f.dungeon->ar_item[0], obstacle = f.dungeon->ar_obstacle[0];
    f.dungeon->reset();
    EXPECT_TRUE(f.dungeon->ar_item.empty());
    EXPECT_TRUE(f.dungeon->ar_obstacle.empty());
    f.step(0.02);
    EXPECT_FALSE(item);
    EXPECT_FALSE(obstacle);
}

TEST(Dungeon, ObstaclesOfRandomLevelsInsideTheSpawnSquare) {
    field_scene f;
    f.dungeon->regenRadius = 6;
    std::map<int, int> byLevel;
    for (int i = 0; i < 300; ++i) byLevel[dungeon::randomObstacleLv()] += 1;
    // The map is sorted by level, so its first and last keys are the lowest and highest level
    // drawn. Level 1 has to be the most frequent, though a tie would pass.
    EXPECT_EQ(byLevel.begin()->first, 1);
    EXPECT_EQ(byLevel.rbegin()->first, 4);
    for (const auto& [lv, n] : byLevel) EXPECT_LE(n, byLevel[1]) << "level " << lv;
    for (int i = 0; i < 10; ++i) {
        // With no level given the obstacle draws its own, which must also fall within 1 to 4.
        kolva::obstacle* ob = f.dungeon->makeObstacle("house" + std::to_string(i % 4));
        ASSERT_NE(ob, nullptr);
        EXPECT_GE(ob->scaleLv(), 1);
        EXPECT_LE(ob->scaleLv(), 4);
        const engine::vec3 p = ob->object().position();
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 6);
        EXPECT_EQ(ob->object().parent(), f.map) << "it goes with the map";
    }
}

TEST(FieldDebug, CashAndEveryDefinitionForTheTestPanel) {
    field_scene f;
    DataBase::gold(5);
    // The cash is added, not set: 5 gold become 10005.
    util::instance->object().invoke("test_cash");
    EXPECT_EQ(DataBase::gold(), 10005);
    EXPECT_EQ(DataBase::dia(), 10000);
    auto e = DataBase::ar_equip.at(5).at(0);
    const int before = e->count;
    util::instance->object().invoke("test_getEquip");
    EXPECT_EQ(e->count, before + 100);
    // Clearing the count first means that load can only bring it back from the save store.
    e->count = 0;
    e->load();
    EXPECT_EQ(e->count, before + 100) << "saved";

    // The player's hero: immortality toggles, one level up per press.
    util::instance->object().invoke("test_eternal"); // no hero yet: nothing happens
    auto& heroObject = util::makeHero({0, 0}, 1);
    // The debug calls find the hero through this shared pointer, so it has to be set before they
    // can have an effect.
    kolva::game::playerHero = &heroObject;
    auto& h = *heroObject.get_component<kolva::hero>();
    f.step(0.02);
    ASSERT_EQ(h.scaleLv(), 1);
    util::instance->object().invoke("test_eternal");
    EXPECT_TRUE(h.eternal);
    util::instance->object().invoke("test_eternal");
    EXPECT_FALSE(h.eternal);
    util::instance->object().invoke("test_lvUp");
    EXPECT_EQ(h.scaleLv(), 2);
}

} // namespace

namespace {

TEST(FloatingText, PlacedJustBelowThePointAndTowardsTheCamera) {
    field_scene f;
    // For the point (3, 4) the damage text is centred on (3, 3.5, -2); x and z may stray by 0.5
    // while y stays fixed. Plain text below has no such scatter and sits a full unit under its
    // point.
    for (int i = 0; i < 20; ++i) {
        const engine::vec3 p = util::tx_dmg({3, 4}, 12, kolva::dmg::en_type::fire).position();
        EXPECT_LE(std::abs(p.x - 3), 0.5f);
        EXPECT_FLOAT_EQ(p.y, 3.5f);
        EXPECT_LE(std::abs(p.z + 2), 0.5f);
    }
    EXPECT_EQ(util::tx({3, 4}, "+5").position(), (engine::vec3{3, 3, -2}));
}

} // namespace
