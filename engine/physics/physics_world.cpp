#include "engine/physics/physics_world.h"

#include "engine/core/assert.h"
#include "engine/physics/spatial_grid.h"

#include <box2d/box2d.h>
#include <cmath>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

b2Vec2 to_b2(vec2 v) { return {v.x, v.y}; }
vec2 from_b2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType to_b2(body_kind k) {
    switch (k) {
    case body_kind::static_body:
        return b2_staticBody;
    case body_kind::kinematic:
        return b2_kinematicBody;
    case body_kind::dynamic:
        break;
    }
    return b2_dynamicBody;
}

body_kind from_b2(b2BodyType t) {
    switch (t) {
    case b2_staticBody:
        return body_kind::static_body;
    case b2_kinematicBody:
        return body_kind::kinematic;
    case b2_dynamicBody:
        break;
    }
    return body_kind::dynamic;
}

// Box2D rejects degenerate polygons; a box is never thinner than its collision slop.
constexpr float min_half_extent = b2_linearSlop;

} // namespace

struct physics_world::impl final : b2ContactListener {
    struct body_rec {
        b2Body* body = nullptr; // null while its creation waits for the world to unlock
        std::optional<body_def> pending;
        std::uint64_t user = 0;
        float target_mass = -1; // set_mass's value, kept across fixture changes; <0: from density
        std::vector<fixture_id> fixtures;
        vec2 placed; // where it was made or last put (a static body stays there)
        float placed_angle_deg = 0;
        bool moved = false; // a static body put somewhere else since it was made
    };
    struct fixture_rec {
        b2Fixture* fixture = nullptr; // null while its creation is queued
        body_id body = 0;
        std::uint64_t user = 0;
        std::uint64_t body_user = 0; // its body's, which never changes
        bool moved = false;          // its body's moved
        std::uint32_t grid_slot = 0; // its entry in its grid's last build
        const void* tag = nullptr;   // set_tag's
    };
    // A fixture as the last grid build found it: what a circle query tests without asking Box2D.
    struct grid_entry {
        b2Fixture* fixture = nullptr;
        fixture_id id = 0;
        const body_rec* body = nullptr; // stays put in its map until the body goes, which builds the grid again
        fixture_rec* rec = nullptr;     // the same for the fixture (its tag is read at each hit)
        std::uint16_t category = 0;
        bool sensor = false;
        bool circle = false; // a circle: tested here, without Box2D's general distance
        std::uint64_t user = 0, body_user = 0;
        b2Transform xf; // where its box was computed: the same place and shape give the same box
    };
    // The fixtures of static bodies that stay where they were made (walls, floors, houses, lying items), of
    // static bodies game code moves (items flying to the hero) and of the bodies that move (units and their
    // weapons), each in its own grid: a step moves only the last, game code only the fixtures it puts.
    enum class grid_kind { fixed, placed, moving };
    struct fixture_grid {
        spatial_grid grid;
        std::vector<grid_entry> entries;
        bool stale = true; // fixtures came, went or changed: build again
        // The entries hold every fixture of the kind (those gone as null): the grid is built again from them,
        // without a walk over every fixture of the world. When false, stale is true.
        bool complete = false;
        // Only bodies moved (a step): move every box, building again only when too many leave their cells.
        bool shifted = false;
        std::vector<std::uint32_t> dirty; // entries put somewhere else since (the placed grid's)
        std::size_t dead = 0;             // entries dropped since the build (their fixture is null)
        bool reshaped = false;            // a shape changed since: every box is computed again
        std::size_t builds = 0;
    };

    b2World world{b2Vec2(0, 0)};
    std::unordered_map<body_id, body_rec> bodies;
    std::unordered_map<fixture_id, fixture_rec> fixtures;
    body_id next_body = 1;
    fixture_id next_fixture = 1;
    std::vector<contact_event> events;
    std::function<void(const contact_event&)> listener;
    std::vector<std::function<void()>> queued;
    int busy = 0; // inside a Box2D call that may report contacts (step, destroy, disable, retype)
    bool flushing = false;
    fixture_grid fixed_grid, placed_grid, moving_grid;
    // A reshaped fixture's box moved in the broad phase: its new pairs are searched for before the next step.
    bool pair_search_due = false;

    static grid_kind kind_of(b2BodyType type, bool moved) {
        return type != b2_staticBody ? grid_kind::moving : moved ? grid_kind::placed : grid_kind::fixed;
    }
    fixture_grid& grid_of(grid_kind k) {
        return k == grid_kind::fixed ? fixed_grid : k == grid_kind::placed ? placed_grid : moving_grid;
    }
    fixture_grid& grid_of(b2Body* b, const body_rec* r) { return grid_of(kind_of(b->GetType(), r && r->moved)); }

