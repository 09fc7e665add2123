// The map's population, its drop prices and difficulty, its reset and its floors.
#include <gtest/gtest.h>

#include <set>

#include "game/ai/ai_hero.h"
#include "game/flow/world_scene.h"

using world_test::world;

namespace {
// The population checks count through liveCount instead of size(), because a destroyed rival or
// obstacle has to stop counting by the next frame.
std::size_t live(const std::vector<engine::object_ref>& list) { return kolva::dungeon::liveCount(list); }

// One frame runs before the move so that the game has started and the player's hero exists; the
// map is then entered by entrance 0.
world& farm(world& w, int floor = 1) {
    w.frame();
    w.go("dungeon3", floor, 0);
    return w;
}
} // namespace

TEST(dungeon_population, rivals_come_one_short_then_fill_and_monsters_come_one_a_second_up_to_their_target) {
    world w;
    farm(w);
    kolva::dungeon& d = w.map();
    // The target here is 3 rivals, so the reset places 2 and the pass after the first second adds
    // the third.
    EXPECT_EQ(live(d.ar_hero), 2u) << "the reset places one rival fewer than the target";
    EXPECT_EQ(live(d.ar_mon), 0u);
    w.run(1);
    EXPECT_EQ(live(d.ar_hero), 3u);
    EXPECT_EQ(live(d.ar_mon), 1u);
    // Sampling at half seconds keeps the check away from the whole second on which a monster is
    // added: at 9.5 s nine passes have run, at 10.5 s ten.
    w.run(8.5); // 9.5 s on the map
    EXPECT_EQ(live(d.ar_mon), 9u);
    w.run(1); // 10.5 s
    EXPECT_EQ(live(d.ar_mon), 10u);
    w.run(5);
    EXPECT_EQ(live(d.ar_mon), 10u) << "never more than the target";
    EXPECT_EQ(live(d.ar_hero), 3u);
    EXPECT_TRUE(d.ar_obstacle.empty()) << "no obstacles on a map without them";
    d.reset();
    w.run(2);
    EXPECT_TRUE(d.ar_obstacle.empty()) << "not even after a reset";
}

TEST(dungeon_population, rivals_are_pretend_players_and_monsters_are_set_up_for_the_floor) {
    world w;
    farm(w, 2);
    w.run(3);
    kolva::dungeon& d = w.map();
    // The set holds the whole nickname pool, so a rival whose name did not come from there fails
    // the lookup below.
    std::set<std::string> nicks(kolva::nick_manager::instance->ar_all.begin(),
                                kolva::nick_manager::instance->ar_all.end());
    for (const engine::object_ref& r : d.ar_hero) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->parent(), &d.object());
        const kolva::hero* h = r->get_component<kolva::hero>();
        ASSERT_NE(h, nullptr);
        EXPECT_NE(h, w.player());
        EXPECT_TRUE(nicks.count(h->name)) << h->name;
        EXPECT_GE(h->scaleLv(), 1);
        EXPECT_LE(h->scaleLv(), 7);
        const kolva::ai_hero* brain = r->get_component<kolva::ai_hero>();
        ASSERT_NE(brain, nullptr);
        // The accepted range is 0.1 to 0.5, and the 1e-6 on both ends absorbs float rounding at
        // the edges.
        EXPECT_GE(brain->smart, 0.3f - 0.2f - 1e-6f); // dungeon 3: 0.3 ± 0.2
        EXPECT_LE(brain->smart, 0.3f + 0.2f + 1e-6f);
    }
    ASSERT_FALSE(d.ar_mon.empty());
    for (const engine::object_ref& r : d.ar_mon) {
        const kolva::unit* m = r->get_component<kolva::unit>();
        EXPECT_EQ(r->name(), "rat") << "floor 2 takes the second template";
        // Floor 2 of this dungeon gives 1.5 + 0.3 × 3 = 2.4.
        EXPECT_FLOAT_EQ(m->scale, 1.5f + 0.3f * (2 + 2 - 1));
        EXPECT_EQ(m->scaleLv(), 2);
    }
}

TEST(dungeon_population, a_fallen_rival_comes_back_the_next_second) {
    world w;
    farm(w);
    // Stopping at 1.5 s puts the loss between two passes, so the frame after it still shows 2
    // rivals and the following second holds exactly one refill.
    w.run(1.5);
    kolva::dungeon& d = w.map();
    ASSERT_EQ(live(d.ar_hero), 3u);
    d.ar_hero.front()->destroy();
    w.frame();
    EXPECT_EQ(live(d.ar_hero), 2u);
    w.run(1);
    EXPECT_EQ(live(d.ar_hero), 3u);
}

