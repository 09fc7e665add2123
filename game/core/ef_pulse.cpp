/*
 * Animates an existing look by scaling its shapes and fading its tint. on_create stores the shapes
 * and alpha as a base, and refresh computes each state from that base and age_, which on_update
 * advances. Because no state builds on the one before, rounding and scale never pile up.
 */
#include "game/core/ef_pulse.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game/data/accessibility.h"

namespace kolva {

const engine::class_desc& ef_pulse::static_desc() {
    static const engine::class_desc d = engine::describe<ef_pulse>("ef_pulse")
                                            .base<engine::component>()
                                            .field("delay", &ef_pulse::delay)
                                            .field("life", &ef_pulse::life)
                                            .field("scaleFrom", &ef_pulse::scaleFrom)
                                            .field("scaleTo", &ef_pulse::scaleTo)
                                            .field("widthTo", &ef_pulse::widthTo)
                                            .field("alphaFrom", &ef_pulse::alphaFrom)
                                            .field("alphaTo", &ef_pulse::alphaTo)
                                            .field("flash", &ef_pulse::flash)
                                            .done();
    return d;
}

void ef_pulse::on_create() {
    engine::look* l = get_component<engine::look>();
    if (!l) return; // nothing to animate
    look_ = l;
    base_ = l->shapes;
    baseAlpha_ = l->tint.a;
    // The player's flash setting is read once here, so a change during the effect does not alter
    // it.
    hidden_ = flash && !accessibility::flash();
    refresh();
}

void ef_pulse::on_update() {
    const float dt = static_cast<float>(clock().delta);
    if (dt <= 0) return; // frozen game time
    age_ += dt;
    refresh();
}

void ef_pulse::refresh() {
    engine::look* l = look_.get();
    // A look whose shape count has changed since creation no longer matches the base and is left
    // as it is.
    if (!l || l->shapes.size() != base_.size()) return;
    if (hidden_ || age_ < delay) {
        l->tint.a = 0;
        return;
    }
    // A life of zero or less goes straight to the end state instead of dividing by it; the cap at
    // 1 holds that state afterwards.
    const float t = life > 0 ? std::min((age_ - delay) / life, 1.0f) : 1.0f;
    // Halfway through, eased is already 0.75, so a scale from 0.3 to 1 has reached 0.825. Width
    // and alpha use the plain t.
    const float eased = 1 - (1 - t) * (1 - t);
    const float k = engine::lerp(scaleFrom, scaleTo, eased);
    const float w = engine::lerp(1.0f, widthTo, t);
    for (std::size_t i = 0; i < base_.size(); ++i) {
        const engine::look_shape& b = base_[i];
        engine::look_shape& s = l->shapes[i];
        s.at = b.at * k;
        s.radius = b.radius * k;
        s.size = b.size * k;
        for (std::size_t p = 0; p < b.points.size() && p < s.points.size(); ++p) s.points[p] = b.points[p] * k;
        // A ring's thickness, a line's and an outline's follow widthTo, not the swell.
        s.width = b.width * w;
    }
    l->tint.a = baseAlpha_ * engine::lerp(alphaFrom, alphaTo, t);
}

} // namespace kolva
