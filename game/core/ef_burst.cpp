/*
 * Simulates a small particle burst and draws it through shapes of the look on the same object.
 * on_create secures the look, then layout rolls the particles and appends one shape for each, and
 * refresh copies their state into those shapes. Each on_update with running game time moves the
 * particles, advances age_ and refreshes again. Particle i and shape first_ + i belong together
 * throughout, so neither list may be reordered or shortened on its own.
 */
#include "game/core/ef_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "game/core/ef_random.h"

namespace kolva {

const engine::class_desc& ef_burst::static_desc() {
    static const engine::class_desc d = engine::describe<ef_burst>("ef_burst")
                                            .base<engine::component>()
                                            .field("count", &ef_burst::count)
                                            .field("delay", &ef_burst::delay)
                                            .field("life", &ef_burst::life)
                                            .field("lifeJitter", &ef_burst::lifeJitter)
                                            .field("speed", &ef_burst::speed)
                                            .field("speedJitter", &ef_burst::speedJitter)
                                            .field("heading", &ef_burst::heading)
                                            .field("spread", &ef_burst::spread)
                                            .field("startRadius", &ef_burst::startRadius)
                                            .field("drag", &ef_burst::drag)
                                            .field("rise", &ef_burst::rise)
                                            .field("swirl", &ef_burst::swirl)
                                            .field("size", &ef_burst::size)
                                            .field("sizeEnd", &ef_burst::sizeEnd)
                                            .field("streak", &ef_burst::streak)
                                            .field("color", &ef_burst::color)
                                            .field("colorEnd", &ef_burst::colorEnd)
                                            .done();
    return d;
}

// Age counts from creation, so the delay is taken off before comparing with each life. A burst
// with no particles is done at once.
bool ef_burst::done() const {
    for (const particle& p : parts_)
        if (age_ - delay < p.life) return false;
    return true;
}

void ef_burst::on_create() {
    engine::look* l = get_component<engine::look>();
    if (!l) l = &object().add_component<engine::look>();
    look_ = l;
    // A negative red marks colorEnd as unset. This must come before refresh, which blends towards
    // colorEnd.
    if (colorEnd.r < 0) colorEnd = color;
    layout();
    refresh();
}

void ef_burst::layout() {
    // Presentation only: the burst draws from its own generator, so the game's seeded rolls stay as they are.
    ef_random rnd(object().id().packed());
    const int n = std::max(count, 0);
    parts_.clear();
    parts_.reserve(static_cast<std::size_t>(n));
    // Even steps over the spread, each nudged within its step, so a small burst never clumps on one side.
    const float step = n > 0 ? spread / static_cast<float>(n) : 0;
    for (int i = 0; i < n; ++i) {
        // With count 8, spread 360 and heading 0 the step is 45, so particle 0 starts somewhere
        // from -180 to -135 degrees and particle 1 from -135 to -90.
        const float a = heading - spread * 0.5f + step * (static_cast<float>(i) + rnd.share());
        const engine::vec2 dir = engine::rotate_deg({0, 1}, a);
        particle p;
        p.pos = dir * startRadius;
        p.vel = dir * (speed * (1 - speedJitter * rnd.share()));
        // The floor keeps life above zero, because refresh divides by it.
        p.life = std::max(life * (1 - lifeJitter * rnd.share()), 1e-3f);
        parts_.push_back(p);
    }
    engine::look_shape proto;
    if (streak > 0) {
        proto.shape = engine::look_kind::line;
        // A streak needs both points in place now, since refresh writes points 0 and 1 without
        // resizing.
        proto.points = {{}, {}};
    } else {
        proto.shape = engine::look_kind::circle;
    }
    std::vector<engine::look_shape>& shapes = look_->shapes;
    // Shapes the look already had stay in front and untouched; the particles start after them.
    first_ = shapes.size();
    shapes.insert(shapes.end(), parts_.size(), proto);
}

void ef_burst::on_update() {
    const float dt = static_cast<float>(clock().delta);
    if (dt <= 0) return; // frozen game time: the burst holds still
    const float turn = swirl * dt;
    for (particle& p : parts_) {
        // The share of this frame the particle is alive for: after the delay, before the end of its life.
        const float from = std::max(age_ - delay, 0.0f);
        const float to = std::min(age_ + dt - delay, p.life);
        const float h = to - from;
        if (h <= 0) continue;
        p.vel.y += rise * h;
        // The exponential makes the loss independent of frame length: two half steps slow a
        // particle exactly as much as one whole step. Drag 2 over half a second leaves about 37%
        // of the speed.
        if (drag > 0) p.vel = p.vel * std::exp(-drag * h);
        p.pos = p.pos + p.vel * h;
        // Only the position is turned, not the velocity, which is why refresh adds the turning
        // motion itself when it draws a streak.
        if (turn != 0) p.pos = engine::rotate_deg(p.pos, swirl * h);
    }
    // age_ moves on after the loop, because the loop reads it as the time at the start of the
    // frame.
    age_ += dt;
    refresh();
}

void ef_burst::refresh() {
    engine::look* l = look_.get();
    // If the look is gone or has lost shapes, the indices below would run past its end, so nothing
    // is drawn.
    if (!l || l->shapes.size() < first_ + parts_.size()) return;
    const float omega = swirl * engine::deg_to_rad;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const particle& p = parts_[i];
        engine::look_shape& s = l->shapes[first_ + i];
        const float t = (age_ - delay) / p.life;
        // A particle outside its life is hidden but keeps its slot, so the pairing with the shapes
        // holds.
        if (t < 0 || t >= 1) {
            s.fill.a = 0; // not born yet, or gone
            s.radius = 0;
            s.width = 0;
            continue;
        }
        // Bright for most of its life, then quickly gone.
        const float r = size * engine::lerp(1.0f, sizeEnd, t);
        // The fade goes with the square of t: halfway through life the alpha is still 75% of
        // color.a.
        s.fill = {engine::lerp(color.r, colorEnd.r, t), engine::lerp(color.g, colorEnd.g, t),
                  engine::lerp(color.b, colorEnd.b, t), color.a * (1 - t * t)};
        if (s.shape == engine::look_kind::line) {
            // Along the way it really moves, the turn about the centre included.
            const engine::vec2 moving = p.vel + engine::vec2{-p.pos.y, p.pos.x} * omega;
            s.points[0] = p.pos - moving * streak;
            s.points[1] = p.pos;
            s.width = r;
        } else {
            s.at = p.pos;
            s.radius = r;
        }
    }
}

} // namespace kolva