    // A built grid follows fixtures coming, going and changing layer without being built again: a new one joins
    // as a box every query asks, a gone one's entry is dropped (null, out of every query), a new filter changes
    // its bits. Too many of either builds it again, which also forgets the dropped. A grid to be built again
    // (stale) from its entries keeps them up to date the same way; one to be built from the world's fixtures
    // (not complete) needs none of this.
    static std::size_t max_dead(const fixture_grid& g) { return 8 + g.entries.size() / 4; }
    // After the fixture was made, or its body enabled.
    void joined(fixture_id id, fixture_rec& rec) {
        b2Fixture* f = rec.fixture;
        if (!f) return;
        b2Body* b = f->GetBody();
        const body_rec* owner = find_body(rec.body);
        fixture_grid& g = grid_of(kind_of(b->GetType(), rec.moved));
        if (!g.complete || !b->IsEnabled()) return; // a disabled body's fixtures are in no grid
        const b2Transform xf = grid_xf(f, owner);
        const b2AABB box = box_at(f, xf);
        const std::uint16_t category = f->GetFilterData().categoryBits;
        rec.grid_slot = static_cast<std::uint32_t>(g.entries.size());
        g.entries.push_back({f, id, owner, &rec, category, f->IsSensor(), f->GetType() == b2Shape::e_circle,
                             rec.user, rec.body_user, xf});
        if (!g.stale && !g.grid.append(rec.grid_slot, from_b2(box.lowerBound), from_b2(box.upperBound), category))
            g.stale = true;
    }
    // The grid that holds the fixture's entry, when it is complete and the entry is where the fixture's record
    // says; otherwise null, and a grid whose entry is not there is built again from the world to be sure.
    fixture_grid* grid_holding(fixture_id id, const fixture_rec& rec) {
        b2Fixture* f = rec.fixture;
        if (!f) return nullptr;
        b2Body* b = f->GetBody();
        fixture_grid& g = grid_of(kind_of(b->GetType(), rec.moved));
        if (!g.complete || !b->IsEnabled()) return nullptr;
        const std::uint32_t slot = rec.grid_slot;
        if (slot >= g.entries.size() || g.entries[slot].id != id || !g.entries[slot].fixture) {
            g.stale = true;
            g.complete = false;
            return nullptr;
        }
        return &g;
    }
    // Before the fixture goes, or its body is disabled (Box2D reports the contacts that end then).
    void dropped(fixture_id id, fixture_rec& rec) {
        fixture_grid* held = grid_holding(id, rec);
        if (!held) return;
        fixture_grid& g = *held;
        const std::uint32_t slot = rec.grid_slot;
        g.entries[slot].fixture = nullptr;
        g.entries[slot].id = 0;
        if (!g.stale) g.grid.set_bits(slot, 0);
        if (++g.dead > max_dead(g)) g.stale = true;
    }
    void dropped(fixture_id id) {
        if (auto it = fixtures.find(id); it != fixtures.end()) dropped(id, it->second);
    }
    // After the fixture's filter changed.
    void filtered(fixture_id id, fixture_rec& rec) {
        fixture_grid* held = grid_holding(id, rec);
        if (!held) return;
        fixture_grid& g = *held;
        const std::uint32_t slot = rec.grid_slot;
        g.entries[slot].category = rec.fixture->GetFilterData().categoryBits;
        if (!g.stale) g.grid.set_bits(slot, g.entries[slot].category);
    }
    // After a body's fixtures changed their place or shape only: their boxes just move (all of them, in the grid
    // of bodies that move; those of the body, in the others).
    void reshaped_in_grid(b2Body* b, bool shape) {
        const body_rec* r = find_body(static_cast<body_id>(b->GetUserData().pointer));
        fixture_grid& g = grid_of(b, r);
        g.reshaped |= shape;
        if (&g == &moving_grid) {
            g.shifted = true;
        } else if (!g.stale && !g.shifted && r) {
            for (fixture_id id : r->fixtures) {
                const auto it = fixtures.find(id);
                if (it == fixtures.end()) continue;
                const std::uint32_t slot = it->second.grid_slot;
                if (slot < g.entries.size() && g.entries[slot].id == id && g.entries[slot].fixture)
                    g.dirty.push_back(slot);
                else
                    g.stale = true, g.complete = false; // not in the last build: build again from the world
            }
            // Put again and again with no query between: every box is moved once instead.
            if (g.dirty.size() > g.entries.size()) {
                g.dirty.clear();
                g.shifted = true;
            }
        }
    }
    void touch_all() {
        for (fixture_grid* g : {&fixed_grid, &placed_grid, &moving_grid}) g->stale = true, g->complete = false;
    }

