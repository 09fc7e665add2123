// The inventory open over the town on a part of 30 items, scrolling: one frame of update (every slot of the
// pool placing and drawing its item) and of drawing (field, screens) onto the software offscreen surface,
// against the farm floor's frame of field_view. Then opening the item pop-up and computing its texts.
#include <benchmark/benchmark.h>

#include "engine/render/font_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/widgets/scroll_view.h"
#include "game/data/DataBase.h"
#include "game/ui/pop_equip_info.h"
#include "game/ui/ui_inven.h"
#include "game/ui/ui_manager.h"

#include "farm_scene.h"
#include "game/ui/field_view.h"

namespace {

constexpr double frame = 1.0 / 60;

// The game scene on the first farm floor with the shipped screens, the inventory open on 30 hammers.
struct open_inventory {
    kolva_bench::scratch_store store{"inventory"};
    kolva_bench::farm_scene farm{1, {"unit/slime"}, 2025};
    kolva::ui_inven* grid = nullptr;
    engine::scroll_view* scroll = nullptr;
    open_inventory() {
        farm.scene->instantiate("ui/ui");
        auto& hammers = kolva::DataBase::ar_equip[0];
        while (hammers.size() < 30) hammers.push_back(hammers[hammers.size() - 16]);
        for (auto& e : hammers) e->count = 7;
        farm.scene->advance(frame);
        kolva::ui_manager::open("inven");
        grid = kolva::ui_manager::getGbj("inven/box/grid")->get_component<kolva::ui_inven>();
        grid->setEquipTab(0);
        scroll = kolva::ui_manager::getGbj("inven/box/grid/view")->get_component<engine::scroll_view>();
        farm.scene->advance(frame);
    }
    // Scrolls a little further each frame, back to the top past the end.
    void scrollOn(long i) {
        scroll->set_offset(static_cast<float>((i * 17) % static_cast<long>(scroll->max_offset() + 1)));
    }
};

void inventory_frame_offscreen(benchmark::State& state) {
    open_inventory inv;
    engine::offscreen_renderer out({720, 1280}, engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::field_view view(out);
    view.render(*inv.farm.scene); // labels and sprites loaded once, as in play
    long i = 0;
    for (auto _ : state) {
        inv.scrollOn(++i);
        inv.farm.scene->run_frame({frame, 1}, &view);
    }
    state.counters["rows_scrolled_to"] = inv.grid->scrollY();
}
BENCHMARK(inventory_frame_offscreen)->Unit(benchmark::kMillisecond);

void inventory_frame_update(benchmark::State& state) {
    open_inventory inv;
    long i = 0;
    for (auto _ : state) {
        inv.scrollOn(++i);
        inv.farm.scene->run_frame({frame, 1});
    }
}
BENCHMARK(inventory_frame_update)->Unit(benchmark::kMicrosecond);

// A frame with the item pop-up open over the inventory: its texts refreshed, everything drawn.
void equip_info_frame_offscreen(benchmark::State& state) {
    open_inventory inv;
    auto ember = kolva::DataBase::findEquip(std::string_view("equip_hammer_02_01"));
    ember->reinforceLv = 5;
    kolva::pop_equip_info::instance->open(ember, kolva::inven::en_type::inven);
    engine::offscreen_renderer out({720, 1280}, engine::load_font_settings(kolva_bench::shipped_content().root()));
    kolva::field_view view(out);
    view.render(*inv.farm.scene);
    for (auto _ : state) inv.farm.scene->run_frame({frame, 1}, &view);
}
BENCHMARK(equip_info_frame_offscreen)->Unit(benchmark::kMillisecond);

// The pop-up opened on a reinforced hammer that is not worn: every text, the comparison with the worn one.
void equip_info_open(benchmark::State& state) {
    open_inventory inv;
    auto ember = kolva::DataBase::findEquip(std::string_view("equip_hammer_02_01"));
    ember->reinforceLv = 5;
    ember->check();
    kolva::pop_equip_info& pop = *kolva::pop_equip_info::instance;
    const auto view = state.range(0) == 0 ? kolva::inven::en_type::inven : kolva::inven::en_type::shop;
    for (auto _ : state) {
        pop.open(ember, view);
        pop.close();
    }
}
BENCHMARK(equip_info_open)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void equip_info_compare(benchmark::State& state) {
    open_inventory inv;
    auto ember = kolva::DataBase::findEquip(std::string_view("equip_hammer_02_01"));
    kolva::pop_equip_info& pop = *kolva::pop_equip_info::instance;
    pop.open(ember, kolva::inven::en_type::inven);
    for (auto _ : state) benchmark::DoNotOptimize(pop.compareText());
}
BENCHMARK(equip_info_compare)->Unit(benchmark::kMicrosecond);

} // namespace
