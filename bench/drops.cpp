// What one monster's death costs in pickups: three orbs, an equipment and a food drop made from their
// templates by the map, each given the bouncing drop animation, and then a field of such drops falling for the
// 0.6 s of their animation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/core/item_xp.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

namespace {

namespace fs = std::filesystem;

const engine::content_library& content() {
    static const engine::content_library c(fs::path(__FILE__).parent_path().parent_path() / "content");
    return c;
}

// A farm map in a game scene with a save store of its own, removed at the end.
struct drop_field {
    fs::path dir = fs::temp_directory_path() / ("kolva_bench_drops_" + std::to_string(::getpid()));
    std::unique_ptr<engine::stores> stores;
    std::unique_ptr<engine::scene> scene;
    kolva::dungeon* map = nullptr;

    drop_field() {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        fs::create_directories(dir);
        stores = std::make_unique<engine::stores>(dir.string());
        kolva::storage::attach(stores.get());
        engine::shared_random().reseed(11);
        scene = std::make_unique<engine::scene>(&content());
        auto& g = scene->create("game");
        g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();
        auto& m = scene->create("dungeon5");
        m.set_active(false);
        map = &m.add_component<kolva::dungeon>();
        map->dungeonNum = 5;
        m.set_active(true);
        scene->advance(0.02);
    }
    ~drop_field() {
        scene.reset();
        kolva::storage::detach();
        stores.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The drops of one dying monster of scale 2 at p.
    void monsterDrops(engine::vec3 p) {
        for (int i = 0; i < 3; ++i) {
            auto& orb = map->makeItem("xp", {p.x, p.y, -2});
            orb.get_component<kolva::item_xp>()->setLvLocal(2);
            kolva::util::attachAni_itemDrop(orb);
        }
        kolva::util::dropEquipAt(p, 2, map->ar_equipDropWeight);
        kolva::util::dropFoodAt(p, 2, map->difficultFactor());
    }
};

} // namespace

// Making the five pickups of one death (templates, set-up, nine tweens).
static void one_monsters_drops(benchmark::State& state) {
    drop_field f;
    int n = 0;
    for (auto _ : state) {
        f.monsterDrops({static_cast<float>(n % 20), 0, 0});
        if (++n % 200 == 0) {
            state.PauseTiming();
            f.map->reset();
            f.scene->advance(0.02);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(one_monsters_drops);

// One frame of a field where n deaths' drops are falling at once.
static void falling_drops_frame(benchmark::State& state) {
    drop_field f;
    const int deaths = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        f.map->reset();
        f.scene->advance(0.02);
        for (int i = 0; i < deaths; ++i)
            f.monsterDrops({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        f.scene->advance(1.0 / 60);
        state.ResumeTiming();
        f.scene->advance(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * deaths * 5);
}
BENCHMARK(falling_drops_frame)->Arg(10)->Arg(40);
