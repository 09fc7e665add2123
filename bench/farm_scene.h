#pragma once
// A farm dungeon as the game benchmarks play it (the first unless told): a game scene with the controller, the
// field toolbox, the database and the nickname table, the player's hero, and the dungeon entered at a floor —
// the shipped map, or a map configured like the first when the content has none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "game/ai/nick_manager.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

namespace kolva_bench {

struct farm_scene {
    std::unique_ptr<engine::scene> scene;
    kolva::game* controller = nullptr;

    // fallback_monsters: the floor's monster templates for the stand-in map.
    farm_scene(int floor, std::vector<std::string> fallback_monsters, std::uint64_t seed, int dungeon_num = 1) {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::set_log_threshold(engine::log_level::warning);
        engine::shared_random().reseed(seed);
        scene = std::make_unique<engine::scene>(&shipped_content());
        auto& g = scene->create("game");
        controller = &g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();
        g.add_component<kolva::nick_manager>();
        controller->makePlayerHero();
        const std::string name = "dungeon" + std::to_string(dungeon_num);
        if (shipped_content().exists("map/" + name, ".json") && controller->moveMap(name, floor, 0)) return;
        auto& map = scene->create(name);
        map.set_active(false);
        auto& d = map.add_component<kolva::dungeon>();
        d.type = kolva::dungeon::en_type::farm;
        d.dungeonNum = dungeon_num;
        d.regenRadius = 8;
        d.ar_monPre = std::move(fallback_monsters);
        d.useObstacle = true;
        d.targetTotalHeroNum = 1;
        d.targetTotalMonNum = 10;
        map.set_active(true);
    }
    ~farm_scene() {
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        scene.reset();
    }
    farm_scene(const farm_scene&) = delete;
    farm_scene& operator=(const farm_scene&) = delete;
};

} // namespace kolva_bench