    // The box Box2D's broad phase holds for the fixture: where its body is, but for a static body where it was
    // last put (a step never moves one there, even when the solver has written numbers that are not numbers
    // into its place).
    static b2Transform grid_xf(const b2Fixture* f, const body_rec* r) {
        const b2Body* b = f->GetBody();
        b2Transform xf = b->GetTransform();
        if (b->GetType() == b2_staticBody && r) xf.Set(to_b2(r->placed), r->placed_angle_deg * deg_to_rad);
        return xf;
    }
    static b2AABB box_at(const b2Fixture* f, const b2Transform& xf) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, 0);
        return box;
    }
    static bool same_place(const b2Transform& a, const b2Transform& b) {
        return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
    }

    void build_grid(fixture_grid& g, grid_kind kind) {
        g.grid.clear();
        g.entries.clear();
        g.dirty.clear();
        for (auto& [id, rec] : fixtures) {
            b2Fixture* f = rec.fixture;
            if (!f) continue;
            const b2Body* b = f->GetBody();
            // Box2D's own queries skip the fixtures of disabled bodies, which leave its broad phase.
            if (kind_of(b->GetType(), rec.moved) != kind || !b->IsEnabled()) continue;
            rec.grid_slot = static_cast<std::uint32_t>(g.entries.size());
            const body_rec* owner = find_body(rec.body);
            const b2Transform xf = grid_xf(f, owner);
            const b2AABB box = box_at(f, xf);
            g.grid.add(static_cast<std::uint32_t>(g.entries.size()), from_b2(box.lowerBound),
                       from_b2(box.upperBound), f->GetFilterData().categoryBits);
            g.entries.push_back({f, id, owner, &rec, f->GetFilterData().categoryBits, f->IsSensor(),
                                 f->GetType() == b2Shape::e_circle, rec.user, rec.body_user, xf});
        }
        g.grid.build();
        g.stale = g.shifted = g.reshaped = false;
        g.complete = true;
        g.dead = 0;
        ++g.builds;
    }

    // The same from the grid's own entries, leaving out the dropped.
    void rebuild_from_entries(fixture_grid& g) {
        g.grid.clear();
        g.dirty.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < g.entries.size(); ++i) {
            if (!g.entries[i].fixture) continue;
            grid_entry& e = g.entries[kept] = g.entries[i];
            const auto slot = static_cast<std::uint32_t>(kept++);
            e.rec->grid_slot = slot;
            e.xf = grid_xf(e.fixture, e.body);
            const b2AABB box = box_at(e.fixture, e.xf);
            g.grid.add(slot, from_b2(box.lowerBound), from_b2(box.upperBound), e.category);
        }
        g.entries.resize(kept);
        g.grid.build();
        g.stale = g.shifted = g.reshaped = false;
        g.dead = 0;
        ++g.builds;
    }

    // Before a query of the mask: a grid whose fixtures are all known and none on those layers (it was only
    // moved since) is left as it is until a query needs it.
    void refresh_grids(std::uint16_t mask) {
        for (grid_kind k : {grid_kind::fixed, grid_kind::placed, grid_kind::moving}) {
            fixture_grid& g = grid_of(k);
            if (g.stale || (g.grid.bits() & mask) != 0) refresh_grid(g, k);
        }
    }

    void refresh_grid(fixture_grid& g, grid_kind kind) {
        if (!g.stale && (g.shifted || !g.dirty.empty())) {
            bool moved_out = false;
            auto move = [&](std::uint32_t i) {
                grid_entry& e = g.entries[i];
                if (!e.fixture) return; // dropped
                const b2Transform xf = grid_xf(e.fixture, e.body);
                if (!g.reshaped && same_place(xf, e.xf)) return; // a body at rest keeps its box
                e.xf = xf;
                const b2AABB box = box_at(e.fixture, xf);
                moved_out = !g.grid.update(i, from_b2(box.lowerBound), from_b2(box.upperBound));
            };
            if (g.shifted)
                for (std::uint32_t i = 0; i < g.entries.size() && !moved_out; ++i) move(i);
            else
                for (std::size_t k = 0; k < g.dirty.size() && !moved_out; ++k) move(g.dirty[k]);
            g.shifted = g.reshaped = false;
            g.dirty.clear();
            if (moved_out) g.stale = true; // the same fixtures, only moved: their cells afresh, below
        }
        if (g.stale) {
            if (g.complete)
                rebuild_from_entries(g);
            else
                build_grid(g, kind);
        }
    }

    impl() {
        world.SetContactListener(this);
        // A resting body that sleeps stops updating its contacts, so a trigger placed on a sleeping unit would
        // go unnoticed; the field's populations are small enough to keep every body awake.
        world.SetAllowSleeping(false);
        // No continuous collision: the fastest body (a sprinting, spinning hero, about 14 units a second)
        // moves about 0.3 a step against radii of 0.5 and more and walls 1 thick, so nothing can pass through
        // anything between two steps, and the time-of-impact solver took half of every step.
        world.SetContinuousPhysics(false);
    }

    bool locked() const { return busy > 0 || world.IsLocked(); }

    // Queues the change when the world cannot take it now; true when queued.
    template <class F> bool defer(F&& change) {
        if (!locked()) return false;
        queued.emplace_back(std::forward<F>(change));
        return true;
    }

    // Runs a Box2D call that may report contacts, then applies what its callbacks queued.
    template <class F> void guarded(F&& call) {
        ++busy;
        call();
        --busy;
        flush();
    }

    void flush() {
        if (locked() || flushing) return;
        flushing = true;
        // A queued change may queue more (the callbacks of the contacts it ends); those were asked for after
        // the rest of the batch, so they run after it.
        while (!queued.empty()) {
            auto batch = std::exchange(queued, {});
            for (auto& change : batch) change();
        }
        flushing = false;
    }

    body_rec* find_body(body_id id) {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }
    const body_rec* find_body(body_id id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }
    b2Body* live_body(body_id id) const {
        const body_rec* r = find_body(id);
        return r ? r->body : nullptr;
    }
    b2Fixture* live_fixture(fixture_id id) const {
        auto it = fixtures.find(id);
        return it == fixtures.end() ? nullptr : it->second.fixture;
    }

    void realize_body(body_id id) {
        body_rec* r = find_body(id);
        if (!r || r->body || !r->pending) return;
        const body_def& def = *r->pending;
        b2BodyDef bd;
        bd.type = to_b2(def.kind);
        bd.position = to_b2(def.position);
        bd.angle = def.angle_deg * deg_to_rad;
        bd.linearDamping = def.linear_damping;
        bd.fixedRotation = def.fixed_rotation;
        bd.bullet = def.bullet;
        bd.userData.pointer = id;
        r->body = world.CreateBody(&bd);
        r->pending.reset();
    }

    void realize_fixture(fixture_id id, const b2Shape& shape, const b2FixtureDef& proto) {
        auto it = fixtures.find(id);
        if (it == fixtures.end() || it->second.fixture) return;
        body_rec* b = find_body(it->second.body);
        if (!b || !b->body) return;
        b2FixtureDef fd = proto;
        fd.shape = &shape;
        fd.userData.pointer = id;
        it->second.fixture = b->body->CreateFixture(&fd);
        joined(id, it->second);
        refit_mass(*b);
    }

    // Density changes reset the mass; a body given a mass keeps it.
    void refit_mass(body_rec& r) {
        if (!r.body || r.target_mass < 0 || r.body->GetType() != b2_dynamicBody) return;
        r.body->ResetMassData();
        float current = r.body->GetMass();
        bool has_density = false;
        for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
            if (f->GetDensity() > 0) has_density = true;
        if (has_density && current > 0) {
            float k = r.target_mass / current;
            for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(f->GetDensity() * k);
            r.body->ResetMassData();
        } else {
            b2MassData md;
            md.mass = r.target_mass;
            md.center = b2Vec2(0, 0);
            md.I = 0;
            r.body->SetMassData(&md);
        }
    }

    void record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        contact_event e;
        e.begin = begin;
        e.trigger = fa->IsSensor() || fb->IsSensor();
        e.a = static_cast<fixture_id>(fa->GetUserData().pointer);
        e.b = static_cast<fixture_id>(fb->GetUserData().pointer);
        auto user_of = [&](fixture_id f, std::uint64_t& user, std::uint64_t& body_user) {
            auto it = fixtures.find(f);
            if (it == fixtures.end()) return;
            user = it->second.user;
            body_user = it->second.body_user;
        };
        user_of(e.a, e.user_a, e.body_user_a);
        user_of(e.b, e.user_b, e.body_user_b);
        events.push_back(e);
        if (listener) {
            ++busy;
            listener(e); // a copy: the listener may drain the list
            --busy;
        }
    }

    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }

    bool passes(const b2Fixture* f, std::uint16_t mask, bool include_sensors) const {
        return (f->GetFilterData().categoryBits & mask) != 0 && (include_sensors || !f->IsSensor());
    }

    query_hit hit_of(b2Fixture* f) const {
        query_hit h;
        h.fixture = static_cast<fixture_id>(f->GetUserData().pointer);
        auto it = fixtures.find(h.fixture);
        if (it != fixtures.end()) {
            h.user = it->second.user;
            h.body_user = it->second.body_user;
            h.tag = it->second.tag;
        }
        return h;
    }

    // After a shape changed in place. Changing it in place keeps its contacts (a growing hero does not leave
    // and re-enter triggers). Only this fixture's broad-phase box is moved to where the new shape is, as the
    // body's own synchronising does for each fixture: setting the body's transform to itself would refit the
    // boxes of all its fixtures and take from a running unit's body and pick-up trigger the room Box2D gives a
    // box ahead of its motion, so they left their boxes again in the next step (the hero's weapon head changes
    // every step of a swing). The new pairs are searched for before the next step, as that call would have had
    // Box2D do.
    void reshaped(fixture_id id) {
        fixture_rec& r = fixtures[id];
        b2Fixture* f = r.fixture;
        b2Body* b = f->GetBody();
        reshaped_in_grid(b, true);
        if (b->IsEnabled()) {
            // The broad phase is the world's own, reached through the contact manager it exposes.
            auto& bp = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
            const b2Transform& xf = b->GetTransform();
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                auto& proxy = proxy_of(*f, child);
                if (proxy.proxyId == b2BroadPhase::e_nullProxy) continue;
                f->GetShape()->ComputeAABB(&proxy.aabb, xf, child);
                bp.MoveProxy(proxy.proxyId, proxy.aabb, b2Vec2(0, 0));
            }
            pair_search_due = true;
        }
        b->ResetMassData();
        if (body_rec* owner = find_body(r.body)) refit_mass(*owner);
    }

    // Before a static body is put a short way off (an item flying to the hero, a little each step): its boxes
    // in the broad phase are moved there first with the move as their motion, so that a box left behind is
    // made again with room ahead, as Box2D makes it for the bodies it moves itself; setting the transform then
    // finds every box holding its fixture. A jump, or a move too long for the room (it would be taken back at
    // once as too large), is left to the transform alone.
    void lead_boxes(b2Body& b, const b2Transform& to) {
        if (b.GetType() != b2_staticBody || !b.IsEnabled()) return;
        const b2Vec2 d = to.p - b.GetPosition();
        constexpr float longest = 0.09f; // under the room Box2D keeps a box within (5 margins of 0.1, 4 moves)
        if ((d.x == 0 && d.y == 0) || std::abs(d.x) > longest || std::abs(d.y) > longest) return;
        auto& bp = const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase);
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                auto& proxy = proxy_of(*f, child);
                if (proxy.proxyId == b2BroadPhase::e_nullProxy) continue;
                f->GetShape()->ComputeAABB(&proxy.aabb, to, child);
                bp.MoveProxy(proxy.proxyId, proxy.aabb, d);
            }
    }

    // Box2D hands out only a fixture's proxy records' boxes, each the first member of its record (a
    // standard-layout struct), so their addresses are the records'.
    static b2FixtureProxy& proxy_of(b2Fixture& f, int32 child) {
        return *reinterpret_cast<b2FixtureProxy*>(const_cast<b2AABB*>(&f.GetAABB(child)));
    }

    fixture_id add_fixture(body_id body, const b2Shape& shape, const b2FixtureDef& proto, std::uint64_t user);
};

