// Costs of the screens: one frame of a screen with about sixty widgets drawn offscreen (texts still, and texts
// that change every frame), the same screen faded as a group with its slots turned (a reveal in progress),
// the pointer pass over it, and laying out a long message.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/render/font_settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/screen_renderer.h"
#include "engine/widgets/text_element.h"
#include "engine/widgets/widget_classes.h"
#include "engine/widgets/widget_input.h"

namespace {

using namespace engine;

font_settings fonts() {
    return load_font_settings(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

// A shop-like screen: a title, a grid of 18 slots (frame, icon, count and a cool-down fill each) and three
// buttons with labels: 79 drawn elements, 22 of them texts.
std::string screen_json() {
    std::string slots;
    for (int i = 0; i < 18; ++i) {
        const int col = i % 3, row = i / 3;
        if (!slots.empty()) slots += ",";
        slots += R"({"name": "slot)" + std::to_string(i) + R"(", "components": [{"type": "rect_layout",
          "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "size_delta": [200, 150],
          "anchored_position": [)" +
                 std::to_string(40 + col * 220) + ", " + std::to_string(-200 - row * 170) +
                 R"(]}, {"type": "image", "color": "#303848FF"}, {"type": "button"}], "children": [
          {"name": "icon", "components": [{"type": "rect_layout", "size_delta": [90, 90]}, {"type": "image", "color": "#E0C060FF"}]},
          {"name": "cool", "components": [{"type": "rect_layout", "size_delta": [90, 90]},
            {"type": "image", "color": "#00000080", "fill_method": "radial", "fill_amount": 0.4}]},
          {"name": "count", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0],
            "size_delta": [0, 40]}, {"type": "text_element", "text": "<sprite name=gold> x)" +
                 std::to_string(100 * i + 5) + R"(", "font_size": 26}]}]})";
    }
    std::string buttons;
    const char* labels[] = {"구매", "ซื้อเลย", "<color=#FFD040FF>Combine</color> x20"};
    for (int i = 0; i < 3; ++i)
        buttons += R"(, {"name": "bt)" + std::to_string(i) +
                   R"(", "components": [{"type": "rect_layout", "anchor_min": [0, 0],
          "anchor_max": [0, 0], "pivot": [0, 0], "size_delta": [200, 90], "anchored_position": [)" +
                   std::to_string(40 + i * 220) +
                   R"(, 40]}, {"type": "image", "color": "#4060A0FF"}, {"type": "button"}],
          "children": [{"name": "label", "components": [{"type": "rect_layout", "anchor_min": [0, 0], "anchor_max": [1, 1],
            "size_delta": [0, 0]}, {"type": "text_element", "text": ")" +
                   std::string(labels[i]) + R"(", "font_size": 32}]}]})";
    return R"({"name": "ui", "components": [{"type": "screen_canvas"}], "children": [
      {"name": "title", "components": [{"type": "rect_layout", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
        "size_delta": [0, 140]}, {"type": "text_element", "text": "Shop 商店 ร้านค้า", "font_size": 56}]}, )" +
           slots + buttons + "]}";
}

struct screen_fixture {
    offscreen_renderer out{{540, 960}, fonts()};
    scene s;
    screen_renderer screens{out};
    game_object* root = nullptr;
    screen_fixture() {
        register_widget_classes();
        const json_doc doc = parse_json_doc(screen_json(), "bench_screen.json");
        root = &s.instantiate_node(doc, "", nullptr);
    }
    void frame() {
        out.begin_frame({0.1f, 0.1f, 0.12f, 1});
        screens.draw(s);
        out.end_frame();
    }
};

void screen_still(benchmark::State& state) {
    screen_fixture f;
    f.frame();
    for (auto _ : state) f.frame();
    state.counters["elements"] = f.screens.drawn_elements();
}
BENCHMARK(screen_still)->Unit(benchmark::kMicrosecond);

// The widget layer alone: the same frame onto a renderer that draws nothing (the software rasteriser's pixels are
// most of the frame above).
void screen_still_null(benchmark::State& state) {
    screen_fixture f;
    null_renderer none{{540, 960}};
    screen_renderer screens{none};
    screens.draw(f.s);
    for (auto _ : state) screens.draw(f.s);
}
BENCHMARK(screen_still_null)->Unit(benchmark::kMicrosecond);

// Every count changes every frame: new layouts and new labels each time (the worst case of a busy screen).
void screen_counting(benchmark::State& state) {
    screen_fixture f;
    std::vector<text_element*> counts;
    for (int i = 0; i < 18; ++i)
        counts.push_back(f.root->find("slot" + std::to_string(i) + "/count")->get_component<text_element>());
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (text_element* t : counts) t->text = "<sprite name=gold> x" + std::to_string(n);
        f.frame();
    }
}
BENCHMARK(screen_counting)->Unit(benchmark::kMicrosecond);

// A reveal in progress: the whole screen under a group at half opacity, every slot in a group of its own
// fading in and its icon turned, the values changing every frame as a tween would change them.
void screen_fading_and_turning(benchmark::State& state) {
    screen_fixture f;
    canvas_group& all = f.root->add_component<canvas_group>();
    std::vector<canvas_group*> slots;
    std::vector<game_object*> icons;
    for (int i = 0; i < 18; ++i) {
        game_object* slot = f.root->find("slot" + std::to_string(i));
        slots.push_back(&slot->add_component<canvas_group>());
        icons.push_back(slot->find("icon"));
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        all.alpha = 0.5f + 0.5f * static_cast<float>(n % 60) / 60.0f;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i]->alpha = static_cast<float>((n + i * 7) % 60) / 60.0f;
            icons[i]->local_euler.z = static_cast<float>(n * 3 % 360);
        }
        f.frame();
    }
    state.counters["elements"] = f.screens.drawn_elements();
}
BENCHMARK(screen_fading_and_turning)->Unit(benchmark::kMicrosecond);

void pointer_pass(benchmark::State& state) {
    screen_fixture f;
    for (auto _ : state) {
        process_screen_input(f.s);
        benchmark::DoNotOptimize(hit_test(f.s, {360, 640}));
    }
}
BENCHMARK(pointer_pass)->Unit(benchmark::kMicrosecond);

// A long message laid out anew each time (what a message pop-up pays once per new text).
void message_layout(benchmark::State& state) {
    offscreen_renderer out{{540, 960}, fonts()};
    const std::vector<rich_run> runs =
        parse_rich_text("<color=#FF4040FF>Not enough diamonds.</color> Watch an ad or visit the shop to buy more "
                        "<sprite name=dia>, "
                        "then come back and open the chest again. 다이아몬드가 부족합니다. เพชรไม่เพียงพอ",
                        {1, 1, 1, 1});
    for (auto _ : state) benchmark::DoNotOptimize(lay_out_text(out, runs, {32, 1, 560}));
}
BENCHMARK(message_layout)->Unit(benchmark::kMicrosecond);

} // namespace
