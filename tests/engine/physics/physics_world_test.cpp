#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <tuple>

namespace engine {
namespace {

constexpr float dt = 0.02f;

circle_def circle(float radius, std::uint16_t category, bool sensor = false, std::uint64_t user = 0) {
    circle_def d;
    d.radius = radius;
    d.category = category;
    d.sensor = sensor;
    d.user = user;
    return d;
}

box_def box(vec2 half_extents, float angle_deg, std::uint16_t category, bool sensor, std::uint64_t user = 0) {
    box_def d;
    d.half_extents = half_extents;
    d.angle_deg = angle_deg;
    d.category = category;
    d.sensor = sensor;
    d.user = user;
    return d;
}

body_id add_static_circle(physics_world& w, vec2 at, float radius, std::uint16_t category, bool sensor,
                          std::uint64_t user = 0) {
    body_id b = w.create_body({.kind = body_kind::static_body, .position = at, .user = user});
    w.add_circle(b, circle(radius, category, sensor, user));
    return b;
}

body_id add_unit(physics_world& w, vec2 at, float radius = 0.5f, std::uint64_t user = 0) {
    body_id b = w.create_body({.kind = body_kind::dynamic, .position = at, .user = user});
    w.add_circle(b, circle(radius, 2, false, user));
    return b;
}

TEST(physics_world, body_moves_by_velocity) {
    physics_world w;
    body_id b = add_unit(w, {1, 2});
    w.set_velocity(b, {3, -4});
    for (int i = 0; i < 50; ++i) w.step(dt);
    // One second at (3, -4) per second, no gravity, no damping.
    EXPECT_NEAR(w.position(b).x, 4, 1e-4);
    EXPECT_NEAR(w.position(b).y, -2, 1e-4);
    EXPECT_NEAR(w.velocity(b).x, 3, 1e-5);
    EXPECT_NEAR(w.velocity(b).y, -4, 1e-5);
}

TEST(physics_world, set_mass_scales_density_and_survives_resizing) {
    physics_world w;
    body_id b = add_unit(w, {});
    w.set_mass(b, 2.5f);
    EXPECT_NEAR(w.mass(b), 2.5f, 1e-5);
    circle_def weapon_def = circle(1, 1, true);
    weapon_def.offset = {1, 0};
    fixture_id weapon = w.add_circle(b, weapon_def);
    EXPECT_NEAR(w.mass(b), 2.5f, 1e-5);
    w.set_circle(weapon, 2, {1, 0});
    EXPECT_NEAR(w.mass(b), 2.5f, 1e-5);
    w.remove_fixture(weapon);
    EXPECT_NEAR(w.mass(b), 2.5f, 1e-5);
    body_id still = add_static_circle(w, {}, 1, 1, false);
    EXPECT_EQ(w.mass(still), 0);
}

// A dynamic circle walks through a static sensor: one begin, later one end.
TEST(physics_world, sensor_enter_then_exit) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 4, true, 77);
    body_id u = add_unit(w, {-3.05f, 0}, 0.5f, 11);
    w.set_velocity(u, {5, 0});
    std::vector<contact_event> seen;
    int begin_step = -1, end_step = -1;
    for (int i = 0; i < 60; ++i) {
        w.step(dt);
        for (const contact_event& e : w.drain_events()) {
            seen.push_back(e);
            (e.begin ? begin_step : end_step) = i;
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].begin);
    EXPECT_FALSE(seen[1].begin);
    EXPECT_TRUE(seen[0].trigger);
    for (const contact_event& e : seen) {
        // Each side carries its own user values.
        bool a_is_sensor = e.user_a == 77;
        EXPECT_EQ(a_is_sensor ? e.user_b : e.user_a, 11u);
        EXPECT_EQ(a_is_sensor ? e.body_user_b : e.body_user_a, 11u);
    }
    // A step reports the contacts of the positions it starts from: the gap of 1.55 closes during step 15 (x
    // -1.45 after it), the unit clears the sensor during step 45 (x 1.55).
    EXPECT_EQ(begin_step, 16);
    EXPECT_EQ(end_step, 46);
}

