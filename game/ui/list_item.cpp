/*
 * Turns a fixed slot of the pool into a window on the grid's list. Each update reads the grid's
 * scroll row, places the slot, fetches the record for its index and hands it to the drawing
 * widget. The record stays in def, which the tap handler and the selection test read until the
 * next update. on_create has to run first, since the index, the element and the grid come from
 * there.
 */
#include "game/ui/list_item.h"

#include "engine/widgets/button.h"
#include "engine/widgets/rect_layout.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/ui/pop_equip_info.h"
#include "game/ui/ui_inven.h"
#include "game/ui/ui_item.h"

namespace kolva {

const engine::class_desc& list_item::static_desc() {
    static const engine::class_desc d = engine::describe<list_item>("list_item")
                                            .base<engine::component>()
                                            .reference("ui_item", &list_item::ui_item)
                                            .op("OnClick", &list_item::OnClick)
                                            .done();
    return d;
}

void list_item::on_create() {
    if (!ui_item) ui_item = object().get_component_in_children<kolva::ui_item>(true);
    // Stays 0 for a slot without a parent.
    n = 0;
    if (engine::game_object* parent = object().parent()) {
        const auto& siblings = parent->children();
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == &object()) n = static_cast<int>(i);
    }
    rt = get_component<engine::rect_layout>();
    ui_inven = object().get_component_in_parent<kolva::ui_inven>();
}

void list_item::on_update() { check(); }

// Scroll rows count from 1: at row 3, slot 5 shows record 5 + 4 × 2 = 13. Without a grid the row
// counts as 1 and the result is n.
int list_item::fN() const {
    const kolva::ui_inven* grid = ui_inven.get();
    return n + ui_inven::columns * ((grid ? grid->scrollY() : 1) - 1);
}

bool list_item::isShop() const {
    const kolva::ui_inven* grid = ui_inven.get();
    return grid && grid->isShop();
}

bool list_item::isSelected() const {
    const pop_equip_info* pop = pop_equip_info::instance;
    return pop && def && pop->isShowing(*def);
}

void list_item::check() {
    const kolva::ui_inven* grid = ui_inven.get();
    if (!grid) return;
    const int row = grid->scrollY();
    if (engine::rect_layout* r = rt.get()) {
        // Slot 5 at row 3 lands at x = 61 + 1 × 122 = 183 and y = 61 − (3 + 1) × 122 = −427.
        // Record 13 has that same place at every scroll row, whichever slot draws it.
        const engine::vec2 at{
            ui_inven::cellCentre + static_cast<float>(n % ui_inven::columns) * ui_inven::cellSize,
            ui_inven::cellCentre - static_cast<float>(row + n / ui_inven::columns) * ui_inven::cellSize};
        if (r->anchored_position.x != at.x || r->anchored_position.y != at.y) r->anchored_position = at;
    }
    def = grid->itemAt(fN());
    // An empty slot past the list's end takes no focus of the keys or the pad.
    if (auto* b = get_component<engine::button>()) b->focusable = def != nullptr;
    kolva::ui_item* widget = ui_item.get();
    if (!widget) return;
    if (!def) {
        widget->setup(nullptr, false, false, false, -1, -1);
        return;
    }
    const bool shop = grid->isShop();
    const bool isEquip = def->type() == def::en_type::equip;
    widget->setup(def, def->canEquip() || shop, !shop && def->isEquiped(), !shop, -1,
                  isEquip && shop ? DataBase::combineNeedCount : -1);
}

void list_item::OnClick() {
    if (!def || (def->type() != def::en_type::equip && def->type() != def::en_type::food)) return;
    pop_equip_info* pop = pop_equip_info::instance;
    if (isShop()) {
        if (pop) pop->open(def, inven::en_type::shop);
        return;
    }
    // Tested before the pop-up opens on this item, so it sees what was shown before the tap: a
    // first tap only opens, the next one equips.
    if (isSelected() && !def->isEquiped()) inven::useEquip(*def);
    if (pop) pop->open(def, inven::en_type::inven);
}

} // namespace kolva
