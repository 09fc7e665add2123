// What the whole game costs beside its bare physics, as `kolva sim --cost` measures it: a minute of game time
// on a map with automatic play where the map has it, every rule, routine and screen running headless, timed
// frame by frame, beside a bare Box2D world of the same bodies (copied once a game second) stepped as many
// times. Counters: game_ms and bare_ms per simulated second, their ratio x_bare_physics, and the last third's
// cost over the first's. Wall times on a shared machine are noisy; scripts/cost_callgrind counts instructions
// of the same runs (the game's frames against the twin's steps), which a loaded machine does not move.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "game/run/game_run.h"
#include "game/run/run_commands.h"
#include "game/run/run_settings.h"

namespace {

constexpr double seconds = 60;

void farm_cost(benchmark::State& state, const char* map) {
    engine::set_log_threshold(engine::log_level::error);
    kolva::run_settings o;
    o.content_dir = KOLVA_SOURCE_CONTENT;
    o.map = map;
    o.revive = true;
    o.dia = 10000000;
    o.seconds = seconds;
    o.seed = 1;
    o.cost = true;
    o.autoplay = std::string(map).rfind("dungeon", 0) == 0;
    double game = 0, bare = 0, growth = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<kolva::game_run>(o, nullptr, true);
        state.ResumeTiming();
        const auto summary = kolva::simulate(*run, o, {});
        state.PauseTiming();
        const auto& cost = summary["cost"];
        game += cost["game_ms_per_second"].get<double>();
        bare += cost["bare_ms_per_second"].get<double>();
        growth += cost["last_to_first_third"].get<double>();
        ++runs;
        run.reset();
        state.ResumeTiming();
    }
    if (runs == 0) return;
    state.counters["game_ms"] = game / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["x_bare_physics"] = bare > 0 ? game / bare : 0;
    state.counters["last_to_first_third"] = growth / runs;
}

BENCHMARK_CAPTURE(farm_cost, dungeon1, "dungeon1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farm_cost, dungeon5, "dungeon5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farm_cost, dungeon10, "dungeon10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farm_cost, arena20, "arena20")->Unit(benchmark::kMillisecond);

} // namespace
