#include "engine/scene/rigidbody.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// An object's height in the world exactly as position() gives it, without turning through the parents: a
// height follows only the parents' heights and height scales.
float world_height(const game_object& o) {
    const game_object* p = o.parent();
    return p ? world_height(*p) + o.local_position.z * p->lossy_scale().z : o.local_position.z;
}

} // namespace

const class_desc& rigidbody::static_desc() {
    static const class_desc d = describe<rigidbody>("rigidbody")
                                    .base<component>()
                                    .field("kind", &rigidbody::kind)
                                    .field("mass", &rigidbody::mass)
                                    .field("linear_damping", &rigidbody::linear_damping)
                                    .field("fixed_rotation", &rigidbody::fixed_rotation)
                                    .op("set_mass", &rigidbody::set_mass)
                                    .op("stop", &rigidbody::stop)
                                    .done();
    return d;
}

const std::vector<rigidbody*>& rigidbody::live_in(scene& s) { return s.live_rigidbodies(); }

vec2 rigidbody::velocity() const { return body_ ? world().physics().velocity(body_) : velocity_; }

void rigidbody::set_velocity(vec2 v) {
    velocity_ = v;
    if (body_) world().physics().set_velocity(body_, v);
}

void rigidbody::set_mass(float m) {
    mass = m;
    if (body_ && kind == body_kind::dynamic) world().physics().set_mass(body_, m);
}

void rigidbody::set_kind(body_kind k) {
    kind = k;
    if (!body_) return;
    physics_world& w = world().physics();
    w.set_kind(body_, k);
    if (k == body_kind::dynamic) w.set_mass(body_, mass);
}

void rigidbody::on_enable() {
    if (body_) return;
    physics_world& w = world().physics();
    game_object& o = object();
    body_def def;
    def.kind = kind;
    def.position = o.position().xy();
    def.angle_deg = o.world_angle();
    def.linear_damping = linear_damping;
    def.fixed_rotation = fixed_rotation;
    def.user = o.id().packed();
    body_ = w.create_body(def);
    synced_position_ = def.position;
    synced_angle_ = def.angle_deg;
    synced_from_.record(o);
    if (kind == body_kind::dynamic) w.set_mass(body_, mass);
    w.set_velocity(body_, velocity_);
    world().live_rigidbodies().push_back(this);
    // Colliders below that sat on a body further up, or on their own, move onto this one.
    for (collider* c : o.get_components_in_children<collider>()) c->refit();
}

void rigidbody::on_disable() {
    if (!body_) return;
    physics_world& w = world().physics();
    velocity_ = w.velocity(body_);
    const body_id gone = std::exchange(body_, 0);
    // Colliders still live move to the next body up, or to bodies of their own, before this one goes.
    for (collider* c : object().get_components_in_children<collider>())
        if (c->body() == gone) c->refit();
    w.destroy_body(gone);
    std::erase(world().live_rigidbodies(), this);
}

vec2 rigidbody::free_place_near(vec2 at) const {
    // The body's solid circles, as they sit around its origin.
    float reach = 0;
    for (const circle_collider* c : object().get_components_in_children<circle_collider>())
        if (!c->is_trigger && c->attached_rigidbody() == this) reach = std::max(reach, c->world_radius());
    if (reach <= 0) return at;
    const game_object& self = object();
    auto free = [&](vec2 p) {
        for (const collider_hit& h : overlap_circle(world(), p, reach, 0xffff, false))
            if (h.coll->attached_rigidbody() != this && h.object != &self) return false;
        return true;
    };
    if (free(at)) return at;
    // Rings of eight places, a quarter of the body's radius further out each, up to eight radii away.
    for (int ring = 1; ring <= 32; ++ring)
        for (int k = 0; k < 8; ++k) {
            const vec2 p =
                at + rotate_deg({reach * 0.25f * static_cast<float>(ring), 0}, 45.0f * static_cast<float>(k));
            if (free(p)) return p;
        }
    return at;
}

void rigidbody::push_transform() {
    if (!body_) return;
    const game_object& o = object();
    // Nothing on the ground plane changed since they agreed: the object's place is still synced_position_.
    if (synced_from_.compare(o) == transform_watch::change::none) return;
    const vec2 p = o.position().xy();
    const float a = o.world_angle();
    synced_from_.record(o);
    if (p == synced_position_ && a == synced_angle_) return;
    world().physics().set_transform(body_, p, a);
    synced_position_ = p;
    synced_angle_ = a;
}

void rigidbody::pull_transform() {
    if (!body_ || kind == body_kind::static_body) return;
    physics_world& w = world().physics();
    game_object& o = object();
    const vec2 p = w.position(body_);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        // The solver lost this body (a degenerate contact, as when it is wedged inside something solid): it
        // goes back, standing, to the nearest free place around where it was, rather than carrying a position
        // that is not a number into every query or going back into the same wedge. Each time is counted.
        const std::size_t n = ++recoveries_told_;
        w.count_recovery();
        const vec2 to = free_place_near(synced_position_);
        if (n == 1 || n % 100 == 0)
            log_warning("physics: the body of \"" + o.name() + "\" left the solver; put back (" +
                        std::to_string(w.recoveries()) + " times in this world)");
        w.set_transform(body_, to, synced_angle_);
        w.clear_motion(body_);
        if (to != synced_position_) o.set_position({to.x, to.y, o.position().z});
        synced_position_ = to;
        synced_from_.clear(); // the object may sit a rounding away from `to`: compared afresh next time
        return;
    }
    o.set_position({p.x, p.y, world_height(o)});
    if (!fixed_rotation) o.set_world_angle(w.angle_deg(body_));
    // Read back: a parent's scale may round the stored local position, and that must not count as a move.
    synced_position_ = o.position().xy();
    synced_angle_ = o.world_angle();
    synced_from_.record(o);
}

} // namespace engine
