#pragma once
// The on-screen stick while a drag holds it: a translucent base ring where the drag began, as wide as the
// stick's radius, and the knob where the finger is, both in the pixels of the renderer, which shows the
// portrait reference frame (letterboxed) like the screens do.
#include "engine/input/touch_stick.h"
#include "engine/render/renderer.h"

namespace kolva::app {

struct stick_look {
    engine::color base{1, 1, 1, 0.12f}; // the disc inside the ring
    engine::color ring{1, 1, 1, 0.35f};
    engine::color knob{1, 1, 1, 0.55f};
    float ring_width = 6;        // reference units
    float knob_share = 0.45f;    // the knob's radius over the stick's
    float fallback_radius = 100; // the drawn radius of a stick whose radius is 0 or less
};

// Draws the stick when it is being dragged; nothing otherwise.
void draw_stick(engine::renderer& r, const engine::touch_stick& stick, const stick_look& look = {});
// The player's stick, while the input controller lives and is enabled.
void draw_player_stick(engine::renderer& r);

} // namespace kolva::app
