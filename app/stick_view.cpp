/*
 * Draws a dragged touch stick: draw_player_stick passes the player's stick to draw_stick, which
 * maps reference units to the renderer's current size.
 */
#include "app/stick_view.h"

#include "engine/input/reference_frame.h"
#include "game/flow/playerControl.h"

namespace kolva::app {

void draw_stick(engine::renderer& r, const engine::touch_stick& stick, const stick_look& look) {
    if (!stick.dragging()) return;
    const engine::reference_frame frame(r.size());
    const float scale = frame.scale();
    // The fallback is scaled too: at scale 2, a radius of 0 gives 100 * 2 = 200.
    const float radius = (stick.radius() > 0 ? stick.radius() : look.fallback_radius) * scale;
    const engine::vec2 origin = frame.to_window(stick.origin());
    r.fill_circle(origin, radius, look.base);
    r.draw_ring(origin, radius, look.ring_width * scale, look.ring);
    // Drawn last, so the knob covers the ring where they overlap.
    r.fill_circle(frame.to_window(stick.knob()), radius * look.knob_share, look.knob);
}

void draw_player_stick(engine::renderer& r) {
    const playerControl* input = playerControl::instance;
    if (input && input->is_active_and_enabled()) draw_stick(r, input->JoystickScript);
}

} // namespace kolva::app
