/*
 * Writes the version label once at start; an object without a text element is left as it is.
 */
#include "game/ui/tx_version.h"

#include "engine/scene/game_object.h"
#include "engine/widgets/text_element.h"

#ifndef KOLVA_VERSION
// Applies when the build defines no version, and the label then reads "ver 0".
#define KOLVA_VERSION "0"
#endif

namespace kolva {

const engine::class_desc& tx_version::static_desc() {
    static const engine::class_desc d =
        engine::describe<tx_version>("tx_version").base<engine::component>().done();
    return d;
}

std::string tx_version::version() { return KOLVA_VERSION; }

void tx_version::on_start() {
    if (engine::text_element* t = get_component<engine::text_element>()) t->text = "ver " + version();
}

} // namespace kolva
