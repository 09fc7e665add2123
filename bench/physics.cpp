// The physics layer under a farm map's load: about 100 obstacles (static circles), 30 units walking (dynamic
// circles), 20 pickups (static sensors) and the floor (one sensor box).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/rigidbody.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// One bit per layer, so that masks can be joined with |. The bit positions match the layer numbers
// that farm_scene_frame passes to set_layer: 0 floor, 1 unit, 2 item, 3 obstacle.
constexpr std::uint16_t layer_floor = 1 << 0, layer_unit = 1 << 1, layer_item = 1 << 2, layer_obstacle = 1 << 3;

struct farm {
    physics_world world;
    std::vector<body_id> units;
    // Runs parallel to units: headings[i] is the velocity of units[i], so both must grow together
    // and keep the same order.
    std::vector<vec2> headings;

    farm() {
        // A fixed pseudo-random layout, the same every run.
        unsigned s = 12345;
        auto next = [&s] {
            // A linear congruential generator that relies on unsigned wrap-around. The next line
            // takes 16 bits from the middle of the state and divides by 65535, so results lie
            // between 0 and 1 with both ends possible.
            s = s * 1103515245u + 12345u;
            return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
        };
        body_def ground_def;
        ground_def.kind = body_kind::static_body;
        body_id ground = world.create_body(ground_def);
        box_def floor;
        // Half extents of 25 make a 50 x 50 floor around the origin. Obstacle centres stay within
        // 24 of it on each axis and their radius is at most 1, so they reach its edge at the
        // furthest.
        floor.half_extents = {25, 25};
        floor.sensor = true;
        floor.category = layer_floor;
        world.add_box(ground, floor);
        auto add_static = [&](vec2 at, float radius, std::uint16_t category, bool sensor) {
            body_id b = world.create_body({.kind = body_kind::static_body, .position = at});
            circle_def c;
            c.radius = radius;
            c.category = category;
            c.sensor = sensor;
            world.add_circle(b, c);
        };
        for (int i = 0; i < 100; ++i)
            add_static({next() * 48 - 24, next() * 48 - 24}, 0.4f + next() * 0.6f, layer_obstacle, false);
        for (int i = 0; i < 20; ++i) add_static({next() * 40 - 20, next() * 40 - 20}, 0.3f, layer_item, true);
        for (int i = 0; i < 30; ++i) {
            body_id u =
                world.create_body({.kind = body_kind::dynamic, .position = {next() * 40 - 20, next() * 40 - 20}});
            circle_def c;
            c.radius = 0.5f;
            c.category = layer_unit;
            // The floor layer is left out of the mask; the benchmarks ask about the floor with
            // point_on instead.
            c.mask = layer_unit | layer_item | layer_obstacle;
            world.add_circle(u, c);
            units.push_back(u);
            // A random angle over the full circle (2 pi). Its cosine and sine form a unit vector,
            // scaled to speed 5, which is 0.1 per step of 0.02 when nothing is in the way.
            float a = next() * 6.2831853f;
            headings.push_back(vec2{std::cos(a), std::sin(a)} * 5.0f);
        }
        // Let the population settle into its contacts.
        for (int i = 0; i < 50; ++i) step();
    }

    // Sets velocities, steps the world, then turns back the units that have gone too far out. A
    // changed heading takes effect at the next call, when the velocities are set again.
    void step() {
        // Units move by velocity, set again every step as their controllers do.
        for (std::size_t i = 0; i < units.size(); ++i) world.set_velocity(units[i], headings[i]);
        world.step(0.02f);
        for (std::size_t i = 0; i < units.size(); ++i) {
            vec2 p = world.position(units[i]);
            // Forces the heading back towards the middle instead of just flipping its sign. At x =
            // 23 a heading of 3 becomes -3, and a heading of -3 stays -3, so a unit still outside
            // on the next step is not turned outward again.
            if (std::abs(p.x) > 22) headings[i].x = -std::abs(headings[i].x) * (p.x > 0 ? 1.0f : -1.0f);
            if (std::abs(p.y) > 22) headings[i].y = -std::abs(headings[i].y) * (p.y > 0 ? 1.0f : -1.0f);
        }
        benchmark::DoNotOptimize(world.drain_events());
    }
};

void farm_step(benchmark::State& state) {
    // Built before the loop, so the layout and the settling steps are not timed.
    farm f;
    for (auto _ : state) f.step();
}
BENCHMARK(farm_step);

