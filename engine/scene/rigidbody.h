#pragma once
// A body in the scene's physics world that moves its object. Dynamic bodies move by velocity and are pushed
// by solid colliders; kinematic ones move by velocity only; static ones stay where their object is put. The
// body is made at the object's world position when the component goes live (enabled on an active object)
// and leaves the world when it is disabled or destroyed. The colliders of its object, and of children
// without a rigidbody of their own, sit on it. Moving the object in game code teleports the body before the
// next physics step; after the step the object takes the body's position (z kept).
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_watch.h"

namespace engine {

KOLVA_NAMESPACE_ENUM_NAMES(body_kind, {"static", body_kind::static_body}, {"kinematic", body_kind::kinematic},
                           {"dynamic", body_kind::dynamic})

class rigidbody : public component {
    KOLVA_COMPONENT(rigidbody)
public:
    body_kind kind = body_kind::dynamic;
    float mass = 1; // dynamic bodies; kept as colliders come and go
    float linear_damping = 0;
    bool fixed_rotation = true; // false: the body turns and its object's angle follows

    // The body while live, else 0.
    body_id body() const { return body_; }
    // Velocity in units per second; kept for the body to come while not live.
    vec2 velocity() const;
    void set_velocity(vec2 v);
    void stop() { set_velocity({}); }
    // Sets `mass` and the body's mass (a unit's mass follows its size).
    void set_mass(float m);
    void set_kind(body_kind k);

    // Around each physics step: the body follows an object that game code moved; the object follows a
    // moving body.
    void push_transform();
    void pull_transform();

    // The live rigidbodies of a scene, in the order they went live.
    static const std::vector<rigidbody*>& live_in(scene& s);

    void on_enable() override;
    void on_disable() override;

private:
    body_id body_ = 0;
    vec2 velocity_;
    vec2 synced_position_; // the object's position and angle when body and object last agreed
    float synced_angle_ = 0;
    transform_watch synced_from_;     // the objects as they were then: unchanged, the body needs no push
    std::size_t recoveries_told_ = 0; // times this body left the solver
    // The nearest place around `at` where the body's solid circles overlap nothing solid of anything else.
    vec2 free_place_near(vec2 at) const;
};

} // namespace engine
