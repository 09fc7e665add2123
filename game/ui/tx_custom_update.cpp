/*
 * Describes the bound text that refreshes every frame, naming tx_custom_base as its base class.
 */
#include "game/ui/tx_custom_update.h"

namespace kolva {

const engine::class_desc& tx_custom_update::static_desc() {
    static const engine::class_desc d =
        engine::describe<tx_custom_update>("tx_custom_update").base<tx_custom_base>().done();
    return d;
}

} // namespace kolva
