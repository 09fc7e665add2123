/*
 * Describes bt_spin to the engine on top of bt_skill, adding no fields.
 */
#include "game/flow/bt_spin.h"

namespace kolva {

const engine::class_desc& bt_spin::static_desc() {
    static const engine::class_desc d = engine::describe<bt_spin>("bt_spin").base<bt_skill>().done();
    return d;
}

} // namespace kolva
