#pragma once
// The current map: one component on each map template, reachable as dungeon::instance. It describes the map
// (its kind, dungeon number, spawn area, monster templates per floor, population targets) and keeps it
// populated while the player is on it: rival heroes, monsters and obstacles are made inside the spawn area,
// tracked, topped up once a second and removed on a reset. Everything it makes or drops is a child of the map,
// so it goes with the map. On an arena map it grants the victory once the player's hero reaches the top scale
// level.
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"

namespace kolva {

class hero;
class obstacle;
class unit;

class dungeon : public engine::component {
    KOLVA_COMPONENT(dungeon)

public:
    enum class en_type : int { lobby = 0, farm = 1, pk = 2 };
    KOLVA_ENUM_NAMES(en_type, {"lobby", en_type::lobby}, {"farm", en_type::farm}, {"pk", en_type::pk})

    static engine::current<dungeon>
        instance; // the current map; set when a map is created, cleared when that map goes

    en_type type = en_type::farm;       // configuration ("dungeonType" in templates)
    int dungeonNum = 1;                 // configuration: 1 to 10, also the drop-weight row
    bool useFall = false;               // configuration: units fall off unsupported floor
    float regenRadius = 1;              // configuration: half the side of the square spawn area
    std::vector<std::string> ar_monPre; // configuration: the monster template path of each floor ("unit/slime")
    int startMonLv = 1;                 // configuration: monster level of floor 1
    int floor = 1;                      // the current floor, 1 to 3, set by the game controller

private:
    bool wasArenaVictoryPopupShow = false; // the arena victory has been granted on this map

public:
    // What the map made and tracks; handles of destroyed objects read empty and are dropped by the top-up.
    std::vector<engine::object_ref> ar_item;     // items dropped on this map
    std::vector<engine::object_ref> ar_obstacle; // obstacles on this map
    std::vector<engine::object_ref> ar_hero;     // rival heroes on this map (never the player's hero)
    std::vector<engine::object_ref> ar_mon;      // monsters on this map
    bool useObstacle = false;                    // configuration: the map has obstacles
    int targetTotalHeroNum = 0;                  // configuration: rival heroes the map keeps
    int targetTotalMonNum = 0;                   // configuration: monsters the map keeps
    // Orbs and coins nobody takes do not pile up for ever: past this many loose items on the floor, each new
    // one takes the place of the oldest orb or coin (dropped equipment has its own time-out).
    int maxItems = 200;

private:
    int targetTotalObstacleNum = 100; // obstacles the map keeps

public:
    std::vector<float> ar_equipDropWeight;     // drop weight of each grade 1 to 4 (appended on first frame)
    std::vector<float> ar_equipDropPerForDesc; // drop chance of each grade, for display
    float equipDropPer = 0;                    // chance that a dying monster drops equipment on this floor
    static constexpr float floorRewardMultiply = 0.2f; // growth of the equipment drop chance per floor
    int rewardCount = 0; // diamonds an arena victory on this map pays, fixed when the map is created

    // ---- derived ----
    static constexpr int maxFloor = 3;
    int monLv() const { return startMonLv + floor - 1; }
    float dungeonDiff() const { return static_cast<float>(dungeonNum); }
    // (2 × dungeonNum + 0.5 × floor − 2.5) ÷ (2 × dungeonCount + 1.5 − 2.5): 0 on floor 1 of dungeon 1,
    // 1 on floor 3 of dungeon 10.
    float difficultFactor() const;
    static int arenaVictoryLv();
    // The monster template of the current floor, or "" when the map has none for it.
    std::string current_pre_mon() const;
    // U(−0.2, 0.2) + 0.1 × dungeonNum: the cleverness of a rival.
    float getAiSmartByDiffWithRandom() const;
    bool arenaVictoryGranted() const { return wasArenaVictoryPopupShow; }
    // Live objects in each list (destroyed ones no longer count once the frame that destroyed them ends).
    static std::size_t liveCount(const std::vector<engine::object_ref>& list);

    ~dungeon() override;
    // instance = this; rewardCount from the arena step.
    void on_create() override;
    // The first frame: the once-a-second routine (its first pass at once), reset, the kill count in the
    // lobby, the floor's drop chance, the grade weights, and the obstacles up to their target.
    void on_start() override;
    // Clears instance while it still names this map.
    void on_disable() override;
    void on_destroy() override;

    // ---- creation: each object is a child of the map and tracked ----
    // A hero from "unit/hero", tracked in ar_hero; the caller sets it up.
    hero* makeHero(engine::vec2 position);
    hero* makeHero();
    // A rival: a hero at a spawn position with the stats, look and name of a pretend other player and its
    // brain; the caller sets its scale level.
    hero* makeAiHero();
    // A unit from the template path at a spawn position or a given point, tracked in ar_mon; the caller sets
    // it up. nullptr (logged) when the template makes no unit.
    unit* makeMonster(const std::string& pre);
    unit* makeMonster(const std::string& pre, engine::vec2 position);
    // The item template "item/" + name at position, a child of the map, tracked in ar_item.
    engine::game_object& makeItem(const std::string& name, engine::vec3 position);
    // An obstacle from "obstacle/" + name at position with level lv, tracked in ar_obstacle; nullptr when
    // lv <= 0.
    obstacle* makeObstacle(const std::string& name, int lv, engine::vec2 position);
    // The same at a spawn position of the map where it overlaps no solid collider (no unit, wall or other
    // obstacle); after 32 spawn positions without room, none is made (nullptr) and the top-up tries again.
    obstacle* makeObstacle(const std::string& name, int lv);
    // The same with a random level: the whole part of 1 + 0.1 × 2^x for x uniform in [1, 5], so 1 to 4,
    // level 1 the most common.
    obstacle* makeObstacle(const std::string& name);
    static int randomObstacleLv();
    // The level of a rival placed by reset: the whole part of 1 + 0.1 × 2^x, x uniform in [1, 6] (1 to 7).
    static int randomResetHeroLv();
    // The level of a rival added by the top-up: centerClosedInt(player's level − 1, 1, 3) held to 1 … 8.
    static int topUpHeroLv();

    // Destroys everything the map tracks, empties its lists, and places one rival fewer than the target.
    void reset();
    // One pass of the once-a-second routine: obstacles (four), one rival, one monster, the arena victory.
    void tickOnce();

    // ---- floors (the portals call them) ----
    // The same map at floor + 1, entrance 0.
    void moveToNextLv();
    // Floor 1: the lobby at entrance −1; otherwise the same map at floor − 1, entrance 1.
    void moveToPrevLv();

private:
    engine::routine tickBy1sec();
    void makeObstacles(int count);
    static void destroyAll(std::vector<engine::object_ref>& list);
    static void dropGone(std::vector<engine::object_ref>& list);
    // Destroys the oldest orbs and coins until at most maxItems loose items lie on the floor.
    void clearOldestItems();
};

} // namespace kolva
