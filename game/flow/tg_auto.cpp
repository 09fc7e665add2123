/*
 * Flips and displays the automatic-play choice. The state itself lives in playerControl: a click
 * changes it there and the display is then drawn from it, so the toggle keeps no copy that could
 * go stale.
 */
#include "game/flow/tg_auto.h"

#include "engine/scene/game_object.h"
#include "game/flow/playerControl.h"

namespace kolva {

const engine::class_desc& tg_auto::static_desc() {
    static const engine::class_desc d = engine::describe<tg_auto>("tg_auto")
                                            .base<engine::component>()
                                            .reference("tx_auto", &tg_auto::tx_auto)
                                            .reference("gbj_check", &tg_auto::gbj_check)
                                            .op("OnClick", &tg_auto::OnClick)
                                            .done();
    return d;
}

void tg_auto::OnClick() {
    if (playerControl* p = playerControl::instance) {
        p->autoChecked = !p->autoChecked;
        p->auto_check();
    }
    refresh();
}

void tg_auto::refresh() {
    // useAuto is read rather than isAuto(), so the mark stays on while the stick steers for a
    // moment. Without a controller the toggle shows off.
    const bool on = playerControl::instance && playerControl::instance->useAuto;
    if (engine::text_element* t = tx_auto.get()) t->color.a = on ? 1.0f : offTextAlpha;
    if (engine::game_object* mark = gbj_check.get()) mark->set_active(on);
}

} // namespace kolva
