#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/engine_classes.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/rigidbody.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Writes the trigger callbacks its object receives: "enter:<other object>@<physics step>".
class trigger_log : public component {
    KOLVA_COMPONENT(trigger_log)
public:
    std::vector<std::string> seen;
    std::vector<float> own_x; // the object's x when the callback came

    void on_trigger_enter(collider& other) override { note("enter", other); }
    void on_trigger_exit(collider& other) override { note("exit", other); }

private:
    void note(const char* what, collider& other) {
        seen.push_back(std::string(what) + ":" + other.object().name() + "@" +
                       std::to_string(clock().fixed_steps));
        own_x.push_back(object().position().x);
    }
};

const class_desc& trigger_log::static_desc() {
    static const class_desc d = describe<trigger_log>("trigger_log").base<component>().done();
    return d;
}

constexpr int layer_unit = 9, layer_item = 10;

struct physics_scene : ::testing::Test {
    scene s;

    void frame() { s.run_frame({0.02, 1}); }
    std::uint64_t clock_steps() const { return s.clock().fixed_steps; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A unit: a dynamic body with a solid circle, walking at the given velocity.
    game_object& unit(const char* name, vec2 at, vec2 velocity, float radius = 0.5f) {
        game_object& o = s.create(name);
        o.local_position = {at.x, at.y, -0.25f};
        o.set_layer(layer_unit);
        o.add_component<trigger_log>();
        o.add_component<rigidbody>().set_velocity(velocity);
        o.add_component<circle_collider>().radius = radius;
        return o;
    }
    // A still trigger circle (an item) with no rigidbody.
    game_object& item(const char* name, vec2 at, float radius = 1) {
        game_object& o = s.create(name);
        o.local_position = {at.x, at.y, 0};
        o.set_layer(layer_item);
        o.add_component<trigger_log>();
        auto& c = o.add_component<circle_collider>();
        c.radius = radius;
        c.is_trigger = true;
        c.refit();
        return o;
    }
    static const std::vector<std::string>& log_of(game_object& o) { return o.get_component<trigger_log>()->seen; }
};

// The hero's body walks through an item: both objects hear the enter, then the exit, after the steps that
// made them, with their objects already where the step put them.
TEST_F(physics_scene, walking_through_a_trigger_reaches_both_objects_after_the_step) {
    game_object& hero = unit("hero", {-3.05f, 0}, {5, 0});
    game_object& orb = item("orb", {0, 0});
    frames(60);
    // A step reports the contacts of the positions it starts from: the gap of 1.55 closes in step 16, the hero
    // clears the orb in step 46.
    EXPECT_EQ(log_of(hero), (std::vector<std::string>{"enter:orb@17", "exit:orb@47"}));
    EXPECT_EQ(log_of(orb), (std::vector<std::string>{"enter:hero@17", "exit:hero@47"}));
    const auto& x = hero.get_component<trigger_log>()->own_x;
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], -3.05f + 17 * 0.1f, 1e-4);
    EXPECT_NEAR(x[1], -3.05f + 47 * 0.1f, 1e-4);
    EXPECT_NEAR(hero.position().x, -3.05f + 60 * 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(hero.position().z, -0.25f); // the step moves x and y only
}

TEST_F(physics_scene, a_disabled_collider_stops_reporting) {
    // Disabled before the meeting: nothing, either side.
    {
        game_object& hero = unit("hero", {-3.05f, 0}, {5, 0});
        game_object& orb = item("orb", {0, 0});
        hero.get_component<circle_collider>()->set_enabled(false);
        frames(60);
        EXPECT_TRUE(log_of(hero).empty());
        EXPECT_TRUE(log_of(orb).empty());
        hero.destroy();
        orb.destroy();
        frame();
    }
    // Disabled while inside: one exit each, after the next step; enabled again: an enter after the next step.
    game_object& hero = unit("hero", {-0.5f, 0}, {});
    game_object& orb = item("orb", {0, 0});
    frame();
    ASSERT_EQ(log_of(orb).size(), 1u);
    const auto base = clock_steps();
    orb.get_component<circle_collider>()->set_enabled(false);
    EXPECT_EQ(log_of(orb).size(), 1u);
    frames(3);
    EXPECT_EQ(log_of(hero), (std::vector<std::string>{"enter:orb@" + std::to_string(base),
                                                      "exit:orb@" + std::to_string(base + 1)}));
    EXPECT_EQ(log_of(orb).back(), "exit:hero@" + std::to_string(base + 1));
    orb.get_component<circle_collider>()->set_enabled(true);
    frames(2);
    EXPECT_EQ(log_of(hero).back(), "enter:orb@" + std::to_string(base + 4));
    EXPECT_EQ(log_of(hero).size(), 3u);
}

