#pragma once
// A vertical scroll view: its element is the viewport, `content` a taller element inside it (anchored to the
// top, pivot y 1). A touch that goes down on it and moves drag_threshold units drags: from then on the content
// follows the finger (counted from where it crossed the threshold) and the press of any widget under it is
// cancelled. The offset (how far the content has moved up, reference units) stays between 0 and content height
// - viewport height (0 when the content is shorter). The mouse wheel scrolls too. What lies outside the
// viewport is clipped and takes no touches.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

class scroll_view : public component {
    KOLVA_COMPONENT(scroll_view)

public:
    object_ref content;        // the moving element (an object of the same template)
    float drag_threshold = 10; // reference units a finger moves before the drag starts
    float wheel_step = 60;     // reference units per wheel step
    bool clip = true;          // clip drawing and touches to the viewport

    // How far the content is scrolled: its anchored y.
    float offset() const;
    // Sets it, clamped; returns the clamped value.
    float set_offset(float offset);
    float max_offset() const;
    // 0 at the top, 1 at the bottom (0 when it cannot scroll).
    float normalized_position() const;
    bool is_dragging() const { return dragging_; }

    // The pointer pass: a touch went down on it, the frame's touches and wheel.
    void begin_touch(std::uint64_t serial, vec2 reference);
    // Returns true when the touch now drags (pressed widgets under it are cancelled).
    bool track_touch(std::uint64_t serial, vec2 reference, bool ended);
    void scroll_wheel(float steps);
    std::uint64_t touch_serial() const { return serial_; }

    void on_disable() override;

private:
    std::uint64_t serial_ = 0;
    vec2 start_reference_;
    float start_offset_ = 0;
    bool dragging_ = false;
};

} // namespace engine
