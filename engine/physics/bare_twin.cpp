#include "engine/physics/bare_twin.h"

#include <box2d/box2d.h>

#include <chrono>

#include "engine/physics/physics_world.h"

namespace engine {

struct bare_twin::impl {
    std::unique_ptr<b2World> world;
};

bare_twin::bare_twin() : impl_(std::make_unique<impl>()) {}
bare_twin::~bare_twin() = default;

void bare_twin::copy(const physics_world& from, float dt) {
    const b2World& src = from.box2d();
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
        b2Body* copy = w.CreateBody(&bd);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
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
            copy->SetMassData(&md);
        }
    }
    w.Step(dt, 8, 3);
}

double bare_twin::step(int n, float dt) {
    if (!impl_->world) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) impl_->world->Step(dt, 8, 3);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int bare_twin::bodies() const { return impl_->world ? impl_->world->GetBodyCount() : 0; }
int bare_twin::contacts() const { return impl_->world ? impl_->world->GetContactCount() : 0; }

} // namespace engine