physics_world::physics_world() : impl_(std::make_unique<impl>()) {}
physics_world::~physics_world() {
    // Tearing the world down reports no contacts to anyone.
    impl_->world.SetContactListener(nullptr);
}

bool physics_world::locked() const { return impl_->locked(); }
const b2World& physics_world::box2d() const { return impl_->world; }

void physics_world::clear_motion(body_id body) {
    if (impl_->defer([this, body] { clear_motion(body); })) return;
    b2Body* b = impl_->live_body(body);
    if (!b) return;
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
    impl_->touch_all();
    // The solver writes the same numbers into the static bodies it touched (their zero inverse mass times
    // an impulse that is not a number): those go back to where they were placed, or they lose every body that
    // touches them from then on.
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        b2Body* other = e->other;
        const b2Vec2 p = other->GetPosition();
        if (other->GetType() != b2_staticBody || (std::isfinite(p.x) && std::isfinite(p.y))) continue;
        if (const impl::body_rec* r = impl_->find_body(static_cast<body_id>(other->GetUserData().pointer)))
            impl_->guarded([&] { other->SetTransform(to_b2(r->placed), r->placed_angle_deg * deg_to_rad); });
        other->SetLinearVelocity(b2Vec2(0, 0));
    }
    // Out of the broad phase and back: its boxes there and its contacts are made afresh from where it is now.
    if (b->IsEnabled())
        impl_->guarded([&] {
            b->SetEnabled(false);
            b->SetEnabled(true);
        });
}

