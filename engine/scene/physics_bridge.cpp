// The physics side of a frame: bodies follow what game code moved, the world steps, objects follow their
// bodies, and the step's trigger contacts reach the components of both objects.
#include <vector>

#include "engine/scene/circle_collider.h"
#include "engine/scene/collider.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/rigidbody.h"
#include "engine/scene/scene.h"

namespace engine::physics_bridge {

void before_step(scene& s) {
    // Bodies first: colliders on them are placed relative to where they now are.
    for (rigidbody* rb : rigidbody::live_in(s)) rb->push_transform();
    for (collider* c : collider::live_in(s)) c->refit_if_changed();
}

void after_step(scene& s) {
    // In the order they went live, so a parent's body moves its object before a child's body places the child.
    for (rigidbody* rb : rigidbody::live_in(s)) rb->pull_transform();
}

namespace {

// Calls the trigger callback on every live component of the collider's object, with the other collider.
// `targets` is room for the components, kept from call to call.
void deliver(collider& receiver, collider& other, bool enter, std::vector<ref<component>>& targets) {
    targets.clear();
    for (const auto& c : receiver.object().components()) targets.emplace_back(c.get());
    const ref<component> other_ref(&other);
    for (const auto& r : targets) {
        component* c = r.get();
        // A callback may disable or remove the other collider's components, or this one's.
        if (!c || !c->is_active_and_enabled() || !other_ref) continue;
        if (enter)
            c->on_trigger_enter(other);
        else
            c->on_trigger_exit(other);
    }
}

} // namespace

void dispatch_contacts(scene& s) {
    std::vector<ref<component>> targets;
    for (const contact_event& e : s.physics().drain_events()) {
        if (!e.trigger) continue;
        // Looked up afresh for each event: an earlier callback may have removed a collider.
        collider* a = collider_of(s, e.body_user_a, e.user_a);
        collider* b = collider_of(s, e.body_user_b, e.user_b);
        if (!a || !b) continue;
        const ref<component> b_ref(b);
        deliver(*a, *b, e.begin, targets);
        if (!b_ref) continue;
        if (collider* a_now = collider_of(s, e.body_user_a, e.user_a)) deliver(*b, *a_now, e.begin, targets);
    }
}

} // namespace engine::physics_bridge
