// The scene's kept answers against the slow way of finding them: world places against the walk through the
// parents, handles against a search of the object's components, the component lists against the objects
// alive, after each change that must make a kept answer go stale.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "probe.h"
#include "support/test_support.h"

using namespace engine;
using kolva_test::probe;

namespace {

// The world place the slow way: every read walks up through the parents.
vec3 slow_scale(const game_object& o) {
    if (!o.parent()) return o.local_scale;
    const vec3 p = slow_scale(*o.parent());
    return {p.x * o.local_scale.x, p.y * o.local_scale.y, p.z * o.local_scale.z};
}
float slow_angle(const game_object& o) { return o.local_euler.z + (o.parent() ? slow_angle(*o.parent()) : 0.0f); }
vec3 slow_position(const game_object& o) {
    if (!o.parent()) return o.local_position;
    const vec3 p = slow_position(*o.parent());
    const vec3 s = slow_scale(*o.parent());
    const vec2 r = rotate_deg({o.local_position.x * s.x, o.local_position.y * s.y}, slow_angle(*o.parent()));
    return {p.x + r.x, p.y + r.y, p.z + o.local_position.z * s.z};
}

// Bit for bit: the kept place must be the very value the walk gives, or the game's state would drift.
void expect_same_place(const game_object& o, const std::string& after) {
    SCOPED_TRACE(o.path() + " after " + after);
    const vec3 p = o.position(), want = slow_position(o);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(want.x)) << p.x << " " << want.x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(want.y)) << p.y << " " << want.y;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p.z), std::bit_cast<std::uint32_t>(want.z)) << p.z << " " << want.z;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(o.world_angle()), std::bit_cast<std::uint32_t>(slow_angle(o)));
    const vec3 sc = o.lossy_scale(), want_sc = slow_scale(o);
    EXPECT_TRUE(sc.x == want_sc.x && sc.y == want_sc.y && sc.z == want_sc.z);
    const vec2 up = o.up(), want_up = rotate_deg({0, 1}, slow_angle(o));
    EXPECT_TRUE(up.x == want_up.x && up.y == want_up.y) << up.x << "," << up.y;
}

struct cache_test : ::testing::Test {
    scene s;
    void SetUp() override { kolva_test::journal().clear(); }
    void frame() { s.run_frame({0.02, 1}); }
};

} // namespace

TEST_F(cache_test, world_places_follow_every_change_of_a_local_value_or_a_parent) {
    game_object& root = s.create("root");
    game_object& arm = s.create("arm", &root);
    game_object& hand = s.create("hand", &arm);
    game_object& other = s.create("other");
    root.local_position = {10, 2, -1};
    root.local_euler.z = 30;
    arm.local_position = {1, 0.5f, 0.25f};
    arm.local_scale = {2, 3, 1};
    hand.local_position = {0.3f, -1, 0};
    other.local_position = {-4, 7, 0};
    other.local_euler.z = -75;

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"moving the root", [&] { root.local_position.x += 1.5f; }},
        {"turning the root", [&] { root.local_euler.z = 121; }},
        {"scaling the middle", [&] { arm.local_scale.y = -0.5f; }},
        {"moving the middle in height", [&] { arm.local_position.z = 3; }},
        {"turning the hand itself", [&] { hand.local_euler.z = 45; }},
        {"a world position set on the hand",
         [&] {
             hand.set_position({5, 5, 1});
         }},
        {"a world angle set on the middle", [&] { arm.set_world_angle(200); }},
        {"the hand under another parent, keeping its place", [&] { hand.set_parent(&other); }},
        {"the hand under another parent, keeping its local values", [&] { hand.set_parent(&arm, false); }},
        {"the middle made a root", [&] { arm.set_parent(nullptr, false); }},
        {"the middle back under the root", [&] { arm.set_parent(&root, false); }},
        {"a turn back to minus zero", [&] { root.local_euler.z = -0.0f; }},
        {"a value changed and changed back",
         [&] {
             root.local_position.y = 9;
             (void)hand.position();
             root.local_position.y = 2;
         }},
    };
    for (const auto& [what, change] : changes) {
        for (game_object* o : {&root, &arm, &hand, &other}) (void)o->position(); // the places are kept
        change();
        for (game_object* o : {&root, &arm, &hand, &other}) expect_same_place(*o, what);
    }
}

