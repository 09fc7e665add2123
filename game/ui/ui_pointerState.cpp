/*
 * Recomputes one static flag each frame from the touches that have not ended, and lowers it when
 * the component is disabled or destroyed, so a stale true cannot outlive the component.
 */
#include "game/ui/ui_pointerState.h"

#include "engine/scene/scene.h"
#include "engine/widgets/widget_input.h"

namespace kolva {

const engine::class_desc& ui_pointerState::static_desc() {
    static const engine::class_desc d =
        engine::describe<ui_pointerState>("ui_pointerState").base<engine::component>().done();
    return d;
}

ui_pointerState::~ui_pointerState() { isPointerOnUI = false; }

void ui_pointerState::on_update() {
    bool over = false;
    for (const engine::touch& t : world().input().touches())
        if (t.phase != engine::touch_phase::ended && engine::hit_test(world(), t.reference)) over = true;
    isPointerOnUI = over;
}

} // namespace kolva
