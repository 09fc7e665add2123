#pragma once
// The game's world for the unit, damage and hero tests: over a content folder (the units fixtures unless
// told), the controller and the toolbox, and optionally a map. Time moves only through frame(), step() and
// run(); sounds are collected instead of played.
#include <string>
#include <utility>

#include "engine/scene/box_collider.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "support/game_world.h"

namespace kolva_test {

inline const std::string units_fixtures = std::string(KOLVA_FIXTURES) + "/units";

// No definitions and nothing worn while it lives: strength comes from the templates alone, monsters drop no
// equipment or food. What other tests left there comes back afterwards.
struct empty_tables {
    empty_tables() { swap(); }
    ~empty_tables() { swap(); }
    empty_tables(const empty_tables&) = delete;
    empty_tables& operator=(const empty_tables&) = delete;

private:
    void swap() {
        std::swap(equip, kolva::DataBase::ar_equip);
        std::swap(food, kolva::DataBase::ar_food);
        std::swap(worn, kolva::DataBase::ar_useEquip);
        std::swap(carried, kolva::DataBase::ar_useFood);
    }
    decltype(kolva::DataBase::ar_equip) equip;
    decltype(kolva::DataBase::ar_food) food;
    decltype(kolva::DataBase::ar_useEquip) worn;
    decltype(kolva::DataBase::ar_useFood) carried;
};

struct unit_world : private empty_tables, public game_world {
    kolva::dungeon* map = nullptr;

    explicit unit_world(const std::string& root = units_fixtures, std::uint64_t seed = 11)
        : game_world(options([&](world_options& o) {
              o.content = root;
              o.seed = seed;
          })) {}

    // A map whose units may fall (or not); its dungeon is the current one.
    kolva::dungeon& makeMap(bool useFall) {
        auto& m = scene().create("map");
        m.set_active(false);
        map = &m.add_component<kolva::dungeon>();
        map->useFall = useFall;
        m.set_active(true);
        return *map;
    }
    // A static box on a layer ("floor", "wall").
    engine::game_object& box(const std::string& layer, engine::vec2 at, engine::vec2 half, bool trigger = false) {
        auto& o = scene().create(layer);
        o.local_position = {at.x, at.y, 0};
        o.set_layer(content().layers().find(layer));
        auto& b = o.add_component<engine::box_collider>();
        b.size = half * 2;
        b.is_trigger = trigger;
        b.refit();
        return o;
    }
    template <class U = kolva::unit> U& spawn(const std::string& path, engine::vec2 at, bool player = false) {
        auto& o = scene().instantiate(path, {at.x, at.y, 0});
        if (player) kolva::game::playerHero = &o;
        return *o.get_component<U>();
    }
    // One frame of 0.02 s with exactly one physics step (skills and snares count steps).
    void step() { scene().run_frame({0.02, 1}); }
};

} // namespace kolva_test