TEST_F(cache_test, a_world_position_set_under_a_turned_parent_gives_the_locals_of_the_walk) {
    game_object& root = s.create("root");
    game_object& arm = s.create("arm", &root);
    game_object& hand = s.create("hand", &arm);
    root.local_euler.z = 33;
    arm.local_position = {2, -1, 0.5f};
    arm.local_scale = {1.5f, -2, 1};
    // Angles whose turn back differs from a plain negation if cos were not even or sin not odd.
    const float angles[] = {0, 90, -90, 180, 1e-3f, -0.0f, 359.9f, 12345.6f, -77.7f};
    const vec3 targets[] = {{0, 0, 0}, {5, 5, 1}, {-3.25f, 0.125f, -2}, {1e4f, -1e4f, 0}};
    for (float angle : angles)
        for (const vec3& target : targets) {
            arm.local_euler.z = angle;
            (void)hand.position(); // the parent's turn is kept
            hand.set_position(target);
            // The locals the walk gives: the parent's place, then turning back by its angle.
            const vec3 p = slow_position(arm), sc = slow_scale(arm);
            const vec2 r = rotate_deg({target.x - p.x, target.y - p.y}, -slow_angle(arm));
            auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
            const vec3 want{div(r.x, sc.x), div(r.y, sc.y), div(target.z - p.z, sc.z)};
            SCOPED_TRACE("angle " + std::to_string(angle));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(hand.local_position.x), std::bit_cast<std::uint32_t>(want.x));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(hand.local_position.y), std::bit_cast<std::uint32_t>(want.y));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(hand.local_position.z), std::bit_cast<std::uint32_t>(want.z));
        }
}

TEST_F(cache_test, a_place_is_made_again_under_a_new_parent_in_a_reused_slot) {
    game_object& a = s.create("a");
    a.local_position = {3, 0, 0};
    game_object& child = s.create("child", &a);
    child.local_position = {1, 1, 0};
    expect_same_place(child, "first read");
    const object_id old = a.id();
    child.set_parent(nullptr, false);
    a.destroy();
    frame();
    game_object& b = s.create("b"); // takes the freed slot, possibly the freed memory too
    EXPECT_EQ(b.id().index, old.index);
    EXPECT_NE(b.id().generation, old.generation);
    b.local_position = {-8, 2, 0};
    b.local_euler.z = 90;
    child.set_parent(&b, false);
    expect_same_place(child, "moving under the new object");
}

TEST_F(cache_test, handles_read_what_a_search_of_the_objects_finds) {
    game_object& a = s.create("a");
    game_object& b = s.create("b", &a);
    game_object& c = s.create("c");
    probe& pa = a.add_component<probe>("pa");
    probe& pa2 = a.add_component<probe>("pa2");
    probe& pb = b.add_component<probe>("pb");
    probe& pc = c.add_component<probe>("pc");

    struct held {
        std::string name;
        ref<probe> r;
        object_ref object;
        std::uint64_t serial;
    };
    std::vector<held> handles;
    for (probe* p : {&pa, &pa2, &pb, &pc}) handles.push_back({p->label, p, &p->object(), serial_of(p)});
    // What the handle must read: the component of that serial among its object's components, if the object
    // is still there.
    auto check = [&](const std::string& after) {
        for (const held& h : handles) {
            SCOPED_TRACE(h.name + " after " + after);
            EXPECT_EQ(static_cast<component*>(h.r.get()), find_component_by_serial(h.object.get(), h.serial));
            EXPECT_EQ(h.r.object().get(), h.object.get());
        }
    };

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a frame", [&] { frame(); }},
        {"deactivating an object", [&] { c.set_active(false); }},
        {"disabling a component", [&] { pb.set_enabled(false); }},
        {"removing a component, before the end of the frame", [&] { a.remove_component(pa2); }},
        {"removing a component, after the frame", [&] { frame(); }},
        {"destroying a parent, before the end of the frame", [&] { a.destroy(); }},
        {"destroying a parent, after the frame", [&] { frame(); }},
        {"new objects and components in the freed slots",
         [&] {
             for (int i = 0; i < 4; ++i) s.create("new" + std::to_string(i)).add_component<probe>("new");
         }},
    };
    check("nothing");
    for (const auto& [what, change] : changes) {
        change();
        check(what);
    }
    // The end state itself: only the component on the object never destroyed is left.
    EXPECT_EQ(handles[0].r.get(), nullptr);
    EXPECT_EQ(handles[1].r.get(), nullptr);
    EXPECT_EQ(handles[2].r.get(), nullptr);
    EXPECT_EQ(handles[3].r.get(), &pc);
    // The new objects took the freed slots, so the stale handles were read against other occupants.
    bool reused = false;
    for (game_object* o : s.roots()) reused = reused || o->id().index == handles[0].object.id().index;
    EXPECT_TRUE(reused);
}

