// One frame of the field as the player sees it: the first farm floor after twelve seconds of play (the
// population complete, the first fights begun), drawn by the field view at 720 x 1280 with every look, shadow,
// world text and screen. Onto the software offscreen surface (what shots cost) and onto the null renderer
// (what walking the scene's looks, sorting and projecting them costs without any pixels).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/font_settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"

#include "farm_scene.h"

// The field view is part of the kolva command's sources, which the benchmarks do not link: build its two
// files into this program.
#include "../app/field_view.cpp"
#include "../app/look_painter.cpp"

namespace {

constexpr double frame = 1.0 / 60;

struct farm_frame {
    kolva_bench::scratch_store store{"field_view"};
    kolva_bench::farm_scene farm{1, {"unit/slime", "unit/rat", "unit/goblin"}, 2025};
    farm_frame() {
        for (int f = 0; f < 12 * 60; ++f) farm.scene->advance(frame);
    }
};

void report(benchmark::State& state, const kolva::app::field_view& view) {
    state.counters["looks_drawn"] = view.looks().drawn_looks();
    state.counters["looks_in_scene"] = view.looks().seen_looks();
    state.counters["shapes_drawn"] = view.looks().drawn_shapes();
}

void field_view_frame_offscreen(benchmark::State& state) {
    farm_frame f;
    engine::offscreen_renderer out({720, 1280}, engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::app::field_view view(out);
    view.render(*f.farm.scene); // labels and sprites loaded once, as in play
    for (auto _ : state) view.render(*f.farm.scene);
    report(state, view);
}
BENCHMARK(field_view_frame_offscreen)->Unit(benchmark::kMillisecond);

void field_view_frame_null(benchmark::State& state) {
    farm_frame f;
    engine::null_renderer out({720, 1280});
    kolva::app::field_view view(out);
    view.render(*f.farm.scene);
    for (auto _ : state) view.render(*f.farm.scene);
    report(state, view);
    out.reset_counts();
    view.render(*f.farm.scene);
    state.counters["draw_calls"] = out.counts().rects + out.counts().circles + out.counts().lines +
                                   out.counts().polygons + out.counts().sprites + out.counts().texts;
}
BENCHMARK(field_view_frame_null)->Unit(benchmark::kMicrosecond);

// The looks alone, without the screens and the world texts, through the same camera.
void field_looks_null(benchmark::State& state) {
    farm_frame f;
    engine::null_renderer out({720, 1280});
    kolva::app::field_view view(out);
    view.render(*f.farm.scene);
    kolva::app::look_painter looks(out);
    looks.draw(*f.farm.scene, view.projection());
    for (auto _ : state) looks.draw(*f.farm.scene, view.projection());
    state.counters["looks_drawn"] = looks.drawn_looks();
    state.counters["components"] = static_cast<double>(f.farm.scene->all_components().size());
}
BENCHMARK(field_looks_null)->Unit(benchmark::kMicrosecond);

// Finding the looks: one pass over the scene's components comparing class descriptions, what each frame
// pays before drawing (a list kept by the looks themselves would save only this).
void field_look_scan(benchmark::State& state) {
    farm_frame f;
    const engine::class_desc* d = &engine::look::static_desc();
    for (auto _ : state) {
        int n = 0;
        for (const engine::component* c : f.farm.scene->all_components())
            if (&c->desc() == d && c->is_active_and_enabled()) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["components"] = static_cast<double>(f.farm.scene->all_components().size());
}
BENCHMARK(field_look_scan)->Unit(benchmark::kMicrosecond);

} // namespace