body_id physics_world::create_body(const body_def& def) {
    body_id id = impl_->next_body++;
    auto& r = impl_->bodies[id];
    r.user = def.user;
    r.pending = def;
    r.placed = def.position;
    r.placed_angle_deg = def.angle_deg;
    if (!impl_->defer([this, id] { impl_->realize_body(id); })) impl_->realize_body(id);
    return id;
}

void physics_world::destroy_body(body_id body) {
    if (impl_->defer([this, body] { destroy_body(body); })) {
        if (const impl::body_rec* r = impl_->find_body(body))
            for (fixture_id f : r->fixtures) set_tag(f, nullptr);
        return;
    }
    impl::body_rec* r = impl_->find_body(body);
    if (!r) return;
    if (b2Body* b = r->body) {
        for (fixture_id f : r->fixtures) impl_->dropped(f);
        impl_->guarded([&] { impl_->world.DestroyBody(b); });
    }
    // The records stay until Box2D has reported the contacts that ended with the body.
    r = impl_->find_body(body);
    if (!r) return;
    for (fixture_id f : r->fixtures) impl_->fixtures.erase(f);
    impl_->bodies.erase(body);
}

fixture_id physics_world::impl::add_fixture(body_id body, const b2Shape& shape, const b2FixtureDef& proto,
                                            std::uint64_t user) {
    body_rec* b = find_body(body);
    if (!b) return 0;
    fixture_id id = next_fixture++;
    fixtures[id] = fixture_rec{nullptr, body, user, b->user, b->moved};
    b->fixtures.push_back(id);
    if (locked()) {
        // The shape is copied into the queued change; Box2D copies it again when the fixture is made.
        if (shape.GetType() == b2Shape::e_circle) {
            b2CircleShape copy = static_cast<const b2CircleShape&>(shape);
            queued.emplace_back([this, id, copy, proto] { realize_fixture(id, copy, proto); });
        } else {
            b2PolygonShape copy = static_cast<const b2PolygonShape&>(shape);
            queued.emplace_back([this, id, copy, proto] { realize_fixture(id, copy, proto); });
        }
    } else {
        realize_fixture(id, shape, proto);
    }
    return id;
}

namespace {
b2FixtureDef fixture_proto(float density, float friction, float restitution, bool sensor, std::uint16_t category,
                           std::uint16_t mask) {
    b2FixtureDef fd;
    fd.density = std::max(0.0f, density);
    fd.friction = friction;
    fd.restitution = restitution;
    fd.isSensor = sensor;
    fd.filter.categoryBits = category;
    fd.filter.maskBits = mask;
    return fd;
}
} // namespace

fixture_id physics_world::add_circle(body_id body, const circle_def& def) {
    b2CircleShape shape;
    shape.m_radius = std::max(0.0f, def.radius);
    shape.m_p = to_b2(def.offset);
    return impl_->add_fixture(
        body, shape, fixture_proto(def.density, def.friction, def.restitution, def.sensor, def.category, def.mask),
        def.user);
}

fixture_id physics_world::add_box(body_id body, const box_def& def) {
    b2PolygonShape shape;
    shape.SetAsBox(std::max(min_half_extent, def.half_extents.x), std::max(min_half_extent, def.half_extents.y),
                   to_b2(def.offset), def.angle_deg * deg_to_rad);
    return impl_->add_fixture(
        body, shape, fixture_proto(def.density, def.friction, def.restitution, def.sensor, def.category, def.mask),
        def.user);
}

