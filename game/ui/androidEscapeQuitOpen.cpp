/*
 * Opens the screen gbj_quit on the back key, as long as it is set and not already active in the
 * hierarchy. The same reference serves as the focus element; when it is unset, focusElement warns
 * and names none.
 */
#include "game/ui/androidEscapeQuitOpen.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/ui/Panel.h"

namespace kolva {

const engine::class_desc& androidEscapeQuitOpen::static_desc() {
    static const engine::class_desc d = engine::describe<androidEscapeQuitOpen>("androidEscapeQuitOpen")
                                            .base<androidEscapeBase>()
                                            .reference("gbj_quit", &androidEscapeQuitOpen::gbj_quit)
                                            .done();
    return d;
}

engine::game_object* androidEscapeQuitOpen::focusElement() {
    if (!gbj_quit) engine::log_warning(object().path() + ": androidEscapeQuitOpen has no quit screen (gbj_quit)");
    return gbj_quit.get();
}

bool androidEscapeQuitOpen::readyForBack() const { return gbj_quit && !gbj_quit->active_in_hierarchy(); }

// Uses gbj_quit unchecked, so it must run only after readyForBack() has returned true.
void androidEscapeQuitOpen::onBack() {
    gbj_quit->set_active(true);
    if (auto* panel = gbj_quit->get_component<Panel>()) panel->show();
}

} // namespace kolva
