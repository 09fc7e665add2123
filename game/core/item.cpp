/*
 * Supplies the do-nothing default touch and turns a touching object into its unit, so that pickups
 * need only override use.
 */
#include "game/core/item.h"

#include "engine/scene/game_object.h"
#include "game/core/unit.h"

namespace kolva {

const engine::class_desc& item::static_desc() {
    static const engine::class_desc d = engine::describe<item>("item").base<obj>().done();
    return d;
}

void item::use(unit& /*u*/) {}

void item::useBy(engine::game_object& toucher) {
    if (unit* u = toucher.get_component<unit>()) use(*u);
}

} // namespace kolva