TEST(physics_world, solid_contacts_are_flagged_as_not_triggers) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 1, false);
    body_id u = add_unit(w, {-2, 0});
    w.set_velocity(u, {5, 0});
    for (int i = 0; i < 10; ++i) w.step(dt);
    auto events = w.drain_events();
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events[0].begin);
    EXPECT_FALSE(events[0].trigger);
    // A solid wall stops the unit short of its centre.
    EXPECT_LT(w.position(u).x, -1.4f);
}

TEST(physics_world, destroying_a_body_in_a_sensor_reports_the_end) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 4, true);
    body_id u = add_unit(w, {0.5f, 0});
    w.step(dt);
    auto begun = w.drain_events();
    ASSERT_EQ(begun.size(), 1u);
    ASSERT_TRUE(begun[0].begin);

    w.destroy_body(u);
    auto ended = w.drain_events();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].begin);
    EXPECT_EQ(ended[0].a + ended[0].b, begun[0].a + begun[0].b);
    EXPECT_EQ(w.body_count(), 1u);
    EXPECT_EQ(w.fixture_count(), 1u);
    // The id is gone for good: using it is harmless.
    w.set_velocity(u, {1, 0});
    EXPECT_EQ(w.position(u), vec2{});
}

TEST(physics_world, removing_a_fixture_or_disabling_its_body_reports_the_end) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disable body" : "remove fixture");
        physics_world w;
        add_static_circle(w, {0, 0}, 1, 4, true);
        body_id u = w.create_body({.position = {0.5f, 0}});
        fixture_id f = w.add_circle(u, circle(0.5f, 2));
        w.step(dt);
        ASSERT_EQ(w.drain_events().size(), 1u);
        if (disable)
            w.set_body_enabled(u, false);
        else
            w.remove_fixture(f);
        auto ended = w.drain_events();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_FALSE(ended[0].begin);
        w.step(dt);
        EXPECT_TRUE(w.drain_events().empty());
    }
}

// Changes asked for while Box2D steps are held back and applied once the step returns.
TEST(physics_world, changes_from_a_contact_callback_wait_for_the_step) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 4, true);
    body_id u = add_unit(w, {-2, 0}, 0.5f, 5);
    w.set_velocity(u, {5, 0});
    body_id spawned = 0;
    bool was_locked = false;
    std::size_t bodies_seen_inside = 0;
    w.set_contact_listener([&](const contact_event& e) {
        if (!e.begin) return;
        was_locked = w.locked();
        w.destroy_body(u);
        spawned = w.create_body({.kind = body_kind::dynamic, .position = {0.2f, 0}});
        w.add_circle(spawned, circle(0.25f, 2));
        w.set_velocity(spawned, {0, 1});
        bodies_seen_inside = w.body_count();
        EXPECT_EQ(w.position(spawned), (vec2{0.2f, 0}));
    });
    int steps = 0;
    while (spawned == 0 && steps < 40) {
        w.step(dt);
        ++steps;
    }
    ASSERT_NE(spawned, 0u);
    EXPECT_TRUE(was_locked);
    EXPECT_EQ(bodies_seen_inside, 3u); // the destroyed one is still there until the step ends
    EXPECT_FALSE(w.locked());
    EXPECT_EQ(w.body_count(), 2u);
    EXPECT_EQ(w.velocity(spawned), (vec2{0, 1}));
    auto events = w.drain_events();
    // The unit's begin from the step, then its end when its destruction was applied.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].begin);
    EXPECT_FALSE(events[1].begin);
    EXPECT_TRUE(events[1].body_user_a == 5 || events[1].body_user_b == 5);
    // The spawned body starts inside the sensor: its begin comes with the next step.
    w.set_contact_listener({});
    w.step(dt);
    auto next = w.drain_events();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(next[0].begin);
}

