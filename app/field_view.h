#pragma once
// Draws the running scene onto a renderer: the field seen from above, its floating texts, the frame's overlay,
// then the screens over everything.
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/widgets/screen_renderer.h"

namespace kolva::app {

class field_view : public engine::frame_hooks {
public:
    explicit field_view(engine::renderer& r) : renderer_(r), screens_(r) {}

    void render(engine::scene& s) override;

    // While the game's camera rig lives, each frame takes its centre and zoom; otherwise these stay as set.
    engine::vec2 camera_center;      // the field point at the middle of the view
    float pixels_per_unit = 32;      // the zoom of this frame
    float base_pixels_per_unit = 32; // the zoom at camera zoom 1 (a size-1 hero outside a dialog)

    // Where a field point lands in window pixels (y of the field points up the screen).
    engine::vec2 to_screen(engine::vec2 field) const;

private:
    void draw_grid();
    void draw_objects(engine::scene& s);     // a debug look: colliders as shapes
    void draw_world_texts(engine::scene& s); // texts on the field, outside any screen
    void draw_overlay(engine::scene& s);

    engine::renderer& renderer_;
    engine::screen_renderer screens_;
};

} // namespace kolva::app