TEST_F(cache_test, component_lists_and_callbacks_keep_the_order_of_the_living_after_many_leave) {
    // Enough objects that the lists close their gaps several times on the way.
    std::vector<game_object*> objects;
    std::vector<probe*> probes;
    for (int i = 0; i < 60; ++i) {
        objects.push_back(&s.create("o" + std::to_string(i)));
        probes.push_back(&objects.back()->add_component<probe>("p" + std::to_string(i)));
    }
    std::vector<bool> alive(objects.size(), true);
    frame();
    for (int round = 0; round < 4; ++round) {
        // Every third living one goes, by destroying its object or removing the component.
        int n = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (!alive[i] || n++ % 3 != 0) continue;
            if (i % 2 == 0)
                objects[i]->destroy();
            else
                objects[i]->remove_component(*probes[i]);
            alive[i] = false;
        }
        frame();
        kolva_test::journal().clear();
        frame();
        std::vector<component*> want;
        std::vector<std::string> want_updates;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (alive[i]) {
                want.push_back(probes[i]);
                want_updates.push_back(probes[i]->label + ":update");
            }
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(s.all_components(), want);
        EXPECT_EQ(s.components_of(probe::static_desc()), want);
        EXPECT_EQ(kolva_test::entries(":update"), want_updates);
    }
}

TEST_F(cache_test, stopping_an_owner_stops_only_its_routines_and_the_rest_keep_their_order) {
    std::vector<std::string> ran;
    // A coroutine lambda's captures dangle once it waits: the list and the name go as parameters.
    struct runner {
        static routine run(std::vector<std::string>* out, std::string name) {
            while (true) {
                out->push_back(name);
                co_await next_frame();
            }
        }
    };
    scheduler& sch = s.routines();
    int owners[6];
    std::vector<routine_id> ids;
    for (int round = 0; round < 3; ++round)
        for (int o = 0; o < 6; ++o)
            ids.push_back(
                sch.start(runner::run(&ran, std::to_string(o) + "." + std::to_string(round)), &owners[o]));
    sch.stop_owned_by(&owners[1]);
    sch.stop_owned_by(&owners[4]);
    sch.stop(ids[0]); // 0.0
    sch.stop_owned_by(&owners[5]);
    int unknown = 0;
    sch.stop_owned_by(&unknown); // owns nothing: nothing changes
    ran.clear();
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"2.0", "3.0", "0.1", "2.1", "3.1", "0.2", "2.2", "3.2"}));
    EXPECT_EQ(sch.count(), 8u);
    EXPECT_EQ(sch.count_owned_by(&owners[0]), 2u);
    EXPECT_EQ(sch.count_owned_by(&owners[1]), 0u);
    EXPECT_FALSE(sch.is_running(ids[0]));
    EXPECT_TRUE(sch.is_running(ids[2]));
    // Started again after the stops (the scheduler reuses what the stopped ones left): they run last.
    const routine_id again = sch.start(runner::run(&ran, "1.again"), &owners[1]);
    EXPECT_TRUE(sch.is_running(again));
    ran.clear();
    frame();
    EXPECT_EQ(ran.back(), "1.again");
    EXPECT_EQ(ran.size(), 9u);
    sch.stop_owned_by(&owners[0]);
    sch.stop_owned_by(&owners[2]);
    sch.stop_owned_by(&owners[3]);
    ran.clear();
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"1.again"}));
}