// Reshaping in place keeps the contact: growing inside a sensor reports nothing, shrinking out of it an end.
TEST(physics_world, reshaping_keeps_contacts_until_the_shapes_part) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 4, true);
    body_id u = w.create_body({.position = {1.2f, 0}});
    fixture_id f = w.add_circle(u, circle(0.5f, 2));
    w.step(dt);
    ASSERT_EQ(w.drain_events().size(), 1u);
    w.set_circle(f, 0.8f, {});
    w.step(dt);
    EXPECT_TRUE(w.drain_events().empty());
    w.set_circle(f, 0.1f, {});
    w.step(dt);
    auto ended = w.drain_events();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].begin);

    body_id ground = w.create_body({.kind = body_kind::static_body, .position = {10, 0}});
    fixture_id floor = w.add_box(ground, box({1, 1}, 0, 8, true));
    EXPECT_FALSE(w.point_on({12.5f, 0}, 8));
    w.set_box(floor, {3, 1}, {}, 0);
    EXPECT_TRUE(w.point_on({12.5f, 0}, 8));
    w.set_box(floor, {3, 1}, {0, 5}, 90);
    EXPECT_FALSE(w.point_on({12.5f, 0}, 8));
    EXPECT_TRUE(w.point_on({10.5f, 7.5f}, 8));
}

// Layout along the x axis, all of radius 0.4: a solid of category 1 at x=1, a sensor of category 2 at x=2, a
// solid of category 4 at x=3, and a solid of category 1|4 at x=4.
struct filter_case {
    const char* name;
    std::uint16_t mask;
    bool include_sensors;
    std::vector<std::uint64_t> overlap; // users the circle over everything finds, in id order
    std::vector<std::uint64_t> ray;     // users the ray along the row finds, nearest first
};

class physics_filter : public testing::TestWithParam<filter_case> {};

TEST_P(physics_filter, queries_filter_by_category_and_sensor) {
    const filter_case& c = GetParam();
    physics_world w;
    // Made out of order so that id order and position order differ.
    add_static_circle(w, {4, 0}, 0.4f, 1 | 4, false, 4);
    add_static_circle(w, {1, 0}, 0.4f, 1, false, 1);
    add_static_circle(w, {3, 0}, 0.4f, 4, false, 3);
    add_static_circle(w, {2, 0}, 0.4f, 2, true, 2);

    std::vector<std::uint64_t> found;
    for (const query_hit& h : w.overlap_circle({2.5f, 0}, 2, c.mask, c.include_sensors)) found.push_back(h.user);
    EXPECT_EQ(found, c.overlap);

    found.clear();
    for (const query_hit& h : w.ray_cast({0, 0}, {5, 0}, c.mask, c.include_sensors)) found.push_back(h.user);
    EXPECT_EQ(found, c.ray);
}

INSTANTIATE_TEST_SUITE_P(physics_world, physics_filter,
                         testing::Values(filter_case{"everything", 0xffff, true, {4, 1, 3, 2}, {1, 2, 3, 4}},
                                         filter_case{"no_sensors", 0xffff, false, {4, 1, 3}, {1, 3, 4}},
                                         filter_case{"layer_1", 1, true, {4, 1}, {1, 4}},
                                         filter_case{"layer_4", 4, true, {4, 3}, {3, 4}},
                                         filter_case{"sensor_layer", 2, true, {2}, {2}},
                                         filter_case{"sensor_layer_without_sensors", 2, false, {}, {}},
                                         filter_case{"unused_layer", 8, true, {}, {}},
                                         filter_case{"nothing", 0, true, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(physics_world, overlap_is_exact_not_by_bounding_box) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 1, false, 1);
    body_id diamond = w.create_body({.kind = body_kind::static_body, .position = {5, 0}, .user = 2});
    w.add_box(diamond, box({1, 1}, 45, 1, false, 2));
    // The query's corner region near each shape's bounding-box corner misses the shape itself.
    EXPECT_TRUE(w.overlap_circle({1.6f, 1.6f}, 0.6f, 0xffff).empty());
    EXPECT_EQ(w.overlap_circle({1, 1}, 0.6f, 0xffff).size(), 1u);
    // The diamond's corner at (5, 1.41) reaches up, its side near (6, 1) does not.
    EXPECT_TRUE(w.overlap_circle({6.1f, 1.1f}, 0.3f, 0xffff).empty());
    auto top = w.overlap_circle({5, 1.6f}, 0.3f, 0xffff);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].user, 2u);
}

