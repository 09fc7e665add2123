// One simulated second of a full farm floor with its real population: the game controller, the player's hero,
// and the first dungeon's first floor (the shipped map, or one configured as it is) (a rival, ten monsters, a
// hundred houses) kept topped up by the map's once-a-second routine, every rule running. The map is warmed up
// until its population is complete, then each iteration is one more second of it. Beside it, the bare physics of
// the same bodies for the same second; the counter x_bare_physics is the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/ai/nick_manager.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

#include "farm_scene.h"

namespace {

namespace fs = std::filesystem;

constexpr double frame = 1.0 / 60;
constexpr int framesPerSecond = 60;
constexpr int stepsPerSecond = 50; // physics steps of 0.02 s

class farm_floor {
public:
    farm_floor() : farm_(1, {"unit/slime", "unit/rat", "unit/goblin"}, 2025) {
        // The population completes in ten seconds; two more let the first fights begin.
        for (int f = 0; f < 12 * framesPerSecond; ++f) farm_.scene->advance(frame);
    }

    void second() {
        for (int f = 0; f < framesPerSecond; ++f) farm_.scene->advance(frame);
    }
    void bareSecond() {
        engine::physics_world& w = farm_.scene->physics();
        for (int s = 0; s < stepsPerSecond; ++s) {
            w.step(0.02f);
            benchmark::DoNotOptimize(w.drain_events());
        }
    }
    std::size_t objects() const { return farm_.scene->object_count(); }
    std::size_t colliders() const { return farm_.scene->live_colliders().size(); }
    const kolva::dungeon& map() const { return *kolva::dungeon::instance; }

private:
    kolva_bench::farm_scene farm_;
};

double seconds_of(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void world_farm_second(benchmark::State& state) {
    kolva_bench::scratch_store store("world");
    farm_floor f;
    double game = 0, bare = 0;
    for (auto _ : state) {
        game += seconds_of([&] { f.second(); });
        state.PauseTiming();
        bare += seconds_of([&] { f.bareSecond(); });
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(f.objects());
    state.counters["colliders"] = static_cast<double>(f.colliders());
    state.counters["monsters"] = static_cast<double>(kolva::dungeon::liveCount(f.map().ar_mon));
    state.counters["obstacles"] = static_cast<double>(kolva::dungeon::liveCount(f.map().ar_obstacle));
    state.counters["x_bare_physics"] = bare > 0 ? game / bare : 0;
}
BENCHMARK(world_farm_second)->Unit(benchmark::kMillisecond);

void world_farm_bare_physics_second(benchmark::State& state) {
    kolva_bench::scratch_store store("world");
    farm_floor f;
    for (auto _ : state) f.bareSecond();
}
BENCHMARK(world_farm_bare_physics_second)->Unit(benchmark::kMillisecond);

} // namespace
