/*
 * Keeps a canvas in step with layout, measuring and input. Making or destroying one makes the kept
 * layout frames stale, the weak fallback slot offers a renderer to measure with, and the frame
 * callback starts the shared pointer pass.
 */
#include "engine/widgets/screen_canvas.h"

#include "engine/input/reference_frame.h"
#include "engine/scene/scene.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/widget_input.h"

namespace engine {

const class_desc& screen_canvas::static_desc() {
    static const class_desc d = describe<screen_canvas>("screen_canvas")
                                    .base<component>()
                                    .field("sort_order", &screen_canvas::sort_order)
                                    .done();
    return d;
}

screen_canvas::screen_canvas() { rect_layout::note_structure_change(); }
screen_canvas::~screen_canvas() { rect_layout::note_structure_change(); }

rect screen_canvas::reference_rect() {
    return {0, 0, reference_frame::reference_size.x, reference_frame::reference_size.y};
}

namespace {
std::weak_ptr<renderer*>& fallback_slot() {
    static std::weak_ptr<renderer*> slot;
    return slot;
}
} // namespace

renderer* screen_canvas::fallback_measurer() {
    // There are two ways to get nullptr: the slot itself has gone, or it is still held by a canvas
    // but its owner has emptied it.
    const auto slot = fallback_slot().lock();
    return slot ? *slot : nullptr;
}

void screen_canvas::set_fallback_measurer(std::weak_ptr<renderer*> slot) { fallback_slot() = std::move(slot); }

void screen_canvas::on_update() {
    // One pointer pass a frame for all screens, run by the canvas drawn first.
    if (first_active_canvas(world()) == this) process_screen_input(world());
}

} // namespace engine