// 1,000 searches of radius 3 around the units over units, items and obstacles (the attack and AI searches).
void farm_overlap_1000(benchmark::State& state) {
    farm f;
    std::size_t found = 0;
    for (auto _ : state) {
        for (int q = 0; q < 1000; ++q) {
            // The world is not stepped inside the loop, so every iteration repeats the same
            // searches. With 30 units, 1,000 queries give the first ten units 34 searches and the
            // others 33.
            vec2 c = f.world.position(f.units[static_cast<std::size_t>(q) % f.units.size()]);
            auto hits = f.world.overlap_circle(c, 3, layer_unit | layer_item | layer_obstacle);
            found += hits.size();
            benchmark::DoNotOptimize(hits);
        }
    }
    // found adds up over all iterations, so it is divided by the queries made in total: 12,000
    // hits in 2 iterations would give 6 per query.
    state.counters["hits_per_query"] =
        benchmark::Counter(static_cast<double>(found) / (1000.0 * static_cast<double>(state.iterations())));
}
BENCHMARK(farm_overlap_1000);

// 1,000 lines of sight of length 4 against obstacles, and 1,000 grounded tests.
void farm_ray_and_floor_1000(benchmark::State& state) {
    farm f;
    for (auto _ : state) {
        for (int q = 0; q < 1000; ++q) {
            vec2 c = f.world.position(f.units[static_cast<std::size_t>(q) % f.units.size()]);
            // The offset {4, 1} makes the ray about 4.12 long. The floor test below runs once per
            // ray, so an iteration holds 2,000 queries.
            benchmark::DoNotOptimize(f.world.ray_cast(c, c + vec2{4, 1}, layer_obstacle));
            benchmark::DoNotOptimize(f.world.point_on(c, layer_floor));
        }
    }
}
BENCHMARK(farm_ray_and_floor_1000);

// The same population as scene objects: one frame with one physics step, so the bridge's work around the step
// (bodies following moved objects, colliders re-fitted, objects following bodies, triggers delivered) counts.
// Each unit carries a weapon trigger on a child, as heroes do.
void farm_scene_frame(benchmark::State& state) {
    scene s;
    // The same seed, generator and order of draws as in farm, so both benchmarks work on the same
    // layout. A draw added or moved in one of them has to be matched in the other.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    game_object& ground = s.create("floor");
    ground.set_layer(0);
    auto& floor = ground.add_component<box_collider>();
    // The full size here, where box_def in farm takes half extents; both describe the same 50 x 50
    // floor.
    floor.size = {50, 50};
    floor.is_trigger = true;
    floor.mask = 0;
    auto add_static = [&](vec2 at, float radius, int layer, bool trigger) {
        game_object& o = s.create("thing");
        o.local_position = {at.x, at.y, 0};
        o.set_layer(layer);
        auto& c = o.add_component<circle_collider>();
        c.radius = radius;
        c.is_trigger = trigger;
        c.refit();
    };
    for (int i = 0; i < 100; ++i) add_static({next() * 48 - 24, next() * 48 - 24}, 0.4f + next() * 0.6f, 3, false);
    for (int i = 0; i < 20; ++i) add_static({next() * 40 - 20, next() * 40 - 20}, 0.3f, 2, true);
    // Plain pointers to components that belong to the scene; nothing destroys the units during the
    // run, so they stay valid.
    std::vector<rigidbody*> units;
    std::vector<vec2> headings;
    for (int i = 0; i < 30; ++i) {
        game_object& u = s.create("unit");
        u.local_position = {next() * 40 - 20, next() * 40 - 20, 0};
        u.set_layer(1);
        units.push_back(&u.add_component<rigidbody>());
        u.add_component<circle_collider>().mask = layer_unit | layer_item | layer_obstacle;
        game_object& weapon = s.create("weapon", &u);
        // Relative to the unit, so the trigger sits one length unit from its centre and is carried
        // along as the unit moves.
        weapon.local_position = {0, 1, 0};
        auto& blade = weapon.add_component<circle_collider>();
        blade.radius = 0.4f;
        blade.is_trigger = true;
        float a = next() * 6.2831853f;
        headings.push_back(vec2{std::cos(a), std::sin(a)} * 5.0f);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            // Headings are corrected before the velocity is set, so a turn takes effect in this
            // very frame, while farm::step applies it one step later.
            vec2 p = units[i]->object().position().xy();
            if (std::abs(p.x) > 22) headings[i].x = -std::abs(headings[i].x) * (p.x > 0 ? 1.0f : -1.0f);
            if (std::abs(p.y) > 22) headings[i].y = -std::abs(headings[i].y) * (p.y > 0 ? 1.0f : -1.0f);
            units[i]->set_velocity(headings[i]);
        }
        // Advances by 0.02 s, the same length as the step in farm, so the two timings can be
        // compared.
        s.run_frame({0.02, 1});
    }
}
BENCHMARK(farm_scene_frame);

} // namespace
