#pragma once
// The on-screen joystick's gesture: a drag that begins inside the mask becomes a stick amount.
//
// The stick floats: its centre is where the finger went down. The amount is the drag from there divided by
// the radius (reference units), with x to the right and y up the screen, and its length capped at 1, so each
// axis lies in -1..1. There is no dead zone; the game decides what a small amount means. While one drag is
// held, other touches are ignored; a touch that went down outside the mask never becomes a drag, even when it
// moves inside. The callback hears every change of the amount, and zero when the finger lifts (or the stick
// is released or detached mid-drag); a press that lifts without moving reports nothing. A stick destroyed
// mid-drag says nothing: its owner is going too.
//
// Attached to an input state, the stick reads it at the end of each begin_frame, that is, in the frame's
// input step before any physics step or frame callback. Drawing it is the screen toolkit's business: origin()
// and knob() say where.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/input/input_state.h"

namespace engine {

class touch_stick : public input_listener {
public:
    explicit touch_stick(float radius = 100) : radius_(radius) {}

    void attach(input_state& in) { in.add_listener(*this); }
    // Stops listening; a drag under way ends with zero.
    void detach();

    // Reference units of drag for a full amount; 0 or less makes any drag a full amount.
    void set_radius(float r) { radius_ = r; }
    float radius() const { return radius_; }
    // Where a drag may begin, in reference coordinates; without a mask, anywhere. A drag under way goes on.
    void set_mask(rect area) { mask_ = area; }
    void clear_mask() { mask_.reset(); }
    const std::optional<rect>& mask() const { return mask_; }
    void set_callback(std::function<void(vec2)> on_change) { on_change_ = std::move(on_change); }

    // Reads this frame's touches (what listening does each frame).
    void update(const input_state& in);
    void on_input(const input_state& in) override { update(in); }
    // Ends a drag under way as if the finger had lifted.
    void release();

    vec2 amount() const { return amount_; }
    bool dragging() const { return drag_ != 0; }
    vec2 origin() const { return origin_; } // the drag's centre, reference coordinates
    vec2 knob() const;                      // where the knob sits, reference coordinates

private:
    void set_amount(vec2 a); // calls back last: the callback may release or detach the stick
    vec2 amount_for(vec2 reference) const;

    float radius_;
    std::optional<rect> mask_;
    std::function<void(vec2)> on_change_;
    std::uint64_t drag_ = 0; // the serial of the touch being dragged, 0 for none
    vec2 origin_;
    vec2 amount_;
};

} // namespace engine