void physics_world::remove_fixture(fixture_id fixture) {
    if (impl_->defer([this, fixture] { remove_fixture(fixture); })) {
        set_tag(fixture, nullptr);
        return;
    }
    auto it = impl_->fixtures.find(fixture);
    if (it == impl_->fixtures.end()) return;
    body_id body = it->second.body;
    impl::body_rec* b = impl_->find_body(body);
    if (b2Fixture* f = it->second.fixture; f && b && b->body) {
        b2Body* bb = b->body;
        impl_->dropped(fixture, it->second);
        impl_->guarded([&] { bb->DestroyFixture(f); });
    }
    impl_->fixtures.erase(fixture);
    if ((b = impl_->find_body(body))) {
        std::erase(b->fixtures, fixture);
        impl_->refit_mass(*b);
    }
}

void physics_world::set_circle(fixture_id fixture, float radius, vec2 offset) {
    if (impl_->defer([this, fixture, radius, offset] { set_circle(fixture, radius, offset); })) return;
    b2Fixture* f = impl_->live_fixture(fixture);
    if (!f || f->GetType() != b2Shape::e_circle) return;
    auto* shape = static_cast<b2CircleShape*>(f->GetShape());
    shape->m_radius = std::max(0.0f, radius);
    shape->m_p = to_b2(offset);
    impl_->reshaped(fixture);
}

void physics_world::set_box(fixture_id fixture, vec2 half_extents, vec2 offset, float angle_deg) {
    if (impl_->defer([this, fixture, half_extents, offset, angle_deg] {
            set_box(fixture, half_extents, offset, angle_deg);
        }))
        return;
    b2Fixture* f = impl_->live_fixture(fixture);
    if (!f || f->GetType() != b2Shape::e_polygon) return;
    static_cast<b2PolygonShape*>(f->GetShape())
        ->SetAsBox(std::max(min_half_extent, half_extents.x), std::max(min_half_extent, half_extents.y),
                   to_b2(offset), angle_deg * deg_to_rad);
    impl_->reshaped(fixture);
}

void physics_world::set_filter(fixture_id fixture, std::uint16_t category, std::uint16_t mask) {
    if (impl_->defer([this, fixture, category, mask] { set_filter(fixture, category, mask); })) return;
    b2Fixture* f = impl_->live_fixture(fixture);
    if (!f) return;
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = category;
    filter.maskBits = mask;
    // Contacts the new filter forbids end in the next step.
    f->SetFilterData(filter);
    if (auto it = impl_->fixtures.find(fixture); it != impl_->fixtures.end()) impl_->filtered(fixture, it->second);
}

void physics_world::set_body_enabled(body_id body, bool enabled) {
    if (impl_->defer([this, body, enabled] { set_body_enabled(body, enabled); })) return;
    if (b2Body* b = impl_->live_body(body); b && b->IsEnabled() != enabled) {
        const impl::body_rec* r = impl_->find_body(body);
        if (!enabled)
            for (fixture_id f : r->fixtures) impl_->dropped(f);
        impl_->guarded([&] { b->SetEnabled(enabled); });
        if (enabled && (r = impl_->find_body(body)))
            for (fixture_id f : r->fixtures)
                if (auto it = impl_->fixtures.find(f); it != impl_->fixtures.end()) impl_->joined(f, it->second);
    }
}

vec2 physics_world::position(body_id body) const {
    const impl::body_rec* r = impl_->find_body(body);
    if (!r) return {};
    if (r->body) return from_b2(r->body->GetPosition());
    return r->pending ? r->pending->position : vec2{};
}

float physics_world::angle_deg(body_id body) const {
    const impl::body_rec* r = impl_->find_body(body);
    if (!r) return 0;
    if (r->body) return r->body->GetAngle() * rad_to_deg;
    return r->pending ? r->pending->angle_deg : 0;
}

void physics_world::set_transform(body_id body, vec2 position, float angle_deg) {
    if (impl_->defer([this, body, position, angle_deg] { set_transform(body, position, angle_deg); })) return;
    impl::body_rec* r = impl_->find_body(body);
    if (!r) return;
    r->placed = position;
    r->placed_angle_deg = angle_deg;
    if (b2Body* b = r->body) {
        const bool first_move = b->GetType() == b2_staticBody && !r->moved;
        // Out of the grid of still bodies while it still counts as one, into that of bodies game code moves.
        if (first_move)
            for (fixture_id f : r->fixtures) impl_->dropped(f);
        b2Transform to;
        to.Set(to_b2(position), angle_deg * deg_to_rad);
        impl_->lead_boxes(*b, to);
        b->SetTransform(to_b2(position), angle_deg * deg_to_rad);
        if (first_move) {
            // From now on with the bodies game code moves: a static body moved once is often moved again (an
            // item flying to the hero), and each move would change the grid of the still ones.
            r->moved = true;
            for (fixture_id f : r->fixtures)
                if (auto it = impl_->fixtures.find(f); it != impl_->fixtures.end()) {
                    it->second.moved = true;
                    impl_->joined(f, it->second);
                }
        } else {
            impl_->reshaped_in_grid(b, false);
        }
    }
}

vec2 physics_world::velocity(body_id body) const {
    b2Body* b = impl_->live_body(body);
    return b ? from_b2(b->GetLinearVelocity()) : vec2{};
}