TEST(dungeon_population, obstacles_fill_to_their_target_and_come_back_four_a_second) {
    world w;
    w.frame();
    w.go("houses", 1, 0);
    kolva::dungeon& d = w.map();
    EXPECT_EQ(live(d.ar_obstacle), 100u);
    // Ten of the hundred go, leaving 90; one pass brings 94, the next two 98 and 102. At 98 the
    // count is still under the target, so a full batch of four is added, and from 102 on no pass
    // adds more.
    for (int i = 0; i < 10; ++i) d.ar_obstacle[static_cast<std::size_t>(i)]->destroy();
    w.run(1);
    EXPECT_EQ(live(d.ar_obstacle), 94u);
    w.run(2);
    EXPECT_EQ(live(d.ar_obstacle), 102u) << "four at a time, so a pass may overshoot";
    w.run(2);
    EXPECT_EQ(live(d.ar_obstacle), 102u);
}

TEST(dungeon_drops, the_equipment_chance_grows_by_floor_and_the_weights_come_from_the_dungeon_row) {
    // The chance starts at 0.1 and gains 0.02 with every floor tried here.
    for (const auto& [floor, per] : {std::pair{1, 0.1f}, {2, 0.12f}, {3, 0.14f}}) {
        SCOPED_TRACE(floor);
        world w;
        farm(w, floor);
        kolva::dungeon& d = w.map();
        EXPECT_FLOAT_EQ(d.equipDropPer, per);
        ASSERT_EQ(d.ar_equipDropWeight.size(), 4u);
        // The table is indexed from 0, so dungeon 3 reads row 2, while its grades are keyed "1" to
        // "4"; that is why the vectors use g - 1.
        const auto& row = kolva::DataBase::equipDropWeight.at(2);
        float sum = 0;
        for (int g = 1; g <= 4; ++g) {
            EXPECT_FLOAT_EQ(d.ar_equipDropWeight[static_cast<std::size_t>(g - 1)], row.at(std::to_string(g)));
            sum += d.ar_equipDropPerForDesc[static_cast<std::size_t>(g - 1)];
        }
        // The chances shown per grade are shares of the equipment chance, so they must add up to
        // it again.
        EXPECT_NEAR(sum, per, 1e-6);
    }
}

TEST(dungeon_difficulty, runs_from_zero_at_the_first_floor_to_one_at_the_last) {
    kolva::dungeon d;
    // The four expected values fit (2 × num + 0.5 × floor − 2.5) ÷ 19: dungeon 1 floor 1 gives 0,
    // dungeon 10 floor 3 gives 19 ÷ 19 = 1, and dungeon 3 floor 2 gives 4.5 ÷ 19.
    for (const auto& [num, floor, factor] :
         {std::tuple{1, 1, 0.0f}, {10, 3, 1.0f}, {3, 2, (6 + 1 - 2.5f) / 19}, {5, 1, (10 + 0.5f - 2.5f) / 19}}) {
        d.dungeonNum = num;
        d.floor = floor;
        EXPECT_FLOAT_EQ(d.difficultFactor(), factor) << num << "/" << floor;
    }
}

TEST(dungeon_floors, back_from_the_first_floor_is_the_town_and_the_others_lead_between_floors) {
    world w;
    farm(w, 1);
    w.map().moveToNextLv();
    w.frame();
    EXPECT_EQ(kolva::game::currentMapName, "dungeon3");
    EXPECT_EQ(w.map().floor, 2);
    EXPECT_EQ(w.player()->position().xy(), (engine::vec2{100, 100}));
    // Going back arrives at the opposite entrance from going forward, so the hero stands at (-100,
    // 100) instead of (100, 100).
    w.map().moveToPrevLv();
    w.frame();
    EXPECT_EQ(w.map().floor, 1);
    EXPECT_EQ(w.player()->position().xy(), (engine::vec2{-100, 100}));
    w.map().moveToPrevLv();
    w.frame();
    EXPECT_EQ(kolva::game::currentMapName, "lobby");
}

TEST(dungeon_instance, the_old_map_going_leaves_its_successor_current) {
    world w;
    farm(w);
    // This pointer is kept for comparison alone; its map is gone after the move and it must not be
    // dereferenced.
    kolva::dungeon* farmMap = kolva::dungeon::instance;
    w.go("lobby", 1, -1);
    // If the old dungeon cleared the shared instance without checking that it was still its own,
    // the new map would be left with a null one.
    EXPECT_NE(kolva::dungeon::instance, farmMap);
    ASSERT_NE(kolva::dungeon::instance, nullptr);
    EXPECT_EQ(kolva::dungeon::instance->type, kolva::dungeon::en_type::lobby);
}

TEST(dungeon_kills, entering_the_town_clears_the_kill_count) {
    world w;
    farm(w);
    kolva::game::killCount = 5;
    // A move between floors of a farm keeps the count, so the zero further down comes from
    // entering the town and not from changing maps as such.
    w.go("dungeon3", 2, 0);
    EXPECT_EQ(kolva::game::killCount, 5);
    w.go("lobby", 1, -1);
    EXPECT_EQ(kolva::game::killCount, 0);
}
