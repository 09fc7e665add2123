// One frame of a farm floor with the whole HUD (the screen tree with its texts: the run information box, the
// status panel, the top bar, the buttons) in a language, drawn at 720 x 1280 on the software surface. Text
// layouts and rendered labels are kept from frame to frame, so a CJK or Thai frame should cost what an English
// one does; the first frame pays for laying out and rasterising every label once.
#include <benchmark/benchmark.h>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/widgets/text_element.h"
#include "game/local/localStr.h"

#include "farm_scene.h"

#include "game/ui/field_view.h"

namespace {

constexpr double frame = 1.0 / 60;

void field_frame_in_language(benchmark::State& state) {
    const int lang = static_cast<int>(state.range(0));
    kolva_bench::scratch_store store{"field_text"};
    kolva::storage::prefs().set_int(kolva::localStr::pref_lang, lang);
    kolva_bench::farm_scene farm{1, {"unit/slime", "unit/rat", "unit/goblin"}, 2025};
    farm.scene->create("local").add_component<kolva::localStr>();
    farm.scene->instantiate("ui/ui");
    for (int f = 0; f < 6 * 60; ++f) farm.scene->advance(frame);
    engine::offscreen_renderer out({720, 1280}, engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::field_view view(out);
    view.render(*farm.scene); // every label laid out and rasterised once, as in play
    const auto layouts = [&] {
        long n = 0;
        for (engine::component* c : farm.scene->all_components())
            if (&c->desc() == &engine::text_element::static_desc())
                n += static_cast<const engine::text_element*>(c)->layout_count();
        return n;
    };
    const long before = layouts();
    long frames = 0;
    for (auto _ : state) {
        view.render(*farm.scene);
        ++frames;
    }
    // Texts laid out again per drawn frame: 0 while nothing on screen changes.
    state.counters["layouts_per_frame"] = frames ? static_cast<double>(layouts() - before) / frames : 0;
    state.SetLabel(
        std::string(kolva::localStr::ar_langName[static_cast<std::size_t>(kolva::localStr::languageNum)]));
}
// English, Japanese, simplified Chinese, Thai, Russian.
BENCHMARK(field_frame_in_language)->Arg(1)->Arg(5)->Arg(6)->Arg(11)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
