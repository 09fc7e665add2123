#pragma once
// A running game over the shipped content for the town, portal, chick and map tests: a fresh save store,
// the controller (which moves to the town and makes the player's hero on the first frame), the toolbox, the
// database, the localisation table in English, the input controller, and the shipped screen tree with the
// screens the townsmen open and the option dialog. Time moves only through step() and run().
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_manager.h"
#include "support/scratch_save.h"
#include "support/test_support.h"

namespace kolva_test {

struct town_world {
    // The screens the town's townsmen open.
    static inline const std::vector<std::string> screens{"shop", "inven", "option", "arena", "dungeon"};

    scratch_save save;
    engine::content_library content{KOLVA_CONTENT};
    std::unique_ptr<engine::scene> scene;
    kolva::game* controller = nullptr;
    kolva::playerControl* input = nullptr;
    engine::game_object* dialogPop = nullptr;

    explicit town_world(std::uint64_t seed = 11) {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::shared_random().reseed(seed);
        kolva::localStr::systemLanguage = "en_US.UTF-8";
        scene = std::make_unique<engine::scene>(&content);
        auto& local = scene->create("localStr");
        local.set_active(false);
        local.add_component<kolva::localStr>().filePath = "local/localStr";
        local.set_active(true);
        kolva::localStr::selectLanguage(1);

        // The shipped screen tree, so the paths the townsmen name are the layout's own.
        scene->instantiate("ui/ui");
        dialogPop = kolva::ui_manager::getGbj("dialog/pop");

        auto& g = scene->create("game");
        g.set_active(false);
        controller = &g.add_component<kolva::game>();
        controller->playOnStart = true;
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();
        input = &g.add_component<kolva::playerControl>();
        g.set_active(true);
        kolva::util::soundOutput = [](const std::string&) {};
        kolva::DataBase::startSettingStep(2); // a returning player: no first-run screens
        step();                               // the first frame: the town and the player's hero
    }
    ~town_world() {
        kolva::util::soundOutput = nullptr;
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        scene.reset();
    }

    void step(double dt = 0.02) { scene->advance(dt); }
    void run(double seconds, double dt = 0.02) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) step(dt);
    }

    kolva::hero& hero() const { return *kolva::game::playerHero->get_component<kolva::hero>(); }
    engine::game_object* map() const { return controller->currentMap(); }
    kolva::dungeon& dungeon() const { return *map()->get_component<kolva::dungeon>(); }
    // A node of the current map by its path below the map ("portal_next").
    engine::game_object* node(const std::string& path) const { return map()->find(path); }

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
