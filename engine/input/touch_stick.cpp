/*
 * Follows one touch by its serial: update picks it up, turns its distance from the start point
 * into an amount, and releases it once it ends or can no longer be found. Changes pass through
 * set_amount, which stays silent when the value is the same.
 */
#include "engine/input/touch_stick.h"

namespace engine {

void touch_stick::detach() {
    release();
    // Looked up after release, whose callback may already have detached the stick.
    if (input_state* in = listening_to()) in->remove_listener(*this);
}

void touch_stick::release() {
    if (!drag_) return;
    drag_ = 0;
    set_amount({});
}

vec2 touch_stick::amount_for(vec2 reference) const {
    const vec2 d = reference - origin_;
    const vec2 a{d.x, -d.y}; // up the screen is up the stick
    if (radius_ <= 0) return a.normalized();
    const vec2 scaled = a / radius_;
    // With radius 100, a drag of (30, -40) gives (0.3, 0.4), and (300, -400) is capped to (0.6,
    // 0.8).
    return scaled.length_squared() > 1 ? scaled.normalized() : scaled;
}

void touch_stick::update(const input_state& in) {
    if (drag_) {
        const touch* t = in.find_touch(drag_);
        if (!t || t->phase == touch_phase::ended) {
            release();
            return;
        }
        set_amount(amount_for(t->reference));
        return;
    }
    for (const touch& t : in.touches()) {
        if (!t.began || t.phase == touch_phase::ended) continue;
        if (mask_ && !mask_->contains(t.start_reference)) continue;
        drag_ = t.serial;
        origin_ = t.start_reference;
        set_amount(amount_for(t.reference));
        return;
    }
}

vec2 touch_stick::knob() const {
    const float r = radius_ > 0 ? radius_ : 0;
    return origin_ + vec2{amount_.x, -amount_.y} * r;
}

void touch_stick::set_amount(vec2 a) {
    if (a == amount_) return;
    amount_ = a;
    if (on_change_) on_change_(amount_);
}

} // namespace engine
