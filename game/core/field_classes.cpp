/*
 * Registers the field's component classes with the engine's class registry in one call. It
 * finishes with register_ef_classes, so a caller gets the effect components as well and has no
 * need to register them separately.
 */
#include "engine/scene/describe.h"
#include "game/core/ef_classes.h"
#include "game/core/item.h"
#include "game/core/item_equip.h"
#include "game/core/item_gold.h"
#include "game/core/item_xp.h"
#include "game/core/obstacle.h"
#include "game/flow/dungeon.h"
#include "game/flow/entrance.h"
#include "game/game_classes.h"

namespace kolva {

void register_field_classes() {
    using engine::class_registry;
    class_registry::add(obstacle::static_desc());
    class_registry::add(item::static_desc());
    class_registry::add(item_xp::static_desc());
    class_registry::add(item_gold::static_desc());
    class_registry::add(item_equip::static_desc());
    class_registry::add(dungeon::static_desc());
    class_registry::add(entrance::static_desc());
    register_ef_classes();
}

} // namespace kolva