// A weapon on a child object, with no rigidbody of its own, rides on the hero's body at the child's place
// (its local position and radius scaled by the hero's scale) and sweeps what the body itself passes by.
TEST_F(physics_scene, a_child_trigger_follows_its_parents_body) {
    game_object& hero = unit("hero", {-3, 0}, {5, 0});
    hero.local_scale = {2, 2, 2};
    game_object& weapon = s.create("weapon", &hero);
    weapon.local_position = {0, 0.75f, 0}; // 1.5 above the hero in the world
    weapon.add_component<trigger_log>();
    auto& blade = weapon.add_component<circle_collider>();
    blade.radius = 0.15f; // 0.3 in the world
    blade.is_trigger = true;
    blade.refit();
    auto* body = hero.get_component<rigidbody>();
    EXPECT_EQ(blade.attached_rigidbody(), body);
    EXPECT_EQ(blade.body(), body->body());
    EXPECT_EQ(s.physics().body_count(), 1u);

    // A post above the hero's path: the body (radius 1 at this scale) passes 1.5 below it untouched.
    game_object& post = s.create("post");
    post.local_position = {0, 1.5f, 0};
    post.add_component<trigger_log>();
    post.add_component<circle_collider>().radius = 0.25f;
    frames(30);

    EXPECT_NEAR(weapon.position().x, -3 + 30 * 0.1f, 1e-4);
    // They overlap while |x| < 0.55: from the step starting at x -0.5 (step 26) to the one starting at 0.6
    // (step 37). The callbacks reach the weapon's own object, not the hero's.
    EXPECT_EQ(log_of(weapon), (std::vector<std::string>{"enter:post@26"}));
    EXPECT_EQ(log_of(post), (std::vector<std::string>{"enter:weapon@26"}));
    EXPECT_TRUE(log_of(hero).empty());
    frames(20);
    EXPECT_EQ(log_of(weapon), (std::vector<std::string>{"enter:post@26", "exit:post@37"}));

    // The weapon is found where it is now, as the weapon's collider on the weapon object.
    auto hits = overlap_circle(s, weapon.position().xy(), 0.05f, 0xffff);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].coll, &blade);
    EXPECT_EQ(hits[0].object, &weapon);
}

TEST_F(physics_scene, a_colliders_radius_follows_its_objects_scale) {
    game_object& rock = s.create("rock");
    auto& c = rock.add_component<circle_collider>();
    c.radius = 0.5f;
    c.offset = {1, 0};
    c.refit();
    // Its centre sits at the offset, 1 to the right; the probe point is 0.8 beyond that.
    EXPECT_TRUE(overlap_circle(s, {1.8f, 0}, 0.01f, 0xffff).empty());
    rock.local_scale = {2, 1, 1}; // the larger of x and y counts; the offset scales too
    EXPECT_TRUE(overlap_circle(s, {2.8f, 0}, 0.01f, 0xffff).empty()); // not yet: fitted before the step
    frame();
    EXPECT_FLOAT_EQ(c.world_radius(), 1);
    EXPECT_EQ(overlap_circle(s, {2.8f, 0}, 0.01f, 0xffff).size(), 1u);
    EXPECT_TRUE(overlap_circle(s, {3.1f, 0}, 0.01f, 0xffff).empty());
}

TEST_F(physics_scene, a_unit_growing_inside_a_trigger_neither_leaves_nor_reenters_it) {
    game_object& hero = unit("hero", {0.8f, 0}, {});
    game_object& orb = item("orb", {0, 0}, 0.5f);
    frame();
    ASSERT_EQ(log_of(orb).size(), 1u);
    for (float k : {1.2f, 1.5f, 2.0f}) {
        hero.local_scale = {k, k, k};
        frame();
    }
    EXPECT_EQ(log_of(orb).size(), 1u);
    EXPECT_EQ(log_of(hero).size(), 1u);
}

