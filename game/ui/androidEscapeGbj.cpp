/*
 * Closes the component's own object on the back key: its Panel does the hiding when there is one,
 * otherwise the object is set inactive directly.
 */
#include "game/ui/androidEscapeGbj.h"

#include "engine/scene/game_object.h"
#include "game/ui/Panel.h"

namespace kolva {

const engine::class_desc& androidEscapeGbj::static_desc() {
    static const engine::class_desc d =
        engine::describe<androidEscapeGbj>("androidEscapeGbj").base<androidEscapeBase>().done();
    return d;
}

void androidEscapeGbj::onBack() {
    if (auto* panel = get_component<Panel>())
        panel->hide();
    else
        object().set_active(false);
}

} // namespace kolva
