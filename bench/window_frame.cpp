// The play window's frame on a large phone's screen: 1080 x 1920 drawn in software, a farm floor (the first
// dungeon's, and the tenth's with its denser field) played on automatically with the whole HUD, the field at the
// zoom the window gives it (twice the 540 x 960 window's). Each iteration plays one frame and draws it; only the
// drawing is timed. The hero walks, the field scrolls under the camera, new looks come into view and are drawn
// into their textures as in play. Counters: the looks drawn, the looks drawn into a texture over the run, turned
// blits and copies kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/view/look_painter.h"
#include "game/flow/heroCam.h"
#include "game/flow/playerControl.h"
#include "game/local/localStr.h"
#include "game/ui/field_view.h"

#include "farm_scene.h"

namespace {

constexpr double frame = 1.0 / 60;

void window_frame_farming(benchmark::State& state) {
    const engine::vec2i size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    kolva_bench::scratch_store store{"window_frame"};
    kolva_bench::farm_scene farm{
        1, {"unit/slime", "unit/rat", "unit/goblin"}, 2026, static_cast<int>(state.range(2))};
    engine::scene& s = *farm.scene;
    s.create("local").add_component<kolva::localStr>();
    auto& control = s.create("playerControl").add_component<kolva::playerControl>();
    auto& rig = s.create("heroCam");
    rig.add_component<kolva::heroCam>();
    s.create("camera", &rig);
    s.instantiate("ui/ui");
    for (int f = 0; f < 60; ++f) s.advance(frame);
    control.autoChecked = true;
    control.auto_check();
    for (int f = 0; f < 4 * 60; ++f) s.advance(frame);
    engine::offscreen_renderer out(size, engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::field_view view(out);
    view.base_pixels_per_unit *= static_cast<float>(size.y) / 960.0f;
    view.render(s); // labels and sprites loaded once, as in play
    const int baked = view.looks().baked_looks();
    std::vector<double> ms; // each frame's drawing, for its 50th and 99th percentiles
    for (auto _ : state) {
        state.PauseTiming();
        s.advance(frame);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        view.render(s);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["looks_drawn"] = view.looks().drawn_looks();
    state.counters["looks_baked_per_frame"] =
        benchmark::Counter(view.looks().baked_looks() - baked, benchmark::Counter::kAvgIterations);
    state.counters["turned_blits_per_frame"] =
        benchmark::Counter(out.own_turned_blits(), benchmark::Counter::kAvgIterations);
    state.counters["scaled_copies"] = static_cast<double>(out.scaled_copies());
}
BENCHMARK(window_frame_farming)
    ->ArgNames({"w", "h", "dungeon"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 10})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