// Deactivating an object takes its body out of the world; activating it makes one where the object is then.
TEST_F(physics_scene, an_inactive_object_has_no_body) {
    game_object& hero = unit("hero", {0, 0}, {1, 0});
    game_object& orb = item("orb", {10, 0});
    EXPECT_EQ(s.physics().body_count(), 2u);
    hero.set_active(false);
    EXPECT_EQ(s.physics().body_count(), 1u);
    EXPECT_TRUE(overlap_circle(s, {0, 0}, 0.1f, 0xffff).empty());
    hero.local_position = {10, 0, 0};
    hero.set_active(true);
    EXPECT_EQ(s.physics().body_count(), 2u);
    EXPECT_EQ(hero.get_component<rigidbody>()->velocity(), (vec2{1, 0})); // kept across
    auto hits = overlap_circle(s, {10, 0}, 0.1f, layer_bit(layer_unit));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, &hero);
    frame();
    EXPECT_EQ(log_of(orb), (std::vector<std::string>{"enter:hero@1"}));

    // A collider whose rigidbody is switched off stays in the world on a static body of its own.
    hero.get_component<rigidbody>()->set_enabled(false);
    EXPECT_EQ(hero.get_component<circle_collider>()->attached_rigidbody(), nullptr);
    EXPECT_EQ(overlap_circle(s, hero.position().xy(), 0.1f, layer_bit(layer_unit)).size(), 1u);
    EXPECT_EQ(s.physics().body_count(), 2u);
}

TEST_F(physics_scene, game_code_moving_an_object_teleports_its_body) {
    game_object& hero = unit("hero", {0, 0}, {});
    game_object& wall = s.create("wall");
    auto& box = wall.add_component<box_collider>();
    box.size = {1, 4};
    box.refit();
    hero.local_position = {5, 5, 0};
    wall.local_position = {-5, 0, 0};
    wall.local_euler.z = 90; // now 4 wide and 1 high
    frame();
    EXPECT_EQ(s.physics().position(hero.get_component<rigidbody>()->body()), (vec2{5, 5}));
    EXPECT_TRUE(point_on(s, {-6.9f, 0}, 0xffff));
    EXPECT_FALSE(point_on(s, {-5, 0.6f}, 0xffff));
    EXPECT_TRUE(point_on(s, {5, 5.4f}, layer_bit(layer_unit)));
}

// A body the solver loses (its velocity not a number) goes back to its last place, standing, and the rays that
// start from it answer nothing instead of failing.
TEST_F(physics_scene, a_body_that_is_no_longer_a_number_is_put_back_where_it_was) {
    game_object& u = unit("slime", {2, 3}, {1, 0});
    frame();
    const vec2 before = u.position().xy();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s.physics().set_velocity(u.get_component<rigidbody>()->body(), {nan, nan});
    frames(2);
    EXPECT_EQ(u.position().xy(), before);
    EXPECT_EQ(u.get_component<rigidbody>()->velocity(), (vec2{0, 0}));
    EXPECT_TRUE(ray_cast(s, {nan, 0}, {1, 1}, 0xffff).empty());
    EXPECT_EQ(s.physics().recoveries(), 1u);

    // Wedged in a house that was put onto it: it comes back beside the house, not inside it, and every time
    // it is lost counts.
    game_object& house = s.create("house");
    house.local_position = {before.x + 0.3f, before.y, 0};
    house.add_component<circle_collider>().radius = 0.63f;
    frame();
    s.physics().set_velocity(u.get_component<rigidbody>()->body(), {nan, nan});
    frames(3);
    const vec2 now = u.position().xy();
    EXPECT_GE((now - house.position().xy()).length(), 0.5f + 0.63f - 0.01f);
    EXPECT_LT((now - before).length(), 3.0f); // nearby
    EXPECT_EQ(s.physics().recoveries(), 2u);
}

