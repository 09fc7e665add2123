/*
 * Hands the static descriptions of obj, unit, hero and weaponHitBox to the engine's class
 * registry, one add call each, whenever register_unit_classes is called.
 */
#include "engine/scene/describe.h"
#include "game/core/hero.h"
#include "game/core/obj.h"
#include "game/core/unit.h"
#include "game/core/weaponHitBox.h"
#include "game/game_classes.h"

namespace kolva {

void register_unit_classes() {
    using engine::class_registry;
    class_registry::add(obj::static_desc());
    class_registry::add(unit::static_desc());
    class_registry::add(hero::static_desc());
    class_registry::add(weaponHitBox::static_desc());
}

} // namespace kolva
