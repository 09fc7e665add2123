// One frame of the field as the player sees it: the first farm floor after twelve seconds of play (the
// population complete, the first fights begun), drawn by the field view at 720 x 1280 with every look, shadow,
// world text and screen. Onto the software offscreen surface (what shots cost) and onto the null renderer
// (what walking the scene's looks, sorting and projecting them costs without any pixels). Every frame after
// the first finds the steady looks already drawn into their textures, as in play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/render/font_settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/view/look_painter.h"
#include "game/ui/field_view.h"

#include "farm_scene.h"

namespace {

constexpr double frame = 1.0 / 60;

struct farm_frame {
    kolva_bench::scratch_store store{"field_view"};
    kolva_bench::farm_scene farm{1, {"unit/slime", "unit/rat", "unit/goblin"}, 2025};
    farm_frame() {
        for (int f = 0; f < 12 * 60; ++f) farm.scene->advance(frame);
    }
};

void report(benchmark::State& state, const kolva::field_view& view) {
    state.counters["looks_drawn"] = view.looks().drawn_looks();
    state.counters["looks_in_scene"] = view.looks().seen_looks();
    state.counters["shapes_drawn"] = view.looks().drawn_shapes();
}

// The frame's size from the benchmark's arguments: 720 x 1280, or the 1080 x 1920 of a large phone's screen.
engine::vec2i frame_size(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void field_view_frame_offscreen(benchmark::State& state) {
    farm_frame f;
    engine::offscreen_renderer out(frame_size(state),
                                   engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::field_view view(out);
    view.render(*f.farm.scene); // labels and sprites loaded once, as in play
    for (auto _ : state) view.render(*f.farm.scene);
    report(state, view);
}
BENCHMARK(field_view_frame_offscreen)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void field_view_frame_null(benchmark::State& state) {
    farm_frame f;
    engine::null_renderer out({720, 1280});
    kolva::field_view view(out);
    view.render(*f.farm.scene);
    for (auto _ : state) view.render(*f.farm.scene);
    report(state, view);
    out.reset_counts();
    view.render(*f.farm.scene);
    state.counters["draw_calls"] = out.counts().rects + out.counts().circles + out.counts().lines +
                                   out.counts().polygons + out.counts().sprites + out.counts().texts;
}
BENCHMARK(field_view_frame_null)->Unit(benchmark::kMicrosecond);

// Where a software frame's time goes: every call forwarded to the offscreen surface and waited for (reading a
// pixel runs what SDL has queued), its time added to its kind's counter (ms per frame).
class timed_renderer : public engine::renderer {
public:
    explicit timed_renderer(engine::offscreen_renderer& r) : r_(r) {}
    enum kind { rect_k, circle_k, line_k, polygon_k, sprite_k, text_k, kinds };
    double ms[kinds]{};
    int calls[kinds]{};
    void reset() {
        for (int k = 0; k < kinds; ++k) ms[k] = calls[k] = 0;
    }

    engine::vec2i size() const override { return r_.size(); }
    void begin_frame(engine::color c) override { r_.begin_frame(c); }
    void end_frame() override { r_.end_frame(); }
    void fill_rect(engine::rect a, engine::color c) override {
        timed(rect_k, [&] { r_.fill_rect(a, c); });
    }
    void draw_rect(engine::rect a, engine::color c, float w) override {
        timed(rect_k, [&] { r_.draw_rect(a, c, w); });
    }
    void fill_circle(engine::vec2 a, float rr, engine::color c) override {
        timed(circle_k, [&] { r_.fill_circle(a, rr, c); });
    }
    void draw_ring(engine::vec2 a, float rr, float w, engine::color c) override {
        timed(circle_k, [&] { r_.draw_ring(a, rr, w, c); });
    }
    void draw_line(engine::vec2 a, engine::vec2 b, float w, engine::color c) override {
        timed(line_k, [&] { r_.draw_line(a, b, w, c); });
    }
    void fill_polygon(std::span<const engine::vec2> p, engine::color c) override {
        timed(polygon_k, [&] { r_.fill_polygon(p, c); });
    }
    engine::texture_id create_texture(engine::vec2i s, std::span<const std::uint8_t> p) override {
        return r_.create_texture(s, p);
    }
    engine::texture_id load_texture(const std::filesystem::path& p) override { return r_.load_texture(p); }
    engine::vec2i texture_size(engine::texture_id id) const override { return r_.texture_size(id); }
    void destroy_texture(engine::texture_id id) override { r_.destroy_texture(id); }
    void draw_texture(engine::texture_id id, engine::rect d, const engine::sprite_options& o) override {
        timed(sprite_k, [&] { r_.draw_texture(id, d, o); });
    }
    void draw_text(std::string_view t, engine::vec2 p, float px, engine::color c, engine::text_align a) override {
        timed(text_k, [&] { r_.draw_text(t, p, px, c, a); });
    }
    engine::vec2 measure_text(std::string_view t, float px) override { return r_.measure_text(t, px); }
    void set_han_face(engine::font_face f) override { r_.set_han_face(f); }
    void set_clip(std::optional<engine::rect> c) override { r_.set_clip(c); }
    engine::texture_id create_target(engine::vec2i s) override { return r_.create_target(s); }
    bool set_target(engine::texture_id t) override { return r_.set_target(t); }

private:
    template <class F> void timed(kind k, F&& f) {
        r_.pixel(0, 0);
        const auto t0 = std::chrono::steady_clock::now();
        f();
        r_.pixel(0, 0);
        ms[k] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++calls[k];
    }
    engine::offscreen_renderer& r_;
};

void field_view_frame_by_kind(benchmark::State& state) {
    farm_frame f;
    engine::offscreen_renderer out(frame_size(state),
                                   engine::load_font_settings(kolva_bench::shipped_content().root()));
    timed_renderer timed(out);
    kolva::field_view view(timed);
    view.render(*f.farm.scene);
    timed.reset();
    int frames = 0;
    for (auto _ : state) {
        view.render(*f.farm.scene);
        ++frames;
    }
    state.counters["scaled_copies"] = static_cast<double>(out.scaled_copies());
    const char* names[] = {"rects", "circles", "lines", "polygons", "sprites", "texts"};
    for (int k = 0; k < timed_renderer::kinds; ++k) {
        state.counters[std::string(names[k]) + "_ms"] = timed.ms[k] / frames;
        state.counters[std::string(names[k]) + "_calls"] = timed.calls[k] / frames;
    }
}
BENCHMARK(field_view_frame_by_kind)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The looks alone, without the screens and the world texts, through the same camera.
void field_looks_null(benchmark::State& state) {
    farm_frame f;
    engine::null_renderer out({720, 1280});
    kolva::field_view view(out);
    view.render(*f.farm.scene);
    engine::look_painter looks(out);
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
