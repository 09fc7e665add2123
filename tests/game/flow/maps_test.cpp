// Every shipped map: it loads, names its kind and dungeon, and holds what its rules need — entrances to
// arrive at, portals that lead somewhere, monster templates that make monsters, floor under the spawn area
// where units can fall, and arrivals clear of the portals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/circle_collider.h"
#include "game/core/unit.h"
#include "game/flow/chick.h"
#include "game/flow/entrance.h"
#include "game/flow/npc.h"
#include "game/flow/portal.h"
#include "game/flow/portal_target.h"
#include "town_world.h"

namespace {

using kolva::dungeon;
using kolva_test::town_world;

// One expected map: the code that loads it and what its dungeon must report about itself.
struct map_row {
    std::string code;
    dungeon::en_type type;
    int dungeonNum;
    int step; // arena step, 0 elsewhere
};

// Lists 31 maps: the town, ten farms and twenty arenas. Two neighbouring arena steps share a
// dungeon number through the integer division, so steps 1 and 2 give 1, and steps 19 and 20 give
// 10. The arenas come in rising order, which the rival check relies on.
std::vector<map_row> allMaps() {
    std::vector<map_row> rows{{"lobby", dungeon::en_type::lobby, 1, 0}};
    for (int n = 1; n <= 10; ++n) rows.push_back({"dungeon" + std::to_string(n), dungeon::en_type::farm, n, 0});
    for (int s = 1; s <= 20; ++s)
        rows.push_back({"arena" + std::to_string(s), dungeon::en_type::pk, (s + 1) / 2, s});
    return rows;
}

template <class C> std::vector<C*> all(const engine::game_object& map) {
    return map.get_components_in_children<C>(true);
}

// Gives the widest trigger circle on the object in world units. Solid colliders are skipped, and
// an object without a trigger gives 0, so arrivals then need only the fixed clearance.
float triggerRadius(const engine::game_object& o) {
    float r = 0;
    for (const auto* c : o.get_components<engine::circle_collider>())
        if (c->is_trigger) r = std::max(r, c->world_radius());
    return r;
}

TEST(Maps, EveryShippedMapLoadsWithWhatItsRulesNeed) {
    town_world w;
    // Carries the rival target from one arena to the next, so it has to live outside the loop.
    int lastRivals = 0;
    for (const map_row& m : allMaps()) {
        SCOPED_TRACE(m.code);
        ASSERT_TRUE(w.controller().moveMap(m.code, 1, 0));
        w.run(0.1);
        const engine::game_object& map = *w.map();
        const dungeon& d = w.dungeon();
        EXPECT_EQ(d.type, m.type);
        EXPECT_EQ(d.dungeonNum, m.dungeonNum);
        // One weight per equipment grade; a dungeon number without a table row would not yield the
        // four.
        EXPECT_EQ(d.ar_equipDropWeight.size(), 4u) << "the drop-weight table has a row for it";

        // Monster templates for all three floors, each making a unit.
        ASSERT_EQ(d.ar_monPre.size(), 3u);
        for (const std::string& pre : d.ar_monPre) {
            // The monster is made under the map and destroyed right after the check, so it does
            // not linger as part of the map's population.
            engine::game_object& mon = w.scene().instantiate(pre, {0, 0, 0}, {}, w.map());
            EXPECT_NE(mon.get_component<kolva::unit>(), nullptr) << pre;
            mon.destroy();
        }

        // Entrances: 0 and 1 on a farm floor, some in every map; every arrival is on the floor, inside the
        // spawn reach, and out of every portal's and townsman's ring (arriving must not open anything).
        const auto entrances = all<kolva::entrance>(map);
        ASSERT_FALSE(entrances.empty());
        std::vector<int> nums;
        for (const auto* e : entrances) nums.push_back(e->num);
        if (m.type == dungeon::en_type::farm) {
            // Moving between farm floors arrives at one of these two numbers, so a farm lacking
            // either could not be entered from one side.
            EXPECT_NE(std::find(nums.begin(), nums.end(), 0), nums.end());
            EXPECT_NE(std::find(nums.begin(), nums.end(), 1), nums.end());
        }
        std::vector<const engine::game_object*> rings;
        // Farm portals need no list of their own: they carry a townsman's component, as checked
        // further down, and so are gathered here.
        for (const auto* p : all<kolva::npc>(map)) rings.push_back(&p->object());
        for (const auto* p : all<kolva::portal_target>(map)) rings.push_back(&p->object());
        for (const auto* e : entrances) {
            const engine::vec3 at = e->object().position();
            EXPECT_TRUE(kolva::util::calGrounded(at)) << e->object().name();
            for (const auto* r : rings)
                EXPECT_GT(engine::distance(at.xy(), r->position().xy()), triggerRadius(*r) + 0.6f)
                    << e->object().name() << " arrives in " << r->name();
        }

        // Where units can fall, the whole spawn area is floor.
        if (d.useFall) {
            const float r = d.regenRadius;
            // Samples the four corners and the centre of the square reaching regenRadius to each
            // side, so a hole between these points would go unnoticed.
            for (const engine::vec2 p : {engine::vec2{-r, -r}, {r, -r}, {r, r}, {-r, r}, {0, 0}})
                EXPECT_TRUE(kolva::util::calGrounded({p.x, p.y, 0})) << p.x << ", " << p.y;
        }

        const auto floorPortals = all<kolva::portal>(map);
        switch (m.type) {
        case dungeon::en_type::farm: {
            ASSERT_EQ(floorPortals.size(), 2u);
            // With exactly two portals, different types mean that one leads on and the other back.
            EXPECT_NE(floorPortals[0]->portalType, floorPortals[1]->portalType);
            for (const auto* p : floorPortals) {
                // Its townsman's option sends "move" to the portal itself.
                const auto* talk = p->object().get_component<kolva::npc>();
                ASSERT_NE(talk, nullptr);
                ASSERT_EQ(talk->ar_dialogInfo.size(), 1u);
                EXPECT_EQ(talk->ar_dialogInfo[0].sendMsg, "move");
                EXPECT_TRUE(talk->ar_dialogInfo[0].uiPath.empty());
            }
            EXPECT_GT(d.targetTotalMonNum, 0);
            EXPECT_TRUE(d.useObstacle);
            // The starting level rises by two per dungeon: 1 in dungeon 1, 5 in dungeon 3, 19 in
            // dungeon 10.
            EXPECT_EQ(d.startMonLv, 2 * m.dungeonNum - 1);
            // Each floor's monster is one whose template says it belongs there.
            for (std::size_t f = 0; f < d.ar_monPre.size(); ++f) {
                // The template's note is compared as whole text, for example "dungeon3 floor 2",
                // so the spelling in the content has to match exactly.
                const std::string place = m.code + " floor " + std::to_string(f + 1);
                const engine::json& floors = w.content().json(d.ar_monPre[f]).root["note"]["floors"];
                EXPECT_NE(std::find(floors.begin(), floors.end(), place), floors.end())
                    << d.ar_monPre[f] << " is not made for " << place;
            }
            break;
        }
        case dungeon::en_type::pk:
            EXPECT_TRUE(floorPortals.empty());
            EXPECT_TRUE(d.useObstacle);
            // Equal numbers are allowed, so neighbouring steps may share a target, but it may not
            // drop.
            EXPECT_GE(d.targetTotalHeroNum, lastRivals) << "rivals grow with the step";
            lastRivals = d.targetTotalHeroNum;
            break;
        case dungeon::en_type::lobby: {
            EXPECT_EQ(d.targetTotalMonNum, 0);
            EXPECT_EQ(d.targetTotalHeroNum, 0);
            EXPECT_EQ(all<kolva::npc>(map).size(), 5u);
            EXPECT_EQ(all<kolva::chick>(map).size(), 1u);
            const auto touch = all<kolva::portal_target>(map);
            ASSERT_FALSE(touch.empty());
            for (const auto* p : touch)
                EXPECT_TRUE(w.content().exists("map/" + p->mapCode, ".json")) << p->mapCode;
            // These two are looked up by object name, so renaming them in the map fails here.
            EXPECT_NE(map.find("adReward_equip"), nullptr);
            EXPECT_NE(map.find("adReward_food"), nullptr);
            break;
        }
        }
    }
    // The last row is arena 20, so this holds the target of the top step.
    EXPECT_GT(lastRivals, 4) << "the top of the ladder is crowded";
}

TEST(Maps, DungeonsDifferInSizeAndMonsterMix) {
    town_world w;
    std::set<float> radii;
    std::set<std::vector<std::string>> mixes;
    int falling = 0;
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(w.controller().moveMap("dungeon" + std::to_string(n), 1, 0));
        radii.insert(w.dungeon().regenRadius);
        mixes.insert(w.dungeon().ar_monPre);
        falling += w.dungeon().useFall ? 1 : 0;
    }
    EXPECT_GE(radii.size(), 5u);
    // Ten different lists from ten dungeons mean that no two share the same templates in the same
    // order.
    EXPECT_EQ(mixes.size(), 10u);
    // Together with the next line this asks for between one and nine dungeons with falling, so
    // that both kinds of floor stay in the game.
    EXPECT_GT(falling, 0);
    EXPECT_LT(falling, 10);
}

} // namespace
