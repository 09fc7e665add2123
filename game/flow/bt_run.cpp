/*
 * Describes bt_run to the engine on top of bt_skill, adding no fields.
 */
#include "game/flow/bt_run.h"

namespace kolva {

const engine::class_desc& bt_run::static_desc() {
    static const engine::class_desc d = engine::describe<bt_run>("bt_run").base<bt_skill>().done();
    return d;
}

} // namespace kolva
