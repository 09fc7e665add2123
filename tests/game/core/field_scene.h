#pragma once
// The game's world for the field's tests: the shipped content, a save whose stores can be made to fail, the
// controller, the toolbox and the database, and a map with its dungeon component. Time moves only through
// step() and run().
#include <string>

#include "engine/store/store_faults.h"
#include "game/flow/dungeon.h"
#include "support/game_world.h"

namespace kolva_test {

// The stores open through the fault layer (all faults off) so that a test can make the disk full.
inline const char* fault_layer() {
    engine::store_faults::install();
    return engine::store_faults::vfs_name;
}

struct field_scene : game_world {
    engine::game_object* map = nullptr;
    kolva::dungeon* dungeon = nullptr;

    explicit field_scene(kolva::dungeon::en_type type = kolva::dungeon::en_type::farm, int dungeonNum = 1,
                         int floor = 1, std::uint64_t seed = 7)
        : game_world(options([&](world_options& o) {
              o.seed = seed;
              o.storeLayer = fault_layer();
              o.database = true;
          })) {
        map = &scene().create("map");
        map->set_active(false); // configured before it is created, as a map template is
        dungeon = &map->add_component<kolva::dungeon>();
        dungeon->type = type;
        dungeon->dungeonNum = dungeonNum;
        dungeon->floor = floor;
        map->set_active(true);
        step(0.02); // the first frame: starts, the drop table, the map's weights
    }
    // One frame of dt seconds (physics steps as the loop driver makes them).
    void step(double dt) { frame(dt); }
};

} // namespace kolva_test