// The world steps without continuous collision. A unit driven into a wall or a house every step, at a walk, at
// the fastest a hero goes (sprinting out of a spin, about 14 units a second) and well beyond it, straight on and
// at a slant, with the smallest body radius of the units, stays on its own side.
TEST_F(physics_scene, a_unit_driven_at_a_wall_or_a_house_never_passes_through) {
    struct target {
        const char* name;
        bool wall; // a box 1 thick at x = 0, else a static circle of radius 0.63 at the origin
    };
    for (const target t : {target{"wall", true}, target{"house", false}})
        for (const float speed : {5.0f, 14.0f, 20.0f})
            for (const float slant : {0.0f, 0.5f})
                for (const float radius : {0.35f, 0.5f}) {
                    SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(speed) + " slant " +
                                 std::to_string(slant) + " radius " + std::to_string(radius));
                    game_object& block = s.create(t.name);
                    if (t.wall) {
                        block.add_component<box_collider>().size = {1, 40};
                    } else {
                        block.add_component<circle_collider>().radius = 0.63f;
                    }
                    const vec2 dir = vec2{1, t.wall ? slant : 0}.normalized();
                    game_object& u = unit("runner", {-4, t.wall ? 0.0f : slant * 0.5f}, dir * speed, radius);
                    auto* rb = u.get_component<rigidbody>();
                    float furthest = -4, nearest = 4;
                    for (int i = 0; i < 100; ++i) {
                        rb->set_velocity(dir * speed); // pushed on every step, as movement does
                        frame();
                        furthest = std::max(furthest, u.position().x);
                        nearest = std::min(nearest, u.position().xy().length());
                    }
                    // The unit's centre never gets inside the wall or the house; head-on it stays in front.
                    if (t.wall) {
                        EXPECT_LT(furthest, -0.5f);
                    } else {
                        EXPECT_GT(nearest, 0.63f);
                        if (slant == 0) {
                            EXPECT_LT(u.position().x, 0.0f);
                        }
                    }
                    u.destroy();
                    block.destroy();
                    frame();
                }
}

// A still trigger that game code grows, shrinks or carries (an item flying to the hero lies on a static body of
// its own) begins and ends its contacts in the step right after the change, at its new size and place.
TEST_F(physics_scene, a_trigger_that_game_code_reshapes_or_carries_meets_units_in_the_next_step) {
    game_object& hero = unit("hero", {0, 0}, {});
    game_object& orb = item("orb", {3, 0}, 0.5f);
    auto& c = *orb.get_component<circle_collider>();
    frame();
    EXPECT_TRUE(log_of(hero).empty());
    const auto step = [&] { return "@" + std::to_string(clock_steps()); };

    c.radius = 2.6f; // reaches the hero's rim (0.5) at 3
    frame();
    EXPECT_EQ(log_of(hero), (std::vector<std::string>{"enter:orb" + step()}));
    c.radius = 2.4f;
    frame();
    EXPECT_EQ(log_of(hero).back(), "exit:orb" + step());
    orb.local_scale = {1.1f, 1, 1}; // 2.64 in the world
    frame();
    EXPECT_EQ(log_of(hero).back(), "enter:orb" + step());
    c.radius = 0.5f;
    orb.local_scale = {1, 1, 1};
    frame();
    EXPECT_EQ(log_of(hero).back(), "exit:orb" + step());

    // Carried through the hero, 0.4 a frame from x = 3.1 to x = -2.9: inside while |x| < 1.
    std::vector<std::string> want = log_of(hero);
    for (int i = 1; i <= 15; ++i) {
        const float x = 3.1f - 0.4f * static_cast<float>(i);
        const bool was_inside = std::abs(x + 0.4f) < 1, inside = std::abs(x) < 1;
        orb.local_position.x = x;
        frame();
        if (inside != was_inside) want.push_back((inside ? "enter:orb" : "exit:orb") + step());
    }
    EXPECT_EQ(want.size(), 6u);
    EXPECT_EQ(log_of(hero), want);
    EXPECT_EQ(log_of(orb).size(), want.size());
}

