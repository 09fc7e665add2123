/*
 * Keeps each food button's visibility in step with its slot by polling, over a list gathered once
 * at creation.
 */
#include "game/flow/grid_bt_food.h"

#include "engine/scene/game_object.h"
#include "game/flow/bt_food.h"

namespace kolva {

const engine::class_desc& grid_bt_food::static_desc() {
    static const engine::class_desc d =
        engine::describe<grid_bt_food>("grid_bt_food").base<engine::component>().done();
    return d;
}

void grid_bt_food::on_create() {
    ar_bt.clear();
    // A bt_food on the row's own object is left out, or an empty slot would hide the whole row.
    for (bt_food* b : object().get_components_in_children<bt_food>(true))
        if (&b->object() != &object()) ar_bt.emplace_back(b);
}

void grid_bt_food::on_update() {
    for (const auto& r : ar_bt)
        if (bt_food* b = r.get()) {
            const bool show = b->isEquiped();
            if (b->object().active_self() != show) b->object().set_active(show);
        }
}

} // namespace kolva
