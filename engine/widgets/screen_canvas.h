#pragma once
// The root of a screen tree: its elements are laid out in the 720 x 1280 portrait reference box, which is fitted
// to the window (scaled uniformly, centred, letterboxed). It owns the draw order: an element draws after its
// parent, children in child order, canvases by sort_order (equal orders in scene order). Its frame callback runs
// the pointer pass of all screens once per frame (engine/widgets/widget_input.h).
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

class renderer;

class screen_canvas : public component {
    KOLVA_COMPONENT(screen_canvas)

public:
    // Made or gone, a canvas changes where the elements under it are laid out (rect_layout's memo).
    screen_canvas();
    ~screen_canvas() override;

    int sort_order = 0; // higher draws later and takes touches first

    // The reference box, the canvas's rect: {0, 0, 720, 1280}.
    static rect reference_rect();

    // What texts under this canvas measure with; set by the screen renderer that draws them and read as none
    // once that renderer goes (whichever of the two goes first). Without one, texts use an estimate that needs
    // no font.
    renderer* measurer() const { return measurer_ ? *measurer_ : nullptr; }
    // A renderer the caller keeps alive for as long as the canvas measures with it (tests).
    void set_measurer(renderer* r) { measurer_ = std::make_shared<renderer*>(r); }
    // A shared slot its owner empties when the renderer goes.
    void set_measurer(std::shared_ptr<renderer*> slot) { measurer_ = std::move(slot); }
    const std::shared_ptr<renderer*>& measurer_slot() const { return measurer_; }
    // What texts measure with before any screen renderer drew their canvas: the latest screen renderer made,
    // while it lives, so a window's or a shot's first frame is laid out with the fonts it draws with. nullptr
    // headless.
    static renderer* fallback_measurer();
    static void set_fallback_measurer(std::weak_ptr<renderer*> slot);

    void on_update() override;

private:
    std::shared_ptr<renderer*> measurer_;
};

} // namespace engine