TEST_F(physics_scene, queries_answer_with_colliders_and_objects) {
    game_object& floor = s.create("floor");
    floor.set_layer(8);
    floor.local_scale = {2, 2, 1};
    auto& ground = floor.add_component<box_collider>();
    ground.size = {10, 4}; // 20 × 8 in the world
    ground.is_trigger = true;
    ground.mask = 0;
    ground.refit();
    game_object& near_wall = s.create("near");
    near_wall.local_position = {3, 0, 0};
    near_wall.add_component<circle_collider>();
    game_object& far_wall = s.create("far");
    far_wall.local_position = {6, 0, 0};
    far_wall.add_component<circle_collider>();

    auto hits = ray_cast(s, {0, 0}, {10, 0}, layer_bit(0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &near_wall);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4);
    EXPECT_EQ(hits[1].object, &far_wall);
    EXPECT_EQ(hits[1].coll, far_wall.get_component<circle_collider>());
    EXPECT_TRUE(ray_cast(s, {1, 1}, {1, 1}, 0xffff, true).empty());

    EXPECT_TRUE(point_on(s, {9.9f, 3.9f}, layer_bit(8)));
    EXPECT_FALSE(point_on(s, {10.1f, 0}, layer_bit(8)));

    auto around = overlap_circle(s, {4.5f, 0}, 2, 0xffff);
    ASSERT_EQ(around.size(), 3u); // in the order they were made
    EXPECT_EQ(around[0].object, &floor);
    EXPECT_EQ(around[1].object, &near_wall);
    EXPECT_EQ(around[2].object, &far_wall);
    EXPECT_EQ(overlap_circle(s, {4.5f, 0}, 2, 0xffff, false).size(), 2u);
}

