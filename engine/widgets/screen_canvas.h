#pragma once
// The root of a screen tree: its elements are laid out in the 720 x 1280 portrait reference box, which is fitted
// to the window (scaled uniformly, centred, letterboxed). It owns the draw order: an element draws after its
// parent, children in child order, canvases by sort_order (equal orders in scene order). Its frame callback runs
// the pointer pass of all screens once per frame (engine/widgets/widget_input.h).
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

class renderer;

class screen_canvas : public component {
    KOLVA_COMPONENT(screen_canvas)

public:
    int sort_order = 0; // higher draws later and takes touches first

    // The reference box, the canvas's rect: {0, 0, 720, 1280}.
    static rect reference_rect();

    // What texts under this canvas measure with; set by the screen renderer each frame it draws them, cleared
    // when it goes. Without one, texts use an estimate that needs no font.
    renderer* measurer() const { return measurer_; }
    void set_measurer(renderer* r) { measurer_ = r; }

    void on_update() override;

private:
    renderer* measurer_ = nullptr;
};

} // namespace engine
