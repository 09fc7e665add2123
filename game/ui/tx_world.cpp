/*
 * Holds the shared life of the floating texts: creation finds the widget and starts the derived
 * class's co_show, and hiding destroys the object.
 */
#include "game/ui/tx_world.h"

#include "engine/widgets/text_element.h"

namespace kolva {

const engine::class_desc& tx_world::static_desc() {
    static const engine::class_desc d =
        engine::describe<tx_world>("tx_world").base<engine::component>().reference("tx", &tx_world::tx).done();
    return d;
}

engine::text_element* tx_world::text() {
    // Searches while tx is empty, so a reference already set is kept.
    if (!tx) tx = object().get_component_in_children<engine::text_element>(true);
    return tx.get();
}

void tx_world::on_create() {
    text();
    start_routine(co_show());
}

void tx_world::on_disable() { object().destroy(); }

} // namespace kolva
