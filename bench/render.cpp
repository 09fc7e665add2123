// Costs of the offscreen renderer: text labels rasterised versus drawn from the cache, and a field-sized frame
// of shapes and sprites in software.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"

namespace {

using namespace engine;

// The content folder beside this file's folder.
font_settings fonts() {
    return load_font_settings(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

// Every iteration draws a label the cache has not seen.
void label_uncached(benchmark::State& state, const char* prefix) {
    offscreen_renderer r({540, 960}, fonts());
    r.begin_frame({0, 0, 0, 1});
    int n = 0;
    for (auto _ : state) r.draw_text(std::string(prefix) + std::to_string(n++), {10, 10}, 28, {1, 1, 1, 1});
}

void label_cached(benchmark::State& state, const char* text) {
    offscreen_renderer r({540, 960}, fonts());
    r.begin_frame({0, 0, 0, 1});
    for (auto _ : state) r.draw_text(text, {10, 10}, 28, {1, 1, 1, 1});
}

BENCHMARK_CAPTURE(label_uncached, latin, "Gold x");
BENCHMARK_CAPTURE(label_uncached, korean, "골드 획득 ");
BENCHMARK_CAPTURE(label_uncached, thai, "ได้รับทอง ");
BENCHMARK_CAPTURE(label_cached, korean, "골드 획득 1234");

// A crowded field in parts: 150 units as shadow, body and ring; 60 thick lines across the screen; 40 rotated
// sprites; 30 labels. Argument: which parts (1 units, 2 lines, 4 sprites, 8 labels).
void field_frame(benchmark::State& state) {
    const auto parts = state.range(0);
    offscreen_renderer r({540, 960}, fonts());
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 200);
    const texture_id sprite = r.create_texture({32, 32}, pixels);
    for (auto _ : state) {
        r.begin_frame({0.2f, 0.3f, 0.2f, 1});
        for (int i = 0; i < 150 && (parts & 1); ++i) {
            const vec2 at{static_cast<float>(20 + (i * 37) % 500), static_cast<float>(20 + (i * 53) % 920)};
            r.fill_circle(at + vec2{3, 5}, 14, {0, 0, 0, 0.3f});
            r.fill_circle(at, 12, {0.8f, 0.3f, 0.2f, 1});
            r.draw_ring(at, 16, 2, {1, 1, 1, 0.6f});
        }
        for (int i = 0; i < 60 && (parts & 2); ++i)
            r.draw_line({static_cast<float>(i * 9), 0}, {540 - static_cast<float>(i * 9), 960}, 4,
                        {1, 1, 0, 0.5f});
        for (int i = 0; i < 40 && (parts & 4); ++i)
            r.draw_texture(sprite,
                           {static_cast<float>((i * 61) % 500), static_cast<float>((i * 97) % 920), 40, 40},
                           {.rotation = static_cast<float>(i * 9)});
        for (int i = 0; i < 30 && (parts & 8); ++i)
            r.draw_text(std::to_string(i * 17), {static_cast<float>(i * 17), 480}, 24, {1, 1, 1, 1});
        r.end_frame();
        benchmark::DoNotOptimize(r.pixel(0, 0));
    }
}
BENCHMARK(field_frame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

// The gacha's rays: the 256 x 256 picture drawn 570 x 570 (its size in a 540 x 960 window; argument 2: twice
// that, in a 1080 x 1920 one) at three quarters opacity, turned a little further each frame, over a
// filled frame.
void turning_rays(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    offscreen_renderer r({540 * scale, 960 * scale}, fonts());
    const texture_id rays = r.load_texture(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                           "content/sprite/shop/rays.png");
    if (rays == 0) {
        state.SkipWithError("no rays picture");
        return;
    }
    const float side = 570.0f * static_cast<float>(scale);
    float angle = 0;
    for (auto _ : state) {
        r.begin_frame({0.05f, 0.05f, 0.08f, 1});
        angle += 0.25f;
        r.draw_texture(
            rays, {270.0f * static_cast<float>(scale) - side / 2, 300.0f * static_cast<float>(scale), side, side},
            {.tint = {1, 1, 1, 0.75f}, .rotation = angle});
        r.end_frame();
        benchmark::DoNotOptimize(r.pixel(0, 0));
    }
    state.counters["own_turned_blits"] = r.own_turned_blits();
}
BENCHMARK(turning_rays)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A pop-up's dimming: the whole 540 x 960 frame (argument 2: 1080 x 1920) covered in translucent black.
void dimmed_frame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    offscreen_renderer r({540 * scale, 960 * scale}, fonts());
    r.begin_frame({0.3f, 0.5f, 0.7f, 1});
    for (auto _ : state) {
        r.fill_rect({0, 0, 540.0f * static_cast<float>(scale), 960.0f * static_cast<float>(scale)},
                    {0, 0, 0, 0.9f});
        benchmark::DoNotOptimize(r.pixel(0, 0));
    }
}
BENCHMARK(dimmed_frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
