/*
 * Keeps an enabled collider's physics fixture in step with its object's transform and its own
 * fields. Enabling puts the collider in the scene's live list and calls refit, which picks a body,
 * works out the shape in that body's frame and creates or updates the fixture. refit then
 * remembers what it used, so refit_if_changed can compare and do nothing, move the body alone or
 * refit in full. Disabling or destroying undoes it all through detach.
 */
#include "engine/scene/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layer_mask_field.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/rigidbody.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// The nearest rigidbody with a body, on the object or up its parents.
rigidbody* nearest_body(const game_object& o) {
    // A rigidbody whose body is still 0 is passed over and the search goes on to the parents.
    for (const game_object* at = &o; at; at = at->parent())
        if (rigidbody* rb = at->get_component<rigidbody>(); rb && rb->body() != 0) return rb;
    return nullptr;
}

// The bits of the x and y of a vector, or of a number: what a collider remembers of its fields.
std::uint64_t bits_of(vec2 v) {
    // Comparing bits rather than floats means a NaN equals itself and does not cause a refit on
    // every check.
    std::uint64_t b;
    static_assert(sizeof(v) == sizeof(b));
    std::memcpy(&b, &v, sizeof(b));
    return b;
}
std::uint32_t bits_of(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

} // namespace

const class_desc& collider::static_desc() {
    static const class_desc d = describe<collider>("collider")
                                    .base<component>()
                                    .field("offset", &collider::offset)
                                    .field("is_trigger", &collider::is_trigger)
                                    .field(layer_mask_field("mask", &collider::mask, 0xffff))
                                    .done();
    return d;
}

const std::vector<collider*>& collider::live_in(scene& s) { return s.live_colliders(); }

rigidbody* collider::attached_rigidbody() const {
    if (!attached_ || own_body_ || body_ == 0) return nullptr;
    rigidbody* rb = nearest_body(object());
    // The fixture stays on its old body until the next refit, so a nearest rigidbody with another
    // body does not count as attached.
    return rb && rb->body() == body_ ? rb : nullptr;
}

std::uint16_t collider::category() const { return layer_bit(object().layer()); }

void collider::on_enable() {
    if (attached_) return;
    // Must be set before refit, which returns at once for a collider that is not attached.
    attached_ = true;
    world().live_colliders().push_back(this);
    refit();
}

void collider::on_disable() { detach(); }
void collider::on_destroy() { detach(); }

void collider::detach() {
    // Disabling and then destroying calls this twice; the second call has nothing left to undo.
    if (!attached_) return;
    attached_ = false;
    physics_world& w = world().physics();
    drop_fixture(w);
    std::erase(world().live_colliders(), this);
}

void collider::drop_fixture(physics_world& w) {
    if (own_body_) {
        w.destroy_body(body_); // its fixture goes with it
    } else if (fixture_) {
        w.remove_fixture(fixture_);
    }
    own_body_ = false;
    body_ = 0;
    fixture_ = 0;
}

