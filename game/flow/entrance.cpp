/*
 * Describes entrance so that its number, num, can be set by field name.
 */
#include "game/flow/entrance.h"

namespace kolva {

const engine::class_desc& entrance::static_desc() {
    static const engine::class_desc d =
        engine::describe<entrance>("entrance").base<engine::component>().field("num", &entrance::num).done();
    return d;
}

} // namespace kolva
