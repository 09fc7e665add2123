/*
 * Holds the choice of what the grid shows (item_type and currentPartTab) and answers from it how
 * many items there are and which one sits at an index. setEquipTab and setFoodTab change the
 * choice and then run check, which recolours the tabs and resizes the scrolled content. Items are
 * read from DataBase at the time of the call and not kept here, so a list that grows or shrinks
 * needs another check before the height fits it.
 */
#include "game/ui/ui_inven.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_layout.h"
#include "game/data/DataBase.h"
#include "game/ui/pop_equip_info.h"

namespace kolva {

engine::current<ui_inven> ui_inven::instance;

const engine::class_desc& ui_inven::static_desc() {
    static const engine::class_desc d = engine::describe<ui_inven>("ui_inven")
                                            .base<engine::component>()
                                            .reference("box_equipList", &ui_inven::box_equipList)
                                            .field("currentPartTab", &ui_inven::currentPartTab)
                                            .reference("scroll_contents", &ui_inven::scroll_contents)
                                            .field("item_type", &ui_inven::item_type)
                                            .field("inven_type", &ui_inven::inven_type)
                                            .reference("grid_tab", &ui_inven::grid_tab)
                                            .field("tabOn", &ui_inven::tabOn)
                                            .field("tabOff", &ui_inven::tabOff)
                                            .op("check", &ui_inven::check)
                                            .op("setEquipTab", &ui_inven::setEquipTab)
                                            .op("setFoodTab", &ui_inven::setFoodTab)
                                            .done();
    return d;
}

ui_inven::~ui_inven() {
    // With two grids alive the pointer belongs to the later one; the test keeps the earlier one's
    // end from clearing it.
    if (instance == this) instance = nullptr;
}

void ui_inven::on_create() { instance = this; }

void ui_inven::on_enable() { check(); }

void ui_inven::on_disable() {
    if (pop_equip_info::instance) pop_equip_info::instance->close();
}

void ui_inven::on_destroy() {
    if (instance == this) instance = nullptr;
}

int ui_inven::scrollY() const {
    const engine::game_object* content = scroll_contents.get();
    const engine::rect_layout* rt = content ? content->get_component<engine::rect_layout>() : nullptr;
    const float offset = rt ? rt->anchored_position.y : 0;
    // Offset 0 gives row 1, 122 gives row 2 and 300 gives row 3. Pulled above the top, say to -50,
    // the floor is -1 and the sum 0, which max lifts back to row 1.
    return std::max(1, static_cast<int>(std::floor(offset / cellSize)) + 1);
}

void ui_inven::check() {
    if (engine::game_object* tabs = grid_tab.get()) {
        // Food has no part number, so its tab is the child right after the part tabs, at index
        // partCount.
        const int shown = item_type == def::en_type::food ? DataBase::partCount : static_cast<int>(currentPartTab);
        const auto& list = tabs->children();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto* img = list[i]->get_component<engine::image>())
                img->color = static_cast<int>(i) == shown ? tabOn : tabOff;
    }
    engine::game_object* content = scroll_contents.get();
    engine::rect_layout* rt = content ? content->get_component<engine::rect_layout>() : nullptr;
    if (!rt) return;
    // The added row holds a partly filled last row: 7 items give 2 rows, 244 units. An exact
    // multiple ends in an empty row (8 items give 3), and an empty list still has one.
    rt->set_height(static_cast<float>(itemCount() / columns + 1) * cellSize);
}

void ui_inven::setEquipTab(int part) {
    if (part < 0 || part >= DataBase::partCount) {
        engine::log_warning("ui_inven: no equipment part " + std::to_string(part) + " (0 to " +
                            std::to_string(DataBase::partCount - 1) + "); the tab stays as it was");
        return;
    }
    // Both values must be set before check, which reads them for the tab colours and the item
    // count.
    currentPartTab = static_cast<equip::en_part>(part);
    item_type = def::en_type::equip;
    check();
}

void ui_inven::setFoodTab() {
    item_type = def::en_type::food;
    check();
}

int ui_inven::itemCount() const {
    if (item_type == def::en_type::food) return static_cast<int>(DataBase::ar_food.size());
    // The layout can set currentPartTab without passing through setEquipTab, so the range is
    // tested here too; a negative value turns into a huge index and counts as no items.
    const auto p = static_cast<std::size_t>(currentPartTab);
    return p < DataBase::ar_equip.size() ? static_cast<int>(DataBase::ar_equip[p].size()) : 0;
}

std::shared_ptr<saveableDef> ui_inven::itemAt(int i) const {
    if (i < 0) return nullptr;
    const auto at = static_cast<std::size_t>(i);
    if (item_type == def::en_type::food) return at < DataBase::ar_food.size() ? DataBase::ar_food[at] : nullptr;
    const auto p = static_cast<std::size_t>(currentPartTab);
    // The part is tested first because the second test already indexes ar_equip with it.
    if (p >= DataBase::ar_equip.size() || at >= DataBase::ar_equip[p].size()) return nullptr;
    return DataBase::ar_equip[p][at];
}

} // namespace kolva