TEST(physics_world, ray_reports_points_and_fractions_nearest_first) {
    physics_world w;
    add_static_circle(w, {6, 0}, 1, 1, false, 6);
    add_static_circle(w, {3, 0}, 1, 1, false, 3);
    auto hits = w.ray_cast({0, 0}, {10, 0}, 0xffff);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].user, 3u);
    EXPECT_NEAR(hits[0].point.x, 2, 1e-4);
    EXPECT_NEAR(hits[0].fraction, 0.2f, 1e-5);
    EXPECT_EQ(hits[1].user, 6u);
    EXPECT_NEAR(hits[1].point.x, 5, 1e-4);
    // A segment that stops short sees only the first.
    EXPECT_EQ(w.ray_cast({0, 0}, {4, 0}, 0xffff).size(), 1u);
    EXPECT_TRUE(w.ray_cast({0, 0}, {1.9f, 0}, 0xffff).empty());
}

TEST(physics_world, zero_length_ray_reports_nothing) {
    physics_world w;
    add_static_circle(w, {0, 0}, 1, 1, false);
    EXPECT_TRUE(w.ray_cast({0.5f, 0}, {0.5f, 0}, 0xffff, true).empty());
    EXPECT_TRUE(w.ray_cast({5, 0}, {5, 0}, 0xffff, true).empty());
}

TEST(physics_world, point_on_floor) {
    physics_world w;
    body_id floor = w.create_body({.kind = body_kind::static_body, .position = {10, 0}});
    w.add_box(floor, box({2, 1}, 0, 1, true));
    add_static_circle(w, {0, 0}, 1, 1, true);
    add_static_circle(w, {0, 5}, 1, 2, true); // not a floor
    struct {
        vec2 p;
        std::uint16_t mask;
        bool on;
    } cases[] = {
        {{10, 0}, 1, true}, {{11.9f, 0.9f}, 1, true}, {{12.1f, 0}, 1, false},     {{10, 1.1f}, 1, false},
        {{0, 0}, 1, true},  {{0.7f, 0.7f}, 1, true},  {{0.75f, 0.75f}, 1, false}, {{0, 5}, 1, false},
        {{0, 5}, 2, true},  {{10, 0}, 2, false},      {{5, 0}, 0xffff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ") mask " << c.mask);
        EXPECT_EQ(w.point_on(c.p, c.mask), c.on);
    }
    // A moved floor is found where it went.
    w.set_transform(floor, {20, 0}, 90);
    EXPECT_FALSE(w.point_on({11.5f, 0}, 1));
    EXPECT_TRUE(w.point_on({20, 1.9f}, 1));
}

TEST(physics_world, ids_are_never_reused) {
    physics_world w;
    body_id a = add_unit(w, {});
    w.destroy_body(a);
    body_id b = add_unit(w, {});
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
}

// Two worlds given the same bodies and the same steps end with the same bits.
TEST(physics_world, identical_worlds_step_identically) {
    auto run = [] {
        physics_world w;
        std::vector<body_id> units;
        for (int i = 0; i < 20; ++i) add_static_circle(w, {float(i % 5) * 2, float(i / 5) * 2}, 0.5f, 1, false);
        for (int i = 0; i < 15; ++i) {
            body_id u = add_unit(w, {float(i) * 0.7f - 5, -1.5f + float(i % 3)}, 0.4f);
            w.set_velocity(u, {1.5f + 0.1f * float(i), 0.8f - 0.1f * float(i)});
            units.push_back(u);
        }
        std::vector<float> out;
        for (int s = 0; s < 200; ++s) {
            w.step(dt);
            if (s % 10 == 0)
                for (body_id u : units) w.set_velocity(u, -w.velocity(u));
        }
        for (body_id u : units) {
            out.push_back(w.position(u).x);
            out.push_back(w.position(u).y);
        }
        return out;
    };
    auto first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// What Box2D's own query over the whole tree finds: the reference the world's grid must agree with.
std::vector<fixture_id> box2d_overlap(const physics_world& w, vec2 c, float r, std::uint16_t mask, bool sensors) {
    struct callback final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform at;
        std::uint16_t mask = 0;
        bool sensors = true;
        std::vector<fixture_id> out;
        bool ReportFixture(b2Fixture* f) override {
            if ((f->GetFilterData().categoryBits & mask) != 0 && (sensors || !f->IsSensor()) &&
                b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at))
                out.push_back(static_cast<fixture_id>(f->GetUserData().pointer));
            return true;
        }
    } cb;
    cb.circle.m_radius = r;
    cb.at.Set(b2Vec2(c.x, c.y), 0);
    cb.mask = mask;
    cb.sensors = sensors;
    b2AABB box;
    box.lowerBound = b2Vec2(c.x - r, c.y - r);
    box.upperBound = b2Vec2(c.x + r, c.y + r);
    w.box2d().QueryAABB(&cb, box);
    std::sort(cb.out.begin(), cb.out.end());
    return cb.out;
}

