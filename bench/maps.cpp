// A map change: the game controller leaves the current map and loads the next one, and the new map's first
// frame fills it (its obstacles, rivals and first monster). One benchmark per kind of map: the town, the
// largest farm dungeon and the top arena step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

namespace {

namespace fs = std::filesystem;

const engine::content_library& content() {
    static const engine::content_library c(fs::path(__FILE__).parent_path().parent_path() / "content");
    return c;
}

struct game_scene {
    fs::path dir = fs::temp_directory_path() / ("kolva_bench_maps_" + std::to_string(::getpid()));
    std::unique_ptr<engine::stores> stores;
    std::unique_ptr<engine::scene> scene;
    kolva::game* controller = nullptr;

    engine::log_sink previous;

    game_scene() {
        // The bench scene has no screens or services; their calls by name would only fill the log.
        previous = engine::set_log_sink([](engine::log_level, std::string_view) {});
        kolva::register_game_classes();
        fs::create_directories(dir);
        stores = std::make_unique<engine::stores>(dir.string());
        kolva::storage::attach(stores.get());
        kolva::DataBase::startSettingStep(2);
        engine::shared_random().reseed(3);
        scene = std::make_unique<engine::scene>(&content());
        auto& g = scene->create("game");
        g.set_active(false);
        controller = &g.add_component<kolva::game>();
        controller->playOnStart = true;
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();
        g.set_active(true);
        scene->advance(0.02);
    }
    ~game_scene() {
        kolva::game::playerHero.reset();
        scene.reset();
        kolva::storage::detach();
        stores.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        engine::set_log_sink(previous);
    }
};

void BM_MapChange(benchmark::State& state, const char* code) {
    game_scene g;
    for (auto _ : state) {
        g.controller->moveMap(code, 1, 0);
        g.scene->advance(0.02); // the old map goes, the new one's first frame
        benchmark::DoNotOptimize(g.scene->object_count());
    }
    state.counters["objects"] = static_cast<double>(g.scene->object_count());
}

BENCHMARK_CAPTURE(BM_MapChange, lobby, "lobby")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapChange, dungeon10, "dungeon10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapChange, arena20, "arena20")->Unit(benchmark::kMillisecond);

} // namespace
