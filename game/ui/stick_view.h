#pragma once
// The on-screen stick while a drag holds it: a translucent base ring where the drag began, as wide as the
// stick's radius, and the knob where the finger is, both in the pixels of the renderer, which shows the
// portrait reference frame (letterboxed) like the screens do.
#include "engine/input/reference_frame.h"
#include "engine/input/touch_stick.h"
#include "engine/render/renderer.h"
#include "game/flow/playerControl.h"

namespace kolva {

struct stick_look {
    engine::color base{1, 1, 1, 0.12f}; // the disc inside the ring
    engine::color ring{1, 1, 1, 0.35f};
    engine::color knob{1, 1, 1, 0.55f};
    float ring_width = 6;        // reference units
    float knob_share = 0.45f;    // the knob's radius over the stick's
    float fallback_radius = 100; // the drawn radius of a stick whose radius is 0 or less
};

// Draws the stick when it is being dragged; nothing otherwise.
inline void draw_stick(engine::renderer& r, const engine::touch_stick& stick, const stick_look& look = {}) {
    if (!stick.dragging()) return;
    const engine::reference_frame frame(r.size());
    const float scale = frame.scale();
    const float radius = (stick.radius() > 0 ? stick.radius() : look.fallback_radius) * scale;
    const engine::vec2 origin = frame.to_window(stick.origin());
    r.fill_circle(origin, radius, look.base);
    r.draw_ring(origin, radius, look.ring_width * scale, look.ring);
    r.fill_circle(frame.to_window(stick.knob()), radius * look.knob_share, look.knob);
}

// The player's stick, while the input controller lives and is enabled.
inline void draw_player_stick(engine::renderer& r) {
    const playerControl* input = playerControl::instance;
    if (input && input->is_active_and_enabled()) draw_stick(r, input->JoystickScript);
}

} // namespace kolva
