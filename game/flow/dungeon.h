#pragma once
// The current map: one component on each map template, reachable as dungeon::instance. It describes the map
// (its kind, dungeon number, spawn area, floor) and owns what is dropped and placed on it: every pickup and
// obstacle is a child of the map, so it goes with the map.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class obstacle;

class dungeon : public engine::component {
    KOLVA_COMPONENT(dungeon)

public:
    enum class en_type : int { lobby = 0, farm = 1, pk = 2 };
    KOLVA_ENUM_NAMES(en_type, {"lobby", en_type::lobby}, {"farm", en_type::farm}, {"pk", en_type::pk})

    static dungeon* instance; // the current map; set when a map is created, cleared when that map goes

    en_type type = en_type::farm;                // configuration
    int dungeonNum = 1;                          // configuration: 1 to 10, also the drop-weight row
    bool useFall = false;                        // configuration: units fall off unsupported floor
    float regenRadius = 1;                       // configuration: half the side of the square spawn area
    int floor = 1;                               // the current floor, 1 to 3, set by the game controller
    std::vector<engine::object_ref> ar_item;     // items dropped on this map
    std::vector<engine::object_ref> ar_obstacle; // obstacles on this map
    std::vector<float> ar_equipDropWeight;       // drop weight of each grade 1 to 4 (appended on first frame)
    std::vector<float> ar_equipDropPerForDesc;   // drop chance of each grade, for display
    float equipDropPer = 0;                      // chance that a dying monster drops equipment on this floor
    static constexpr float floorRewardMultiply = 0.2f; // growth of the equipment drop chance per floor

    static constexpr int maxFloor = 3;
    // (2 × dungeonNum + 0.5 × floor − 2.5) ÷ (2 × dungeonCount + 1.5 − 2.5): 0 on floor 1 of dungeon 1,
    // 1 on floor 3 of dungeon 10.
    float difficultFactor() const;
    float dungeonDiff() const { return static_cast<float>(dungeonNum); }

    ~dungeon() override;
    // instance = this.
    void on_create() override;
    // The floor's equipment drop chance and the dungeon's grade weights from the drop-weight table.
    void on_start() override;
    // Clears instance while it still names this map.
    void on_disable() override;
    void on_destroy() override;

    // The item template "item/" + name at position, a child of the map, tracked in ar_item.
    engine::game_object& makeItem(const std::string& name, engine::vec3 position);
    // An obstacle from "obstacle/" + name at position with level lv, tracked in ar_obstacle; nullptr when
    // lv <= 0.
    obstacle* makeObstacle(const std::string& name, int lv, engine::vec2 position);
    // The same at a spawn position of the map.
    obstacle* makeObstacle(const std::string& name, int lv);
    // The same with a random level: the whole part of 1 + 0.1 × 2^x for x uniform in [1, 5], so 1 to 4,
    // level 1 the most common.
    obstacle* makeObstacle(const std::string& name);
    static int randomObstacleLv();
    // Destroys everything the map tracks and empties its lists.
    void reset();

private:
    static void destroyAll(std::vector<engine::object_ref>& list);
};

} // namespace kolva
