#pragma once
// A game scene for the field's tests: the shipped content, a fresh save store, the controller, the toolbox
// and the database on one object, and a map with its dungeon component. Time moves only through step().
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/store_faults.h"
#include "engine/store/stores.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "support/test_support.h"

namespace kolva_test {

// The stores open through the fault layer (all faults off) so that a test can make the disk full.
inline const char* fault_layer() {
    engine::store_faults::install();
    return engine::store_faults::vfs_name;
}

struct field_scene {
    temp_dir dir;
    engine::stores stores{dir.path(), fault_layer()};
    engine::content_library content{KOLVA_CONTENT};
    std::unique_ptr<engine::scene> scene;
    engine::game_object* map = nullptr;
    kolva::dungeon* dungeon = nullptr;
    std::vector<std::string> sounds;

    explicit field_scene(kolva::dungeon::en_type type = kolva::dungeon::en_type::farm, int dungeonNum = 1,
                         int floor = 1, std::uint64_t seed = 7) {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::shared_random().reseed(seed);
        kolva::storage::attach(&stores);
        scene = std::make_unique<engine::scene>(&content);
        auto& g = scene->create("game");
        g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();
        map = &scene->create("map");
        map->set_active(false); // configured before it is created, as a map template is
        dungeon = &map->add_component<kolva::dungeon>();
        dungeon->type = type;
        dungeon->dungeonNum = dungeonNum;
        dungeon->floor = floor;
        map->set_active(true);
        kolva::util::soundOutput = [this](const std::string& name) { sounds.push_back(name); };
        step(0.02); // the first frame: starts, the drop table, the map's weights
    }
    ~field_scene() {
        kolva::util::soundOutput = nullptr;
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        scene.reset();
        kolva::storage::detach();
    }
    // One frame of dt seconds (physics steps as the loop driver makes them).
    void step(double dt) { scene->advance(dt); }
    // Frames of dt seconds until `seconds` have passed.
    void run(double seconds, double dt = 0.02) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) step(dt);
    }
};

} // namespace kolva_test
