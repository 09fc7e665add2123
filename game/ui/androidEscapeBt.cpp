/*
 * Makes the back key press a button of the layout: onBack asks bt_target for its button at the
 * press itself and clicks it, and a reference that yields none gives a warning naming the object's
 * path.
 */
#include "game/ui/androidEscapeBt.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& androidEscapeBt::static_desc() {
    static const engine::class_desc d = engine::describe<androidEscapeBt>("androidEscapeBt")
                                            .base<androidEscapeBase>()
                                            .reference("bt_target", &androidEscapeBt::bt_target)
                                            .done();
    return d;
}

void androidEscapeBt::onBack() {
    if (engine::button* b = bt_target.get())
        b->click();
    else
        engine::log_warning(object().path() + ": androidEscapeBt has no button to press");
}

} // namespace kolva