void physics_world::set_velocity(body_id body, vec2 v) {
    if (impl_->defer([this, body, v] { set_velocity(body, v); })) return;
    if (b2Body* b = impl_->live_body(body)) b->SetLinearVelocity(to_b2(v));
}

float physics_world::mass(body_id body) const {
    b2Body* b = impl_->live_body(body);
    return b ? b->GetMass() : 0;
}

void physics_world::set_mass(body_id body, float m) {
    if (impl_->defer([this, body, m] { set_mass(body, m); })) return;
    impl::body_rec* r = impl_->find_body(body);
    if (!r || !(m > 0)) return;
    r->target_mass = m;
    impl_->refit_mass(*r);
}

body_kind physics_world::kind(body_id body) const {
    const impl::body_rec* r = impl_->find_body(body);
    if (!r) return body_kind::static_body;
    if (r->body) return from_b2(r->body->GetType());
    return r->pending ? r->pending->kind : body_kind::static_body;
}

void physics_world::set_kind(body_id body, body_kind kind) {
    if (impl_->defer([this, body, kind] { set_kind(body, kind); })) return;
    impl::body_rec* r = impl_->find_body(body);
    if (!r || !r->body || r->body->GetType() == to_b2(kind)) return;
    b2Body* b = r->body;
    impl_->touch_all();
    impl_->guarded([&] { b->SetType(to_b2(kind)); });
    if ((r = impl_->find_body(body))) impl_->refit_mass(*r);
}

void physics_world::step(float dt, int velocity_iterations, int position_iterations) {
    // A step from inside a contact callback would re-enter Box2D.
    if (!KOLVA_ASSERT(!impl_->locked(), "the world steps only outside its own step and callbacks")) return;
    // Static bodies stay where they are; the rest may have moved.
    impl_->moving_grid.shifted = true;
    if (std::exchange(impl_->pair_search_due, false))
        const_cast<b2ContactManager&>(impl_->world.GetContactManager()).FindNewContacts();
    impl_->guarded([&] { impl_->world.Step(dt, velocity_iterations, position_iterations); });
}

std::vector<contact_event> physics_world::drain_events() { return std::exchange(impl_->events, {}); }

void physics_world::set_contact_listener(std::function<void(const contact_event&)> listener) {
    impl_->listener = std::move(listener);
}

std::vector<query_hit> physics_world::overlap_circle(vec2 center, float radius, std::uint16_t mask,
                                                     bool include_sensors) const {
    std::vector<query_hit> hits;
    overlap_circle(center, radius, mask, include_sensors, hits);
    return hits;
}

void physics_world::overlap_circle(vec2 center, float radius, std::uint16_t mask, bool include_sensors,
                                   std::vector<query_hit>& hits) const {
    hits.clear();
    if (!(radius >= 0) || mask == 0) return;

    impl& w = *impl_;
    w.refresh_grids(mask);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set(to_b2(center), 0);
    const b2Vec2 c = to_b2(center);
    auto overlaps = [&](const impl::fixture_grid& g, std::uint32_t i) {
        const impl::grid_entry& e = g.entries[i];
        if (e.circle) {
            // A circle's grid box is its bounding square, as fresh as its body's place: its middle and half
            // width give the circle to within rounding, far inside the margin of the test below, so only a
            // circle about as near as that margin is looked up in Box2D. Sign tests on squares: no root.
            const vec2 lo = g.grid.lo_of(i), hi = g.grid.hi_of(i);
            const float dx = (lo.x + hi.x) * 0.5f - center.x, dy = (lo.y + hi.y) * 0.5f - center.y;
            const float d2 = dx * dx + dy * dy;
            const float reach = (hi.x - lo.x) * 0.5f + radius;
            constexpr float band = 2e-3f;
            if (d2 > (reach + band) * (reach + band)) return false;
            if (reach > band && d2 < (reach - band) * (reach - band)) return true;
        }
        const b2Transform& xf = e.fixture->GetBody()->GetTransform();
        if (e.circle) {
            // Two circles: the gap between their rims decides, unless it is so near zero that only Box2D's own
            // rounding can tell, which then answers as it always did.
            const auto* shape = static_cast<const b2CircleShape*>(e.fixture->GetShape());
            const b2Vec2 d = b2Mul(xf, shape->m_p) - c;
            const float gap = d.Length() - (shape->m_radius + radius);
            if (gap > 1e-3f) return false;
            if (gap < -1e-3f) return true;
        }
        return b2TestOverlap(e.fixture->GetShape(), 0, &circle, 0, xf, at);
    };
    // The grids offer every fixture whose box touches the query's box; the shapes decide, as in Box2D's own
    // query (whose boxes are only wider).
    constexpr float margin = 0.01f;
    const vec2 lo{center.x - radius - margin, center.y - radius - margin};
    const vec2 hi{center.x + radius + margin, center.y + radius + margin};
    for (const impl::fixture_grid* g : {&w.fixed_grid, &w.placed_grid, &w.moving_grid})
        g->grid.query(lo, hi, mask, [&](std::uint32_t i) {
            const impl::grid_entry& e = g->entries[i];
            if ((!include_sensors && e.sensor) || !overlaps(*g, i)) return;
            query_hit h;
            h.fixture = e.id;
            h.user = e.user;
            h.body_user = e.body_user;
            h.tag = e.rec->tag;
            hits.push_back(h);
        });
    std::sort(hits.begin(), hits.end(),
              [](const query_hit& a, const query_hit& b) { return a.fixture < b.fixture; });
}

