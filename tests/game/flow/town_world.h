#pragma once
// The game's world for the town, portal, chick and map tests: over the shipped content, the controller
// (which moves to the town and makes the player's hero on the first frame), the toolbox, the database, the
// localisation table in English, the input controller, and the shipped screen tree with the screens the
// townsmen open and the option dialog. Time moves only through step() and run().
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"
#include "support/game_world.h"

namespace kolva_test {

struct town_world : game_world {
    // The screens the town's townsmen open.
    static inline const std::vector<std::string> screens{"shop", "inven", "option", "arena", "dungeon"};

    engine::game_object* dialogPop = nullptr;

    explicit town_world(std::uint64_t seed = 11)
        : game_world(options([&](world_options& o) {
                         o.seed = seed;
                         o.language = true;
                         o.shippedScreens = true; // so the paths the townsmen name are the layout's own
                         o.playOnStart = o.database = o.input = true;
                     }),
                     [] { kolva::DataBase::startSettingStep(2); }) { // a returning player: no first-run screens
        dialogPop = kolva::ui_manager::getGbj("dialog/pop");
        step(); // the first frame: the town and the player's hero
    }

    void step(double dt = 0.02) { frame(dt); }

    kolva::hero& hero() const { return *kolva::game::playerHero->get_component<kolva::hero>(); }
    engine::game_object* map() { return controller().currentMap(); }
    kolva::dungeon& dungeon() { return *map()->get_component<kolva::dungeon>(); }
    // A node of the current map by its path below the map ("portal_next").
    engine::game_object* node(const std::string& path) { return map()->find(path); }

    // The hero steps onto the point and is moved by input through one frame, so its touches count.
    void walkOnto(kolva::hero& h, engine::vec2 at) {
        h.object().set_position({at.x, at.y, 0});
        h.move({0, 1});
        step();
    }
    void walkOnto(engine::vec2 at) { walkOnto(hero(), at); }
    // Far from everything on the map.
    void walkAway(kolva::hero& h) { walkOnto(h, {0, -200}); }
    void walkAway() { walkAway(hero()); }
};

} // namespace kolva_test
