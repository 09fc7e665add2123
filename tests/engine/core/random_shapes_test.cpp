#include "engine/core/random_shapes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct shape_case {
    const char* name;
    std::function<engine::vec3(engine::random_source&)> draw;
    float max_radius, min_radius;
    // The share of points within half the radius: a quarter of a disc, an eighth of a ball, none of a sphere.
    float inner_share;
};

engine::vec3 flat(engine::vec2 p) { return {p.x, p.y, 0}; }

// Every shape stays inside its bounds and spreads its points evenly: a radius drawn without the square root,
// or a point pushed out by the wrong length, shows in the inner share.
TEST(RandomShapes, PointsFallInsideAndSpreadEvenly) {
    const shape_case cases[] = {
        {"circle", [](engine::random_source& r) { return flat(engine::inside_unit_circle(r)); }, 1, 0, 0.25f},
        {"circle polar", [](engine::random_source& r) { return flat(engine::inside_unit_circle_polar(r)); }, 1, 0,
         0.25f},
        {"ball", [](engine::random_source& r) { return engine::inside_unit_sphere(r); }, 1, 0, 0.125f},
        {"sphere", [](engine::random_source& r) { return engine::on_unit_sphere(r); }, 1.0001f, 0.9999f, 0},
    };
    constexpr int draws = 20000;
    for (const auto& c : cases) {
        engine::random_source r(7);
        int inner = 0;
        engine::vec3 sum{};
        for (int i = 0; i < draws; ++i) {
            const engine::vec3 p = c.draw(r);
            const float l = p.length();
            ASSERT_LE(l, c.max_radius) << c.name;
            ASSERT_GE(l, c.min_radius) << c.name;
            if (l <= 0.5f) ++inner;
            sum = sum + p;
        }
        EXPECT_NEAR(static_cast<float>(inner) / draws, c.inner_share, 0.015f) << c.name;
        EXPECT_NEAR(sum.x / draws, 0, 0.02f) << c.name;
        EXPECT_NEAR(sum.y / draws, 0, 0.02f) << c.name;
        EXPECT_NEAR(sum.z / draws, 0, 0.02f) << c.name;
    }
}

// The polar draw takes exactly two numbers from the source, so whatever draws after it sees the same sequence
// however the point fell.
TEST(RandomShapes, PolarDrawTakesTwoNumbers) {
    engine::random_source a(11), b(11);
    for (int i = 0; i < 100; ++i) {
        engine::inside_unit_circle_polar(a);
        b.next_u64();
        b.next_u64();
        ASSERT_EQ(a.next_u64(), b.next_u64()) << "draw " << i;
    }
}

} // namespace
