// Building the objects a farm floor spawns from their templates, as the floor does it (a monster, the hero
// rebuilt on a revive, an item dropped, a hit effect, a damage number): the build and its creation
// callbacks, in a running floor. Each object is destroyed again outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "farm_scene.h"

namespace {

const char* const templates[] = {"unit/goblin", "unit/hero", "item/gold", "ef/ef_hit_phy", "ui/tx_dmg"};

void BM_instantiate(benchmark::State& state) {
    const char* path = templates[state.range(0)];
    kolva_bench::scratch_store store("templates");
    kolva_bench::farm_scene farm(1, {"unit/goblin"}, 1);
    engine::scene& s = *farm.scene;
    s.run_frame({0.02, 1});
    const engine::vec3 far_away{40, 40, 0}; // out of everyone's sight
    for (auto _ : state) {
        engine::game_object& o = s.instantiate(path, far_away);
        benchmark::DoNotOptimize(&o);
        state.PauseTiming();
        o.destroy();
        s.run_frame({0.02, 1});
        state.ResumeTiming();
    }
    state.SetLabel(path);
}
BENCHMARK(BM_instantiate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
