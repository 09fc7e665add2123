/*
 * Puts playerControl, tg_auto and the other player-side classes into the class registry.
 * register_game_classes() calls this before it checks the operations that code calls by name,
 * because that check looks classes up in the registry.
 */
#include "engine/scene/describe.h"
#include "game/flow/bt_food.h"
#include "game/flow/bt_run.h"
#include "game/flow/bt_spin.h"
#include "game/flow/grid_bt_food.h"
#include "game/flow/heroCam.h"
#include "game/flow/playerControl.h"
#include "game/flow/tg_auto.h"
#include "game/game_classes.h"

namespace kolva {

void register_player_classes() {
    using engine::class_registry;
    class_registry::add(playerControl::static_desc());
    class_registry::add(heroCam::static_desc());
    // No header named after bt_skill is included here; its declaration arrives through one of the
    // others.
    class_registry::add(bt_skill::static_desc());
    class_registry::add(bt_spin::static_desc());
    class_registry::add(bt_run::static_desc());
    class_registry::add(bt_food::static_desc());
    class_registry::add(grid_bt_food::static_desc());
    class_registry::add(tg_auto::static_desc());
}

} // namespace kolva