void physics_world::overlap_circle_unindexed(vec2 center, float radius, std::uint16_t mask, bool include_sensors,
                                             std::vector<query_hit>& hits) const {
    hits.clear();
    if (!(radius >= 0) || mask == 0) return;
    struct callback final : b2QueryCallback {
        const impl* self;
        std::uint16_t mask;
        bool include_sensors;
        b2CircleShape circle;
        b2Transform at;
        std::vector<query_hit>* out;
        bool ReportFixture(b2Fixture* f) override {
            // b2TestOverlap decides as the grid query does: its circle pairs differ from it only within Box2D's
            // own rounding, where they ask it too.
            if (self->passes(f, mask, include_sensors) &&
                b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at))
                out->push_back(self->hit_of(f));
            return true;
        }
    } cb;
    cb.self = impl_.get();
    cb.mask = mask;
    cb.include_sensors = include_sensors;
    cb.circle.m_radius = radius;
    cb.at.Set(to_b2(center), 0);
    cb.out = &hits;
    constexpr float margin = 0.01f;
    b2AABB box;
    box.lowerBound = b2Vec2(center.x - radius - margin, center.y - radius - margin);
    box.upperBound = b2Vec2(center.x + radius + margin, center.y + radius + margin);
    impl_->world.QueryAABB(&cb, box);
    std::sort(hits.begin(), hits.end(),
              [](const query_hit& a, const query_hit& b) { return a.fixture < b.fixture; });
}

std::vector<query_hit> physics_world::ray_cast(vec2 from, vec2 to, std::uint16_t mask,
                                               bool include_sensors) const {
    std::vector<query_hit> hits;
    // Box2D asserts on a segment of zero length (and on one whose ends are not numbers).
    const float len2 = (to - from).length_squared();
    if (!(len2 > b2_epsilon * b2_epsilon) || !std::isfinite(len2) || mask == 0) return hits;

    struct callback final : b2RayCastCallback {
        const impl* self;
        std::uint16_t mask;
        bool include_sensors;
        std::vector<query_hit>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
            if (!self->passes(f, mask, include_sensors)) return -1; // as if it were not there
            query_hit h = self->hit_of(f);
            h.point = from_b2(point);
            h.fraction = fraction;
            out->push_back(h);
            return 1; // keep the whole segment: every crossing is wanted
        }
    } cb;
    cb.self = impl_.get();
    cb.mask = mask;
    cb.include_sensors = include_sensors;
    cb.out = &hits;
    impl_->world.RayCast(&cb, to_b2(from), to_b2(to));
    std::sort(hits.begin(), hits.end(), [](const query_hit& a, const query_hit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.fixture < b.fixture;
    });
    return hits;
}

bool physics_world::point_on(vec2 point, std::uint16_t mask) const {
    if (mask == 0) return false;
    // The grids hold each fixture's own box, inside which its shape lies (Box2D's broad phase holds wider
    // ones): the shapes whose boxes touch a tiny box around the point are the ones to test.
    impl& w = *impl_;
    w.refresh_grids(mask);
    const b2Vec2 p = to_b2(point);
    constexpr float e = 1e-4f;
    const vec2 lo{point.x - e, point.y - e}, hi{point.x + e, point.y + e};
    bool found = false;
    for (const impl::fixture_grid* g : {&w.fixed_grid, &w.placed_grid, &w.moving_grid}) {
        g->grid.query(lo, hi, mask, [&](std::uint32_t i) {
            if (!found && g->entries[i].fixture->TestPoint(p)) found = true;
        });
        if (found) return true;
    }
    return false;
}

void physics_world::set_tag(fixture_id fixture, const void* tag) {
    if (auto it = impl_->fixtures.find(fixture); it != impl_->fixtures.end()) it->second.tag = tag;
}

fixture_id physics_world::fixture_at(vec2 point, std::uint16_t mask) const {
    if (mask == 0) return 0;
    struct callback final : b2QueryCallback {
        b2Vec2 p;
        std::uint16_t mask;
        b2Fixture* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if ((f->GetFilterData().categoryBits & mask) != 0 && f->TestPoint(p)) {
                found = f;
                return false;
            }
            return true;
        }
    } cb;
    cb.p = to_b2(point);
    cb.mask = mask;
    constexpr float e = 1e-4f;
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - e, point.y - e);
    box.upperBound = b2Vec2(point.x + e, point.y + e);
    impl_->world.QueryAABB(&cb, box);
    return cb.found ? static_cast<fixture_id>(cb.found->GetUserData().pointer) : 0;
}

bool physics_world::fixture_contains(fixture_id fixture, vec2 point, std::uint16_t mask) const {
    const b2Fixture* f = impl_->live_fixture(fixture);
    // A disabled body's fixtures leave the broad phase, so no query finds them.
    return f && (f->GetFilterData().categoryBits & mask) != 0 && f->GetBody()->IsEnabled() &&
           f->TestPoint(to_b2(point));
}

std::size_t physics_world::body_count() const { return impl_->bodies.size(); }
std::size_t physics_world::fixture_count() const { return impl_->fixtures.size(); }
std::size_t physics_world::grid_builds() const {
    return impl_->fixed_grid.builds + impl_->placed_grid.builds + impl_->moving_grid.builds;
}

} // namespace engine
