// The cost of the scene's tweens per frame, and of starting the tweens a burst of drops and hits makes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
game_object& make(scene& s, int i) {
    std::string name = "obj"; // built in place: g++ 12 warns falsely on "literal" + std::string at -O2
    name += std::to_string(i);
    return s.create(std::move(name));
}
} // namespace

// A busy field: n objects, each moving back and forth and wobbling without end.
static void tweened_frame(benchmark::State& state) {
    scene s;
    const int n = static_cast<int>(state.range(0));
    const shake_def wobble{.strength = {15, 15, 15}, .vibrato = 30, .randomness = 90};
    for (int i = 0; i < n; ++i) {
        game_object& o = make(s, i);
        tween::move(o, {5, 5, 0}, 1.0, {.ease = ease::out_sine, .loops = -1, .loop = loop_mode::yoyo});
        tween::shake_rotation(o, 0.3, wobble, {.ease = ease::flash, .loops = -1});
    }
    s.run_frame({1.0 / 60.0, 0});
    for (auto _ : state) s.run_frame({1.0 / 60.0, 0});
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(tweened_frame)->Arg(100)->Arg(1000);

// A monster's death on a busy field: three drops of three axis tweens each, a fling and a tumble.
static void start_death_tweens(benchmark::State& state) {
    scene s;
    for (int i = 0; i < 300; ++i) make(s, i);
    game_object& o = make(s, 300);
    for (auto _ : state) {
        for (int d = 0; d < 3; ++d) {
            tween::move_axis(o, tween::axis::x, 1, 0.6, {.ease = ease::out_sine});
            tween::move_axis(o, tween::axis::y, 1, 0.6, {.ease = ease::out_sine});
            tween::move_axis(o, tween::axis::z, -0.5f, 0.6, {.ease = ease::out_bounce});
        }
        tween::move(o, {15, 0, -7.5f}, 0.3, {.ease = ease::linear});
        tween::rotate(o, {90, 180, 270}, 0.3, {.ease = ease::linear});
        state.PauseTiming();
        tween::kill(o);
        s.run_frame({1.0 / 60.0, 0});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 11);
}
BENCHMARK(start_death_tweens);
