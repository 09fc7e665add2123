#pragma once
// Draws the running scene onto a renderer: the field seen from above (every object's look), its floating
// texts, then the screens over everything.
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/view/look_painter.h"
#include "engine/widgets/screen_renderer.h"
#include "game/ui/char_preview.h"
#include "game/ui/unit_bars.h"

namespace kolva {

class field_view : public engine::frame_hooks {
public:
    explicit field_view(engine::renderer& r) : renderer_(r), screens_(r), looks_(r), previews_(r) {}

    void render(engine::scene& s) override;

    // While the game's camera rig lives, each frame takes its centre and zoom; otherwise these stay as set.
    engine::vec2 camera_center;      // the field point at the middle of the view
    float pixels_per_unit = 32;      // the zoom of this frame
    float base_pixels_per_unit = 32; // the zoom at camera zoom 1 (a size-1 hero outside a dialog)

    bool show_frame_counter = false; // "frame N" in the top left corner

    // Where a field point lands in window pixels (y of the field points up the screen).
    engine::vec2 to_screen(engine::vec2 field) const;
    // The projection of this frame's camera.
    engine::field_projection projection() const;
    // What the last frame drew of the field.
    const engine::look_painter& looks() const { return looks_; }
    engine::look_painter& looks() { return looks_; }
    // The health bars and the character previews of the last frame.
    const unit_bars& bars() const { return bars_; }
    const char_preview& previews() const { return previews_; }

private:
    void draw_grid();                        // an empty field still shows where it is
    void draw_world_texts(engine::scene& s); // texts on the field, outside any screen
    void draw_overlay(engine::scene& s);

    engine::renderer& renderer_;
    engine::screen_renderer screens_;
    engine::look_painter looks_;
    unit_bars bars_;
    char_preview previews_;
};

} // namespace kolva
