#pragma once
// A field for the unit, damage and hero tests: a scene over a content folder (the units fixtures unless
// told), a fresh save store, the controller and the toolbox, and optionally a map. Time moves only through
// frame() and run(); sounds are collected instead of played.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"
#include "game/game_classes.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace kolva_test {

inline const std::string units_fixtures = std::string(KOLVA_FIXTURES) + "/units";

struct unit_world {
    scratch_save save;
    engine::content_library content;
    std::unique_ptr<engine::scene> scene;
    kolva::dungeon* map = nullptr;
    std::vector<std::string> sounds;
    decltype(kolva::DataBase::ar_equip) savedEquip;
    decltype(kolva::DataBase::ar_food) savedFood;
    decltype(kolva::DataBase::ar_useEquip) savedWorn;
    decltype(kolva::DataBase::ar_useFood) savedCarried;

    explicit unit_world(const std::string& root = units_fixtures, std::uint64_t seed = 11) : content(root) {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::shared_random().reseed(seed);
        // No definitions and nothing worn: strength comes from the templates alone, monsters drop no
        // equipment or food. What other tests left there comes back afterwards.
        std::swap(savedEquip, kolva::DataBase::ar_equip);
        std::swap(savedFood, kolva::DataBase::ar_food);
        std::swap(savedWorn, kolva::DataBase::ar_useEquip);
        std::swap(savedCarried, kolva::DataBase::ar_useFood);
        kolva::game::killCount = 0;
        kolva::game::leftFreezeTick = 0;
        kolva::heroCam::resetShake();
        scene = std::make_unique<engine::scene>(&content);
        auto& g = scene->create("game");
        g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        kolva::util::soundOutput = [this](const std::string& name) { sounds.push_back(name); };
    }
    ~unit_world() {
        kolva::util::soundOutput = nullptr;
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        kolva::heroCam::resetShake();
        scene.reset();
        std::swap(savedEquip, kolva::DataBase::ar_equip);
        std::swap(savedFood, kolva::DataBase::ar_food);
        std::swap(savedWorn, kolva::DataBase::ar_useEquip);
        std::swap(savedCarried, kolva::DataBase::ar_useFood);
    }

    // A map whose units may fall (or not); its dungeon is the current one.
    kolva::dungeon& makeMap(bool useFall) {
        auto& m = scene->create("map");
        m.set_active(false);
        map = &m.add_component<kolva::dungeon>();
        map->useFall = useFall;
        m.set_active(true);
        return *map;
    }
    // A static box on a layer ("floor", "wall").
    engine::game_object& box(const std::string& layer, engine::vec2 at, engine::vec2 half, bool trigger = false) {
        auto& o = scene->create(layer);
        o.local_position = {at.x, at.y, 0};
        o.set_layer(content.layers().find(layer));
        auto& b = o.add_component<engine::box_collider>();
        b.size = half * 2;
        b.is_trigger = trigger;
        b.refit();
        return o;
    }
    template <class U = kolva::unit> U& spawn(const std::string& path, engine::vec2 at, bool player = false) {
        auto& o = scene->instantiate(path, {at.x, at.y, 0});
        if (player) kolva::game::playerHero = &o;
        return *o.get_component<U>();
    }
    // One frame of dt seconds (physics steps of 0.02 s as the loop driver makes them).
    void frame(double dt = 0.02) { scene->advance(dt); }
    // One frame of 0.02 s with exactly one physics step (skills and snares count steps).
    void step() { scene->run_frame({0.02, 1}); }
    void run(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 0.02) frame();
    }
    int count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound;
        return n;
    }
};

} // namespace kolva_test