// Templates configure the components; masks may name layers from the content's layer table.
TEST(physics_templates, components_are_configured_from_content) {
    register_engine_classes();
    content_library content{KOLVA_FIXTURES "/content"};
    scene s{&content};
    json_doc doc = parse_json_doc(R"({"name": "slime", "layer": "unit", "components": [
        {"type": "rigidbody", "kind": "kinematic", "mass": 2.5, "linear_damping": 0.5},
        {"type": "circle_collider", "radius": 0.75, "offset": [0, 1], "is_trigger": true,
         "mask": ["unit", "item"]},
        {"type": "box_collider", "size": [2, 3], "angle": 30, "mask": 3}]})",
                                  "unit/slime.json");
    game_object& o = s.instantiate_node(doc, "", nullptr);
    auto* rb = o.get_component<rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->kind, body_kind::kinematic);
    EXPECT_EQ(s.physics().kind(rb->body()), body_kind::kinematic);
    EXPECT_FLOAT_EQ(rb->linear_damping, 0.5f);
    auto* c = o.get_component<circle_collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->radius, 0.75f);
    EXPECT_TRUE(c->is_trigger);
    EXPECT_EQ(c->mask, (1 << 9) | (1 << 10));
    EXPECT_EQ(c->category(), 1 << 9);
    EXPECT_EQ(c->attached_rigidbody(), rb);
    auto* b = o.get_component<box_collider>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mask, 3);
    EXPECT_EQ(b->size, (vec2{2, 3}));

    struct bad_case {
        const char* mask;
        const char* says;
    } cases[] = {
        {R"(["unit", "ghost"])", "unknown layer \"ghost\""},
        {"-1", "from 0 to 65535"},
        {"[9]", "only names"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.mask);
        json_doc d = parse_json_doc(std::string(R"({"components": [{"type": "circle_collider", "mask": )") +
                                        bad.mask + "}]}",
                                    "unit/bad.json");
        try {
            s.instantiate_node(d, "", nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const content_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("unit/bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST(physics_templates, layer_names_need_a_layer_table) {
    EXPECT_EQ(parse_layer_mask(json(6), nullptr), 6);
    EXPECT_THROW(parse_layer_mask(json("unit"), nullptr), value_error);
    EXPECT_EQ(layer_bit(15), 1 << 15);
    EXPECT_EQ(layer_bit(16), 0);
}

} // namespace

// A collider is fitted again before the step after any change it depends on, wherever in its tree the change
// is made, on a static body of its own and riding on a parent's body, in a tree deeper than a fit remembers
// in one piece: after the frame it is found at the place and size its objects now give it, and nowhere else.
TEST(physics_refit, every_change_a_collider_depends_on_reaches_the_physics_by_the_next_step) {
    struct rig {
        game_object *map, *holder, *middle, *thing, *elsewhere;
        circle_collider* coll;
    };
    struct change {
        const char* name;
        void (*apply)(rig&);
    };
    const change changes[] = {
        {"nothing", [](rig&) {}},
        {"its object moved",
         [](rig& r) {
             r.thing->local_position += vec3{1.5f, -0.5f, 0};
         }},
        {"its object turned", [](rig& r) { r.thing->local_euler.z += 90; }},
        {"its object scaled",
         [](rig& r) {
             r.thing->local_scale = {2, 1.5f, 1};
         }},
        {"a middle parent moved",
         [](rig& r) {
             r.middle->local_position += vec3{0, 2, 0};
         }},
        {"a middle parent turned", [](rig& r) { r.middle->local_euler.z -= 45; }},
        {"a middle parent scaled",
         [](rig& r) {
             r.middle->local_scale = {0.5f, 0.5f, 1};
         }},
        {"the holder moved",
         [](rig& r) {
             r.holder->local_position += vec3{-3, 1, 0};
         }},
        {"the root moved and scaled",
         [](rig& r) {
             r.map->local_position = {2, 2, 0};
             r.map->local_scale = {1.5f, 1.5f, 1};
         }},
        {"its radius", [](rig& r) { r.coll->radius = 0.4f; }},
        {"its offset",
         [](rig& r) {
             r.coll->offset = {-0.5f, 0.25f};
         }},
        {"put under another parent", [](rig& r) { r.thing->set_parent(r.elsewhere, false); }},
        {"moved while switched off, then on",
         [](rig& r) {
             r.coll->set_enabled(false);
             r.thing->local_position += vec3{2, 0, 0};
             r.coll->set_enabled(true);
         }},
        {"its object moved back and forth in one frame",
         [](rig& r) {
             r.thing->local_position += vec3{5, 0, 0};
             r.thing->local_position -= vec3{4, 0, 0};
         }},
    };
    const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    for (const int depth : {2, 12}) // objects between the holder and the collider's object
        for (const bool on_body : {false, true})
            for (const change& c : changes) {
                SCOPED_TRACE(std::string(c.name) + (on_body ? " (on the holder's body)" : " (a body of its own)") +
                             ", " + std::to_string(depth) + " deep");
                scene s;
                rig r{};
                r.map = &s.create("map");
                r.holder = &s.create("holder", r.map);
                r.holder->local_position = {1, 0, 0};
                if (on_body) r.holder->add_component<rigidbody>();
                game_object* at = r.holder;
                for (int i = 0; i < depth; ++i) {
                    at = &s.create(names[i], at);
                    at->local_position = {0.25f, 0, 0};
                    if (i == 1) r.middle = at;
                }
                r.thing = &s.create("thing", at);
                r.thing->local_position = {0.5f, 0.5f, 0};
                r.elsewhere = &s.create("elsewhere", r.map);
                r.elsewhere->local_position = {-6, 4, 0};
                r.elsewhere->local_euler.z = 30;
                r.coll = &r.thing->add_component<circle_collider>();
                r.coll->radius = 0.3f;
                r.coll->offset = {0.5f, 0};
                s.run_frame({0.02, 1});
                const vec2 old_centre = r.thing->position().xy() + rotate_deg({0.5f, 0}, r.thing->world_angle());

                c.apply(r);
                s.run_frame({0.02, 1});
                const vec3 scale = r.thing->lossy_scale();
                const vec2 centre =
                    r.thing->position().xy() +
                    rotate_deg({r.coll->offset.x * scale.x, r.coll->offset.y * scale.y}, r.thing->world_angle());
                const float radius = r.coll->world_radius();
                auto found = [&](vec2 p) {
                    for (const collider_hit& h : overlap_circle(s, p, 0.01f, 0xffff))
                        if (h.coll == r.coll) return true;
                    return false;
                };
                EXPECT_TRUE(found(centre));
                EXPECT_TRUE(found(centre + vec2{radius - 0.03f, 0}));
                EXPECT_TRUE(found(centre - vec2{0, radius - 0.03f}));
                EXPECT_FALSE(found(centre + vec2{radius + 0.03f, 0}));
                EXPECT_FALSE(found(centre - vec2{0, radius + 0.03f}));
                if ((old_centre - centre).length() > 2 * radius + 0.05f) {
                    EXPECT_FALSE(found(old_centre));
                }
            }
}