void collider::refit() {
    if (!attached_) return;
    physics_world& w = world().physics();
    game_object& self = object();
    const vec3 position = self.position();
    const float angle = self.world_angle();

    // Which body: the nearest rigidbody's, else a static one of its own.
    rigidbody* rb = nearest_body(self);
    // Drops the fixture when its body is no longer the right one: with a rigidbody, if it sits on
    // an own body or another rigidbody's; without one, if it has no own body. On a first fit there
    // is nothing to drop yet.
    if (rb ? (own_body_ || body_ != rb->body()) : !own_body_) drop_fixture(w);
    if (rb) {
        body_ = rb->body();
    } else if (!own_body_) {
        body_def def;
        def.kind = body_kind::static_body;
        def.position = position.xy();
        def.angle_deg = angle;
        def.user = self.id().packed();
        body_ = w.create_body(def);
        own_body_ = true;
        own_position_ = def.position;
        own_angle_ = angle;
    } else if (own_position_ != position.xy() || own_angle_ != angle) {
        w.set_transform(body_, position.xy(), angle);
        own_position_ = position.xy();
        own_angle_ = angle;
    }

    // Where the shape sits in the body's frame.
    const vec3 lossy = self.lossy_scale();
    // A mirrored object has a negative scale; the absolute values keep the sizes that fit derives
    // from it positive.
    const vec2 scale{std::abs(lossy.x), std::abs(lossy.y)};
    vec2 origin;
    float turn = 0;
    // On its own static body, or a rigidbody on the same object, the body's frame is the object's,
    // so origin and turn stay 0. Otherwise the object is expressed in the holder's frame: holder
    // at (10, 0) and object at (10, 2), both turned 180 degrees, give origin (0, -2) and turn 0.
    if (rb && &rb->object() != &self) {
        const game_object& holder = rb->object();
        const float holder_angle = holder.world_angle();
        origin = rotate_deg(position.xy() - holder.position().xy(), -holder_angle);
        turn = angle - holder_angle;
    }
    const shape_fit shape = fit(origin + rotate_deg({offset.x * scale.x, offset.y * scale.y}, turn), turn, scale);

    const std::uint16_t cat = category();
    if (cat == 0 && !warned_layer_) {
        warned_layer_ = true;
        log_warning("collider on \"" + self.path() + "\": layer " + std::to_string(self.layer()) +
                    " is beyond the physics layers 0 to 15; it touches nothing");
    }
    // The sensor flag and the density that depends on it are set at creation, so a changed
    // is_trigger needs a new fixture; a changed shape or filter is updated in place.
    if (fixture_ == 0 || fitted_sensor_ != is_trigger) {
        if (fixture_) w.remove_fixture(fixture_);
        fixture_ = create_fixture(w, body_, shape, is_trigger, cat, mask);
    } else {
        if (!(shape == fitted_)) reshape(w, fixture_, shape);
        if (cat != fitted_category_ || mask != fitted_mask_) w.set_filter(fixture_, cat, mask);
    }
    fitted_ = shape;
    fitted_sensor_ = is_trigger;
    fitted_category_ = cat;
    fitted_mask_ = mask;
    remember_inputs(rb);
}

void collider::remember_inputs(const rigidbody* rb) {
    on_own_object_body_ = rb && &rb->object() == &object();
    fitted_offset_ = bits_of(offset);
    // The pointers lead to this collider's own fields, so they are fetched once and read again at
    // each check.
    if (fields_.count == 0) fields_ = shape_fields();
    for (int i = 0; i < fields_.count; ++i) fitted_fields_[i] = bits_of(*fields_.at[i]);
    fitted_layer_ = object().layer();
    watch_.record(object());
}

transform_watch::change collider::what_changed() const {
    using change = transform_watch::change;
    if (!watch_.remembered()) return change::shape; // never fitted, or too deep to remember
    const game_object& o = object();
    // A new layer or mask also reports shape, because only a full refit updates the filter; refit
    // then leaves an equal shape alone.
    if (fitted_layer_ != o.layer() || fitted_sensor_ != is_trigger || fitted_mask_ != mask ||
        fitted_offset_ != bits_of(offset))
        return change::shape;
    for (int i = 0; i < fields_.count; ++i)
        if (bits_of(*fields_.at[i]) != fitted_fields_[i]) return change::shape;
    // A body's own object moves with it and carries the shape along: its place and turn do not count.
    return watch_.compare(o, on_own_object_body_);
}

void collider::follow_own_body() {
    game_object& self = object();
    const vec2 position = self.position().xy();
    const float angle = self.world_angle();
    if (own_position_ != position || own_angle_ != angle) {
        world().physics().set_transform(body_, position, angle);
        own_position_ = position;
        own_angle_ = angle;
    }
    // Only the place is recorded again, since the fields and scale were just found unchanged.
    watch_.record_place(self);
}

void collider::refit_if_changed() {
    if (!attached_) return;
    switch (what_changed()) {
    case transform_watch::change::none:
        return;
    case transform_watch::change::place:
        // Its shape sits at the body's origin with the same scale: only the body moves.
        if (own_body_ && fixture_ != 0) {
            follow_own_body();
            return;
        }
        break;
    case transform_watch::change::shape:
        break;
    }
    refit();
}

} // namespace engine
