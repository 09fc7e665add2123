/*
 * Rebuilds a world's bodies and fixtures in a separate Box2D world and times that world's steps.
 * copy must come first, since until then follow does nothing and the step and the counts give
 * zero. After it, follow finds each original's twin through the body's user value and refreshes
 * velocities only, so positions may drift apart.
 */
#include "engine/physics/bare_twin.h"

#include <box2d/box2d.h>

#include <chrono>
#include <unordered_map>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Box2D reads a body's user value only through a mutable body.
std::uintptr_t user_of(const b2Body* b) { return const_cast<b2Body*>(b)->GetUserData().pointer; }

bare_twin::motion motion_of(const b2World& w) {
    bare_twin::motion m;
    constexpr float still = 0.01f; // units a second
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        ++m.awake;
        // Squares are compared, which spares a root per body: a speed of 0.02 gives 0.0004 against
        // 0.0001 and counts as moving.
        if (b->GetLinearVelocity().LengthSquared() > still * still) ++m.moving;
    }
    return m;
}
} // namespace

struct bare_twin::impl {
    std::unique_ptr<b2World> world;
    // The copy of each moving body, by its original's user value (the source world's body id).
    std::unordered_map<std::uintptr_t, b2Body*> copies;
};

bare_twin::bare_twin() : impl_(std::make_unique<impl>()) {}
bare_twin::~bare_twin() = default;

void bare_twin::copy(const physics_world& from, float dt) {
    const b2World& src = from.box2d();
    // These pointers belong to the old world, which frees its bodies when it is replaced on the
    // next line.
    impl_->copies.clear();
    impl_->world = std::make_unique<b2World>(src.GetGravity());
    b2World& w = *impl_->world;
    w.SetAllowSleeping(src.GetAllowSleeping());
    w.SetContinuousPhysics(src.GetContinuousPhysics());
    for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef bd;
        bd.type = b->GetType();
        bd.position = b->GetPosition();
        bd.angle = b->GetAngle();
        bd.linearVelocity = b->GetLinearVelocity();
        bd.angularVelocity = b->GetAngularVelocity();
        bd.linearDamping = b->GetLinearDamping();
        bd.angularDamping = b->GetAngularDamping();
        bd.fixedRotation = b->IsFixedRotation();
        bd.bullet = b->IsBullet();
        bd.enabled = b->IsEnabled();
        bd.awake = b->IsAwake();
        b2Body* copy = w.CreateBody(&bd);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // Borrowed from the source only for the call: CreateFixture clones the shape.
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (bd.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            // Must follow the fixtures, because CreateFixture recomputes the mass from density and
            // would overwrite a mass set on the original directly.
            copy->SetMassData(&md);
        }
        if (bd.type != b2_staticBody) impl_->copies[user_of(b)] = copy;
    }
    // Box2D finds the new fixtures' contacts at the start of a step. This one also moves the
    // copies on by dt.
    w.Step(dt, 8, 3);
}

void bare_twin::follow(const physics_world& from) {
    if (!impl_->world) return;
    for (const b2Body* b = from.box2d().GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        const auto it = impl_->copies.find(user_of(b));
        if (it == impl_->copies.end()) continue;
        it->second->SetLinearVelocity(b->GetLinearVelocity());
        it->second->SetAngularVelocity(b->GetAngularVelocity());
    }
}

double bare_twin::step(int n, float dt) {
    if (!impl_->world || n <= 0) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    // follow does not run between these steps, so with n above 1 the later ones go on from the
    // velocities the twin itself has reached.
    for (int i = 0; i < n; ++i) impl_->world->Step(dt, 8, 3);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bare_twin::motion bare_twin::twin_motion() const { return impl_->world ? motion_of(*impl_->world) : motion{}; }
bare_twin::motion bare_twin::world_motion(const physics_world& w) { return motion_of(w.box2d()); }

int bare_twin::bodies() const { return impl_->world ? impl_->world->GetBodyCount() : 0; }
// Box2D keeps a contact while two fixtures' broad-phase boxes overlap, so pairs that don't quite
// touch are counted too.
int bare_twin::contacts() const { return impl_->world ? impl_->world->GetContactCount() : 0; }

} // namespace engine