// Whether a fixture of the mask contains the point, by Box2D's tree.
bool box2d_point_on(const physics_world& w, vec2 p, std::uint16_t mask) {
    struct callback final : b2QueryCallback {
        b2Vec2 p;
        std::uint16_t mask = 0;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            if ((f->GetFilterData().categoryBits & mask) != 0 && f->TestPoint(p)) found = true;
            return true;
        }
    } cb;
    cb.p = b2Vec2(p.x, p.y);
    cb.mask = mask;
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - 0.5f, p.y - 0.5f);
    box.upperBound = b2Vec2(p.x + 0.5f, p.y + 0.5f);
    w.box2d().QueryAABB(&cb, box);
    return cb.found;
}

std::vector<fixture_id> grid_overlap(const physics_world& w, vec2 c, float r, std::uint16_t mask, bool sensors) {
    std::vector<fixture_id> out;
    for (const query_hit& h : w.overlap_circle(c, r, mask, sensors)) out.push_back(h.fixture);
    return out;
}

// Circle queries answer from a grid built after changes; through steps, moves of static bodies, new and removed
// fixtures, filters, disabled bodies and reshapes, they find exactly what Box2D's tree finds.
TEST(physics_world, circle_queries_agree_with_box2d_through_every_kind_of_change) {
    physics_world w;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(-20, 20), speed(-6, 6);
    std::vector<body_id> units, still;
    std::vector<fixture_id> unit_fixtures, still_fixtures;
    for (int i = 0; i < 40; ++i) {
        body_id b = w.create_body({.kind = body_kind::dynamic, .position = {at(rng), at(rng)}});
        unit_fixtures.push_back(w.add_circle(b, circle(0.5f, 2, false)));
        w.add_circle(b, circle(1.2f, 8, true)); // a pick-up trigger
        w.set_velocity(b, {speed(rng), speed(rng)});
        units.push_back(b);
    }
    for (int i = 0; i < 30; ++i) {
        body_id b = w.create_body({.kind = body_kind::static_body, .position = {at(rng), at(rng)}});
        still_fixtures.push_back(i % 3 == 0 ? w.add_box(b, box({2, 0.5f}, 30.0f * static_cast<float>(i), 1, false))
                                            : w.add_circle(b, circle(0.3f, 4, i % 2 == 0)));
        still.push_back(b);
    }
    body_id floor = w.create_body({.kind = body_kind::static_body, .position = {0, 0}});
    w.add_box(floor, box({25, 25}, 0, 16, true));
    // Units at rest (their boxes are kept while they do not move), one of them pushed later.
    std::vector<body_id> resting;
    for (int i = 0; i < 4; ++i) {
        resting.push_back(
            w.create_body({.kind = body_kind::dynamic, .position = {-15.0f + 9.0f * static_cast<float>(i), 15}}));
        w.add_circle(resting.back(), circle(0.6f, 2, false));
    }

    auto agree = [&](const char* after) {
        std::uniform_real_distribution<float> radius(0, 10);
        for (int q = 0; q < 60; ++q) {
            const vec2 c{at(rng), at(rng)};
            const float r = radius(rng);
            const std::uint16_t mask = q % 3 == 0 ? 0xffff : static_cast<std::uint16_t>(2 | 4 | 8);
            const bool sensors = q % 2 == 0;
            const std::vector<fixture_id> grid = grid_overlap(w, c, r, mask, sensors);
            ASSERT_EQ(grid, box2d_overlap(w, c, r, mask, sensors)) << "after " << after << ", query " << q;
            std::vector<query_hit> unindexed;
            w.overlap_circle_unindexed(c, r, mask, sensors, unindexed);
            std::vector<fixture_id> ids;
            for (const query_hit& h : unindexed) ids.push_back(h.fixture);
            ASSERT_EQ(ids, grid) << "the query without the grid, after " << after << ", query " << q;
            // Known ground: the fixture found at a point contains it, and a fixture that says it contains a
            // point (removed, filtered away and disabled ones included) is one point_on would find there.
            const fixture_id ground = w.fixture_at(c, mask);
            ASSERT_EQ(ground != 0, w.point_on(c, mask)) << "after " << after << ", query " << q;
            if (ground != 0) {
                ASSERT_TRUE(w.fixture_contains(ground, c, mask)) << "after " << after;
            }
            for (const fixture_id f : still_fixtures)
                if (w.fixture_contains(f, c, mask)) {
                    ASSERT_TRUE(w.point_on(c, mask)) << "after " << after;
                }
            // The floor test, at the query's centre and on the rim of a unit (where a circle barely holds it).
            const vec2 rim = w.position(units[static_cast<std::size_t>(q) % units.size()]) + vec2{0.4999f, 0};
            for (vec2 p : {c, rim})
                ASSERT_EQ(w.point_on(p, mask), box2d_point_on(w, p, mask))
                    << "after " << after << ", point " << p.x << ", " << p.y;
        }
        // Each unit's centre lies in its own body circle unless that went or left the query.
        for (std::size_t i = 0; i < units.size(); ++i)
            for (const std::uint16_t mask : {std::uint16_t{2}, std::uint16_t{0xffff}}) {
                const vec2 p = w.position(units[i]);
                if (w.fixture_contains(unit_fixtures[i], p, mask)) {
                    ASSERT_TRUE(w.point_on(p, mask)) << "after " << after << ", unit " << i;
                }
            }
    };
    agree("building");
    for (int i = 0; i < 30; ++i) w.step(dt);
    agree("steps");
    w.set_transform(still[1], {3, 3}, 0);
    agree("a static body moved");
    w.set_transform(still[1], {-3, 5}, 0);
    w.step(dt);
    agree("a moved static body moved again");
    // Items flying to the hero: static bodies put step after step, now and then far, many times between two
    // queries, or reshaped where they are.
    for (int round = 0; round < 12; ++round) {
        for (int k = 1; k <= 7; k += 3) {
            const vec2 p = w.position(still[static_cast<std::size_t>(k)]);
            const float jump = round % 4 == 3 ? 9.0f : 0.4f;
            for (int put = 0; put < (round == 5 ? 40 : 1); ++put)
                w.set_transform(still[static_cast<std::size_t>(k)], {p.x + jump, p.y - jump * 0.5f}, 0);
        }
        if (round == 7) w.set_circle(still_fixtures[4], 1.5f, {});
        w.step(dt);
        agree("static bodies put again and again");
    }
    w.destroy_body(units[0]);
    w.remove_fixture(unit_fixtures[1]);
    w.add_circle(still[2], circle(2, 2, false));
    agree("fixtures removed and added");
    w.set_filter(unit_fixtures[3], 4, 0xffff);
    w.set_body_enabled(units[4], false);
    agree("a filter changed and a body disabled");
    w.set_circle(unit_fixtures[5], 3, {1, 0});
    w.set_circle(unit_fixtures[6], 4, {0, 0});
    w.set_circle(still_fixtures[5], 2.5f, {0.5f, 0}); // a still body that never moved
    agree("reshapes");
    w.set_body_enabled(units[4], true);
    w.set_kind(still[3], body_kind::dynamic);
    w.step(dt);
    agree("a body enabled again and a static body made dynamic");
    w.set_velocity(resting[1], {0, -5});
    for (int i = 0; i < 10; ++i) w.step(dt);
    agree("a unit at rest pushed");

    // A built grid follows fixtures coming, going and changing layers without a build; many such changes in a
    // row build it again. Each row: between two queries, on units, still bodies or both.
    struct churn {
        const char* what;
        int added, removed, refiltered, toggled;
        bool on_still, step;
    };
    const churn rows[] = {
        {"a weapon's hit box added and removed on the same unit", 1, 1, 0, 0, false, false},
        {"a few triggers added", 3, 0, 0, 0, false, true},
        {"layers changed", 0, 0, 6, 0, false, false},
        {"bodies disabled and enabled", 0, 0, 0, 4, false, true},
        {"items dropped on the floor and picked up", 4, 4, 0, 0, true, false},
        {"a wave: far more added than a grid keeps aside", 60, 0, 2, 0, false, true},
        {"a wave dying", 0, 50, 0, 0, false, true},
        {"everything at once", 10, 10, 10, 6, true, true},
    };
    std::vector<fixture_id> added_units, added_still;
    for (const churn& row : rows) {
        std::vector<fixture_id>& added = row.on_still ? added_still : added_units;
        const std::vector<body_id>& on = row.on_still ? still : units;
        for (int k = 0; k < row.added; ++k) {
            const body_id b = on[1 + static_cast<std::size_t>(k) % (on.size() - 1)];
            added.push_back(w.add_circle(b, circle(0.2f + 0.1f * static_cast<float>(k % 5),
                                                   static_cast<std::uint16_t>(2u << (k % 3)), k % 2 == 0)));
        }
        for (int k = 0; k < row.removed && !added.empty(); ++k) {
            w.remove_fixture(added.back());
            added.pop_back();
        }
        for (int k = 0; k < row.refiltered; ++k)
            w.set_filter(unit_fixtures[5 + static_cast<std::size_t>(k) % 20],
                         static_cast<std::uint16_t>(1u << (k % 4)), 0xffff);
        for (int k = 0; k < row.toggled; ++k) {
            const body_id b = units[10 + static_cast<std::size_t>(k)];
            w.set_body_enabled(b, false);
            if (k % 2 == 0) w.set_body_enabled(b, true);
        }
        if (row.step) w.step(dt);
        agree(row.what);
    }
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// The contacts a step begins and ends, as a set: which fixture pairs, begun or ended.
std::vector<std::tuple<bool, fixture_id, fixture_id>> contact_set(const std::vector<contact_event>& events) {
    std::vector<std::tuple<bool, fixture_id, fixture_id>> out;
    for (const contact_event& e : events) out.emplace_back(e.begin, std::min(e.a, e.b), std::max(e.a, e.b));
    std::sort(out.begin(), out.end());
    return out;
}

// A reshape moves only its own fixture's box in the broad phase. Against a world that refits every box of the
// body after each reshape (the body set to where it is), the same contacts begin and end in the same steps: a
// weapon's head wiggling and swinging around a walking hero among units, a house pulsing (growing past its
// margin, shrinking far inside it), and filters changed in the same frame.
TEST(physics_world, reshapes_begin_and_end_the_same_contacts_as_refitting_the_whole_body) {
    struct scene {
        physics_world w;
        body_id hero = 0, house_body = 0;
        fixture_id head = 0, house = 0;
        std::vector<body_id> units;
        std::vector<fixture_id> unit_fixtures;
    };
    auto build = [](scene& s) {
        s.hero = s.w.create_body({.kind = body_kind::dynamic, .position = {0, 0}, .user = 1});
        s.w.add_circle(s.hero, circle(0.5f, 1, false, 1));
        circle_def head = circle(0.45f, 8, true, 2);
        head.offset = {1.2f, 0};
        head.density = 0;
        head.mask = 2;
        s.head = s.w.add_circle(s.hero, head);
        s.house_body = s.w.create_body({.kind = body_kind::static_body, .position = {3, 1}, .user = 3});
        s.house = s.w.add_circle(s.house_body, circle(0.9f, 4, false, 3));
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.52f;
            body_id u = s.w.create_body({.kind = body_kind::dynamic,
                                         .position = {2.5f * std::cos(a), 2.5f * std::sin(a)},
                                         .user = 10u + i});
            s.unit_fixtures.push_back(s.w.add_circle(u, circle(0.4f, 2, false, 10u + i)));
            s.w.set_velocity(u, {-0.6f * std::cos(a), -0.6f * std::sin(a)});
            s.units.push_back(u);
        }
    };
    scene fast, full;
    build(fast);
    build(full);

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    float angle = 0, house_r = 0.9f;
    std::size_t events = 0;
    for (int step = 0; step < 400; ++step) {
        // Mostly small turns that stay in the head's margin, now and then a swing that leaves it.
        angle += unit(rng) < 0.3f ? 40.0f * unit(rng) : 0.6f * unit(rng);
        const float reach = 1.0f + 0.4f * unit(rng);
        const float head_r = unit(rng) < 0.1f ? 0.2f + unit(rng) : 0.45f;
        const vec2 offset = rotate_deg({reach, 0}, angle);
        const float r = unit(rng);
        house_r = r < 0.1f ? 1.6f : r < 0.2f ? 0.3f : house_r + 0.004f * (unit(rng) - 0.5f);
        const bool refilter = step % 37 == 5;
        const std::size_t who = static_cast<std::size_t>(step) % 12;
        const int blind = step % 23; // the head touches nothing for a step, then the units again
        for (scene* s : {&fast, &full}) {
            s->w.set_velocity(s->hero, {std::sin(0.05f * static_cast<float>(step)), 0.5f});
            if (step % 50 == 0)
                for (body_id u : s->units) s->w.set_velocity(u, -s->w.velocity(u));
            if (refilter) s->w.set_filter(s->unit_fixtures[who], 2, step % 2 ? 0xffff : 0xfffd);
            if (blind == 5 || blind == 6) s->w.set_filter(s->head, 8, blind == 5 ? 0 : 2);
            s->w.set_circle(s->head, head_r, offset);
            s->w.set_circle(s->house, house_r, {});
        }
        // The reference refreshes the boxes of both bodies every time.
        full.w.set_transform(full.hero, full.w.position(full.hero), full.w.angle_deg(full.hero));
        full.w.set_transform(full.house_body, {3, 1}, 0);
        fast.w.step(dt);
        full.w.step(dt);
        const auto got = fast.w.drain_events(), want = full.w.drain_events();
        events += want.size();
        EXPECT_EQ(contact_set(got), contact_set(want)) << "step " << step;
    }
    // The head met the units often; the bodies went the same way.
    EXPECT_GT(events, 100u);
    for (std::size_t i = 0; i < fast.units.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.w.position(fast.units[i])),
                  std::bit_cast<std::uint64_t>(full.w.position(full.units[i])));
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.w.position(fast.hero)),
              std::bit_cast<std::uint64_t>(full.w.position(full.hero)));
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A static body game code moves a little each step (an item flying to the hero) has its boxes made with room
// ahead. Against a world that puts it without (each move made through a far jump, which gives no room), the
// same contacts begin and end in the same steps while it flies through walking units, speeds up past the
// room, jumps, and lands among them.
TEST(physics_world, a_static_body_moved_step_by_step_begins_and_ends_the_same_contacts) {
    struct scene {
        physics_world w;
        std::vector<body_id> items;
    };
    auto build = [](scene& s) {
        for (int i = 0; i < 10; ++i) {
            body_id u = add_unit(s.w, {float(i % 5) * 1.1f - 2, float(i / 5) * 1.3f - 0.6f}, 0.45f, 10u + i);
            s.w.set_velocity(u, {0.3f * float(i % 3) - 0.3f, 0.4f - 0.2f * float(i % 4)});
        }
        for (int i = 0; i < 3; ++i)
            s.items.push_back(add_static_circle(s.w, {-4, float(i) - 1}, 0.3f, 4, true, 1u + i));
    };
    scene led, plain;
    build(led);
    build(plain);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<vec2> at{{-4, -1}, {-4, 0}, {-4, 1}};
    std::size_t events = 0;
    for (int step = 0; step < 300; ++step) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            const float r = unit(rng);
            // Mostly short moves, some too long for the room, a few jumps, and now and then resting (landed).
            const float len = r < 0.1f ? 0 : r < 0.8f ? 0.02f + 0.07f * unit(rng) : r < 0.95f ? 0.15f : 2.0f;
            const vec2 dir = rotate_deg({1, 0}, 30.0f * std::sin(0.05f * float(step) + float(i)));
            at[i] = at[i] + vec2{dir.x * len, dir.y * len};
            if (at[i].x > 4) at[i].x = -4;
            led.w.set_transform(led.items[i], at[i], 0);
            plain.w.set_transform(plain.items[i], {at[i].x + 50, at[i].y + 50}, 0);
            plain.w.set_transform(plain.items[i], at[i], 0);
        }
        led.w.step(dt);
        plain.w.step(dt);
        const auto want = plain.w.drain_events();
        events += want.size();
        EXPECT_EQ(contact_set(led.w.drain_events()), contact_set(want)) << "step " << step;
    }
    EXPECT_GT(events, 50u);
}

} // namespace
} // namespace engine
