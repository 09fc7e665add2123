// The cost of the field's short effects: spawning one from its template, and a frame of a busy fight with 30
// of them alive at once (hit sparks of the four damage types, level-ups and orb puffs, each replaced by a
// fresh one when it removes itself, so the spawns of a running fight are in the figure too).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/game_classes.h"

#include "bench_support.h"

namespace {

constexpr std::array<const char*, 6> effects = {"ef/ef_hit_phy", "ef/ef_hit_fire", "ef/ef_hit_water",
                                                "ef/ef_hit_air", "ef/ef_lvUp",     "ef/ef_remove"};

void registerOnce() {
    static const bool registered = (kolva::register_game_classes(), true);
    (void)registered;
}

} // namespace

// One effect made from its template and gone again (its creation lays out the particles).
static void spawn_effect(benchmark::State& state) {
    registerOnce();
    engine::scene s(&kolva_bench::shipped_content());
    const std::string path = effects[static_cast<std::size_t>(state.range(0))];
    s.instantiate(path).destroy(); // the template is read and kept
    s.run_frame({1.0 / 60.0, 0});
    for (auto _ : state) {
        engine::game_object& fx = s.instantiate(path, {1, 2, -0.9f});
        benchmark::DoNotOptimize(&fx);
        state.PauseTiming();
        fx.destroy();
        s.run_frame({0, 0});
        state.ResumeTiming();
    }
    state.SetLabel(path);
}
BENCHMARK(spawn_effect)->DenseRange(0, static_cast<int>(effects.size()) - 1);

// A frame with n effects alive, topped up as they go.
static void effects_frame(benchmark::State& state) {
    registerOnce();
    engine::scene s(&kolva_bench::shipped_content());
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::vector<engine::object_ref> alive;
    std::size_t next = 0;
    auto topUp = [&] {
        std::erase_if(alive, [](const engine::object_ref& r) { return !r; });
        while (alive.size() < n) {
            // Mostly hits, as a fight makes them.
            const std::size_t k = next++ % 10;
            const char* path = k < 8 ? effects[k % 4] : effects[k - 4];
            const float x = static_cast<float>(next % 7), y = static_cast<float>(next % 11);
            alive.emplace_back(&s.instantiate(path, {x, y, -0.9f}));
        }
    };
    topUp();
    for (int i = 0; i < 30; ++i) { // past the first frames, into a steady mix of ages
        s.run_frame({1.0 / 60.0, 0});
        topUp();
    }
    for (auto _ : state) {
        s.run_frame({1.0 / 60.0, 0});
        topUp();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(effects_frame)->Arg(30)->Arg(100);
