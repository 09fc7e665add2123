#include "engine/physics/bare_twin.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

constexpr float dt = 0.02f;

// Units with heavy damping that the game drives every step, as its AI does: a twin that follows their velocities
// keeps moving them all, one left to coast lets them slow down until none moves, which is not the same work.
TEST(bare_twin, follows_the_velocities_the_game_sets_each_step) {
    physics_world w;
    std::vector<body_id> units;
    for (int i = 0; i < 12; ++i) {
        const body_id b =
            w.create_body({.kind = body_kind::dynamic,
                           .position = {static_cast<float>(i % 4) * 6, static_cast<float>(i / 4) * 6},
                           .linear_damping = 8});
        circle_def c;
        c.radius = 0.5f;
        w.add_circle(b, c);
        units.push_back(b);
    }
    auto drive = [&](int step) {
        for (std::size_t i = 0; i < units.size(); ++i)
            w.set_velocity(units[i], step % 20 < 10 ? vec2{3, static_cast<float>(i % 3) - 1} : vec2{-3, 1});
    };
    drive(0);
    bare_twin following, coasting;
    following.copy(w, dt);
    coasting.copy(w, dt);
    EXPECT_EQ(following.bodies(), 12);
    for (int s = 0; s < 60; ++s) {
        drive(s);
        w.step(dt);
        following.follow(w);
        following.step(1, dt);
        coasting.step(1, dt);
    }
    const bare_twin::motion game = bare_twin::world_motion(w);
    EXPECT_EQ(game.moving, 12);
    EXPECT_EQ(following.twin_motion().moving, game.moving);
    EXPECT_EQ(following.twin_motion().awake, game.awake);
    EXPECT_EQ(coasting.twin_motion().moving, 0) << "the damping should have stopped the bodies left to coast";
}

// Bodies made after the copy are not in the twin and destroyed ones keep coasting there: follow skips both.
TEST(bare_twin, follow_skips_bodies_made_or_destroyed_since_the_copy) {
    physics_world w;
    const body_id kept = w.create_body({.kind = body_kind::dynamic, .position = {0, 0}});
    const body_id gone = w.create_body({.kind = body_kind::dynamic, .position = {5, 0}});
    w.set_velocity(kept, {1, 0});
    w.set_velocity(gone, {1, 0});
    bare_twin twin;
    twin.copy(w, dt);
    w.destroy_body(gone);
    const body_id made = w.create_body({.kind = body_kind::dynamic, .position = {-5, 0}});
    w.set_velocity(made, {1, 0});
    twin.follow(w);
    twin.step(1, dt);
    EXPECT_EQ(twin.bodies(), 2);
    EXPECT_EQ(twin.twin_motion().moving, 2);
}

} // namespace
} // namespace engine
