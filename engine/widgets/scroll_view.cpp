/*
 * Moves a content element up and down inside its viewport by touch drag or wheel. The position
 * lives only in the content's rect_layout, as anchored_position.y, and set_offset is the one place
 * here that writes it, clamped. A drag needs begin_touch first, then track_touch with the same
 * serial until a call says it ended.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/widgets/rect_layout.h"

namespace engine {

const class_desc& scroll_view::static_desc() {
    static const class_desc d = describe<scroll_view>("scroll_view")
                                    .base<component>()
                                    .reference("content", &scroll_view::content)
                                    .field("drag_threshold", &scroll_view::drag_threshold)
                                    .field("wheel_step", &scroll_view::wheel_step)
                                    .field("clip", &scroll_view::clip)
                                    .done();
    return d;
}

float scroll_view::offset() const {
    const game_object* c = content.get();
    const auto* layout = c ? c->get_component<rect_layout>() : nullptr;
    return layout ? layout->anchored_position.y : 0;
}

// A 900-unit content in a 400-unit viewport can move 500. The floor of 0 also keeps the bounds
// given to std::clamp in set_offset in order.
float scroll_view::max_offset() const {
    const game_object* c = content.get();
    if (!c) return 0;
    const float viewport = layout_frame_of(object()).local.h;
    const float height = layout_frame_of(*c).local.h;
    return std::max(0.0f, height - viewport);
}

float scroll_view::set_offset(float value) {
    game_object* c = content.get();
    auto* layout = c ? c->get_component<rect_layout>() : nullptr;
    if (!layout) return 0;
    const float clamped = std::clamp(value, 0.0f, max_offset());
    layout->anchored_position.y = clamped;
    return clamped;
}

float scroll_view::normalized_position() const {
    const float m = max_offset();
    return m > 0 ? offset() / m : 0;
}

void scroll_view::begin_touch(std::uint64_t serial, vec2 reference) {
    serial_ = serial;
    start_reference_ = reference;
    start_offset_ = offset();
    dragging_ = false;
}

bool scroll_view::track_touch(std::uint64_t serial, vec2 reference, bool ended) {
    // Serial 0 means no touch is followed, so it must not match an idle view.
    if (serial == 0 || serial != serial_) return false;
    if (!dragging_ && std::abs(reference.y - start_reference_.y) >= drag_threshold) {
        // The drag counts from where the finger crossed the threshold, so the content does not jump.
        dragging_ = true;
        // Started at 300 with a threshold of 10 and now at 285, the start becomes 290 and the
        // offset grows by 5, not 15.
        start_reference_.y += reference.y > start_reference_.y ? drag_threshold : -drag_threshold;
        // Read again because the wheel may have moved the content since the touch went down.
        start_offset_ = offset();
    }
    const bool was_dragging = dragging_;
    // A finger moving up (smaller y) pulls the content up: the offset grows.
    if (dragging_) set_offset(start_offset_ + (start_reference_.y - reference.y));
    if (ended) {
        serial_ = 0;
        dragging_ = false;
    }
    // The value from before the reset, so the call that ends a drag still returns true.
    return was_dragging;
}

void scroll_view::scroll_wheel(float steps) { set_offset(offset() - steps * wheel_step); }

void scroll_view::on_disable() {
    serial_ = 0;
    dragging_ = false;
}

} // namespace engine
