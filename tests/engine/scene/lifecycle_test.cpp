/*
 * Checks how a scene drives its objects: the order of component callbacks, deferred destruction,
 * routines, transforms, calls by name and the reports of misuse. Tests build objects through the
 * scene_test fixture, move time on with run_frame or advance, and compare what the probes wrote to
 * a shared journal as "label:callback" entries. The journal is not part of any scene, so it is
 * cleared before the stretch a test looks at. Failures and asserts are gathered by local collector
 * objects, which must exist before the call that is meant to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene.h"
#include "probe.h"
#include "support/test_support.h"

using namespace engine;
using kolva_test::journal;
using kolva_test::probe;
using strings = std::vector<std::string>;

namespace {
// Each test gets a fixture, and so a scene, of its own. The scene is torn down after the test body
// and its probes still write disable and destroy entries then, which is why SetUp clears the
// journal.
struct scene_test : ::testing::Test {
    scene s;
    void SetUp() override { journal().clear(); }
    // Uses one label for both the object's name and the probe's journal entries. It returns the
    // probe; the object is reached through object(), for instance to pass it as the parent of
    // another.
    probe& make(const std::string& label, game_object* parent = nullptr) {
        return s.create(label, parent).add_component<probe>(label);
    }
    // One frame of 1/50 s: exactly one physics step.
    void frame() { s.run_frame({0.02, 1}); }
};

// Counts the 0.1 s waits its routine completes. The routine is started from on_enable, so enabling
// the component again begins a new one with a full wait ahead of it, while ticks carries on from
// its old value.
class routine_owner : public component {
    KOLVA_COMPONENT(routine_owner)
public:
    int ticks = 0;
    void on_enable() override { start_routine(tick()); }
    routine tick() {
        // Never finishes by itself, so a drop in the scene's routine count in these tests comes
        // from disabling or removing the owner.
        while (true) {
            co_await wait_seconds(0.1);
            ++ticks;
        }
    }
};
const class_desc& routine_owner::static_desc() {
    static const class_desc d = describe<routine_owner>("routine_owner").base<component>().done();
    return d;
}
} // namespace

TEST_F(scene_test, callbacks_run_in_the_documented_order) {
    make("a");
    // Create and enable run inside add_component, before any frame; start waits for the first
    // frame.
    EXPECT_EQ(journal(), (strings{"a:create", "a:enable"}));
    journal().clear();
    frame();
    EXPECT_EQ(journal(), (strings{"a:start", "a:fixed", "a:update", "a:late"}));
    journal().clear();
    s.run_frame({0.016, 0});
    EXPECT_EQ(journal(), (strings{"a:update", "a:late"})); // start only once; no step, no physics callback
}

TEST_F(scene_test, a_component_added_during_a_frame_starts_on_the_next) {
    probe& a = make("a");
    frame();
    journal().clear();
    make("b", &a.object());
    frame();
    // Picks only the entries that contain "b:", so the callbacks a receives in the same frame do
    // not matter. Start comes before the first fixed step.
    EXPECT_EQ(kolva_test::entries("b:"),
              (strings{"b:create", "b:enable", "b:start", "b:fixed", "b:update", "b:late"}));
}

TEST_F(scene_test, deactivating_a_parent_disables_the_subtree_and_activating_wakes_it) {
    probe& parent = make("p");
    make("c", &parent.object());
    frame();
    journal().clear();
    parent.object().set_active(false);
    // The callbacks run inside set_active, with no frame in between, parent before child.
    EXPECT_EQ(journal(), (strings{"p:disable", "c:disable"}));
    frame();
    EXPECT_EQ(journal().size(), 2u); // no callbacks while inactive
    journal().clear();
    parent.object().set_active(true);
    EXPECT_EQ(journal(), (strings{"p:enable", "c:enable"}));
}

TEST_F(scene_test, an_object_made_inactive_is_created_only_when_first_activated) {
    game_object& o = s.create("late");
    // Has to come before add_component: on an active object the probe would be created and enabled
    // at once.
    o.set_active(false);
    o.add_component<probe>("late");
    EXPECT_TRUE(journal().empty());
    o.set_active(true);
    EXPECT_EQ(journal(), (strings{"late:create", "late:enable"}));
}

TEST_F(scene_test, destroy_takes_effect_at_the_end_of_the_frame_with_the_children) {
    probe& parent = make("p");
    probe& child = make("c", &parent.object());
    // Handles are taken while the objects are alive; the checks below watch them turn empty once
    // the objects are gone.
    object_ref parent_ref = &parent.object(), child_ref = &child.object();
    ref<probe> child_probe = &child;
    frame();
    journal().clear();
    parent.object().destroy();
    EXPECT_TRUE(parent_ref); // still there for the rest of the frame
    EXPECT_TRUE(parent_ref->is_destroy_pending());
    frame();
    // Destroy was called on the parent only; the child goes with it, after it.
    EXPECT_EQ(kolva_test::entries("destroy"), (strings{"p:destroy", "c:destroy"}));
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(child_probe);
    EXPECT_EQ(s.object_count(), 0u);
    // A new object in the freed slot is not reached through the old handle.
    s.create("reuse");
    EXPECT_FALSE(parent_ref);
}

TEST_F(scene_test, a_removed_component_stops_its_routines_at_the_end_of_the_frame) {
    game_object& o = s.create("o");
    auto& r = o.add_component<routine_owner>();
    EXPECT_EQ(s.routines().count_owned_by(&r), 1u);
    o.remove_component(r);
    // Removal has two stages: lookups stop finding the component immediately, but it leaves the
    // object's list, and its routine the scene, by the end of the next frame.
    EXPECT_EQ(o.get_component<routine_owner>(), nullptr); // gone for lookups at once
    frame();
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(s.routines().count(), 0u);
}

TEST_F(scene_test, disabling_stops_routines_and_enabling_starts_them_afresh) {
    auto& r = s.create("o").add_component<routine_owner>();
    // Ten steps of 0.02 s cover two waits of 0.1 s, hence two ticks.
    for (int i = 0; i < 10; ++i) s.advance(0.02); // 0.2 s
    EXPECT_EQ(r.ticks, 2);
    r.set_enabled(false);
    // Disabling drops the routine at once, without waiting for a frame.
    EXPECT_EQ(s.routines().count(), 0u);
    for (int i = 0; i < 10; ++i) s.advance(0.02);
    EXPECT_EQ(r.ticks, 2);
    r.set_enabled(true);
    // The new routine waits its full 0.1 s: four steps reach 0.08 s and give no tick, the fifth
    // reaches 0.1 s and makes it three.
    for (int i = 0; i < 4; ++i) s.advance(0.02); // 0.08 s into the new routine
    EXPECT_EQ(r.ticks, 2);
    s.advance(0.02);
    EXPECT_EQ(r.ticks, 3);
}

TEST_F(scene_test, time_scale_zero_runs_frames_but_no_steps_or_scaled_time) {
    auto& r = s.create("o").add_component<routine_owner>();
    probe& p = make("p");
    // Scaled time stands still, so the routine's wait never ends and no physics step falls due.
    // Updates still run once per advance, and real time adds up to 50 * 0.02 = 1 s, compared with
    // a tolerance because the sum is rounded.
    s.clock().time_scale = 0;
    for (int i = 0; i < 50; ++i) s.advance(0.02);
    EXPECT_EQ(r.ticks, 0);
    EXPECT_EQ(s.clock().fixed_steps, 0u);
    EXPECT_EQ(p.updates, 50);
    EXPECT_DOUBLE_EQ(s.clock().time, 0);
    EXPECT_NEAR(s.clock().real_time, 1.0, 1e-9);
}

TEST_F(scene_test, hierarchy_lookups_and_world_transforms) {
    game_object& root = s.create("root");
    game_object& arm = s.create("arm", &root);
    game_object& hand = s.create("Hand_R", &arm);
    EXPECT_EQ(root.find("arm/Hand_R"), &hand);
    EXPECT_EQ(root.find("arm/none"), nullptr);
    EXPECT_EQ(root.find(""), &root);
    EXPECT_EQ(s.find("root/arm"), &arm);
    EXPECT_EQ(hand.path(), "root/arm/Hand_R");

    root.local_position = {10, 0, 0};
    root.local_euler.z = 90;
    root.local_scale = {2, 2, 2};
    arm.local_position = {1, 0, 0};
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), turns by 90 degrees to (0, 2, 0) and moves to (10, 2, 0).
    const vec3 p = arm.position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5); // rotated a quarter turn and doubled
    // Takes a world position, so the local one has to be worked out through the root's turn and
    // scale.
    arm.set_position({0, 0, 0});
    EXPECT_NEAR(arm.position().x, 0, 1e-5);
    EXPECT_NEAR(arm.position().y, 0, 1e-5);

    hand.set_parent(nullptr); // keeps the world position
    EXPECT_NEAR(hand.position().x, arm.position().x, 1e-5);
    EXPECT_EQ(s.roots().back(), &hand);
    EXPECT_EQ(arm.child_count(), 0u);
}

TEST_F(scene_test, calls_by_name_reach_every_component_that_has_the_operation) {
    game_object& o = s.create("o");
    auto& a = o.add_component<probe>();
    // Two probes on one object: each receives all three calls, so both end at 5 + 2 + 1 = 8.
    auto& b = o.add_component<probe>();
    o.add_component<routine_owner>(); // has no "hit": ignores it
    o.invoke("hit", 5);
    o.invoke("hit", 2.0f); // a whole number written as a float is converted
    o.invoke("hit", std::string("1"));
    EXPECT_EQ(a.hits, 8);
    EXPECT_EQ(b.hits, 8);
}

TEST_F(scene_test, a_call_that_reaches_nothing_fails_naming_caller_target_and_name) {
    // Puts "hit" among the operations known to the registry. That separates the first row, where a
    // component merely lacks a known operation, from the second, where the name belongs to no
    // class at all.
    class_registry::add(probe::static_desc());
    game_object& o = s.create("o");
    auto& a = o.add_component<probe>();
    o.add_component<routine_owner>();
    struct row {
        const char* what;
        std::string op;
        call_arg arg;
        std::vector<std::string_view> needles; // all in the one failure the call makes; none: no failure
    };
    // 3e9f has no fraction but exceeds the largest 32-bit int, 2147483647, so it is refused with
    // the same words as 2.5f.
    const std::vector<row> rows = {
        {"a receiver without an operation some class has ignores it", "hit", 1, {}},
        {"an operation no class describes", "no_such_operation", {}, {"no class describes", "no_such_operation"}},
        {"no argument where one is needed", "hit", {}, {"probe.hit needs a whole number"}},
        {"a float that is not whole", "hit", 2.5f, {"number 2.5", "is not a whole number"}},
        {"a float out of range", "hit", 3e9f, {"is not a whole number"}},
        {"a text that is no number", "hit", std::string("five"), {"text \"five\"", "is not a whole number"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The probe is shared by the rows and the first one does raise its count, so each row
        // compares with the count at its own start.
        const int before = a.hits;
        kolva_test::call_failures failures;
        o.invoke(r.op, r.arg);
        if (r.needles.empty()) {
            EXPECT_TRUE(failures.all().empty());
            continue;
        }
        ASSERT_EQ(failures.all().size(), 1u);
        const std::string text = failures.all()[0].text();
        for (std::string_view n : r.needles) EXPECT_NE(text.find(n), std::string::npos) << text;
        // The failure carries the source file of the invoke call, so this text has to change if
        // the file is renamed.
        EXPECT_NE(text.find("lifecycle_test.cpp:"), std::string::npos) << "names the caller: " << text;
        EXPECT_EQ(failures.all()[0].target, "o");
        EXPECT_EQ(a.hits, before) << "a failed call calls nothing";
    }
}

TEST_F(scene_test, a_class_looked_up_by_a_name_no_class_has_fails) {
    class_registry::add(probe::static_desc());
    kolva_test::call_failures failures;
    EXPECT_EQ(class_registry::lookup("probe"), &probe::static_desc());
    EXPECT_TRUE(failures.all().empty());
    // "prob" is the beginning of a registered name; only a full match counts.
    EXPECT_EQ(class_registry::lookup("prob"), nullptr);
    EXPECT_EQ(failures.count({"no class is named \"prob\"", "lifecycle_test.cpp:"}), 1);
}

TEST_F(scene_test, a_failed_call_is_logged_once) {
    game_object& o = s.create("o");
    kolva_test::call_failures failures;
    kolva_test::log_capture logs;
    // The same call from the same place, three times: the handler is told of each, the log gets a
    // single line.
    for (int i = 0; i < 3; ++i) o.invoke("no_such_operation");
    EXPECT_EQ(failures.all().size(), 3u) << "each one reaches the handler";
    EXPECT_EQ(std::count_if(logs.lines().begin(), logs.lines().end(),
                            [](const std::string& l) { return l.find("no_such_operation") != std::string::npos; }),
              1);
}

TEST_F(scene_test, a_class_described_twice_is_an_assert_failure_and_the_first_stays) {
    class_registry::add(probe::static_desc());
    class_registry::add(probe::static_desc()); // the same description again is fine
    // A separate description object under a name already taken. It is static so that it stays
    // alive for the rest of the run, whatever the registry does with the reference.
    static const class_desc other = describe<probe>("probe").done();
    kolva_test::assert_failures asserts;
    class_registry::add(other);
    EXPECT_EQ(asserts.count({"described twice", "probe"}), 1);
    EXPECT_EQ(class_registry::find("probe"), &probe::static_desc());
}

TEST_F(scene_test, tearing_down_the_scene_destroys_everything_with_callbacks) {
    {
        scene local;
        auto& p = local.create("x").add_component<probe>("x");
        local.create("y", &p.object()).add_component<routine_owner>();
    }
    // No frame was run, so there is no start entry. The scene's destructor disables an enabled
    // component before destroying it.
    EXPECT_EQ(kolva_test::entries("x:"), (strings{"x:create", "x:enable", "x:disable", "x:destroy"}));
}

namespace {
// Each one that goes asks for another to go, a hundred times over: more destroys than the scene's passes.
class breeder : public engine::component {
    KOLVA_COMPONENT(breeder)
public:
    // Shared by all instances, because each link of the chain is a new component. It must be set
    // before the first one is destroyed.
    static inline int left = 0;
    void on_destroy() override {
        // Creates the next object and marks it for destruction while the scene is still destroying
        // this one, so there is more to destroy after every pass until the count runs out.
        if (--left > 0) world().create("next").add_component<breeder>().object().destroy();
    }
};
const engine::class_desc& breeder::static_desc() {
    static const auto d = engine::describe<breeder>("breeder").base<engine::component>().done();
    return d;
}
} // namespace

TEST_F(scene_test, broken_preconditions_are_assert_failures) {
    kolva_test::assert_failures asserts;
    object_ref gone = &s.create("gone");
    gone->destroy();
    s.advance(1.0 / 60);
    // Calls the operator by name to get the raw pointer: reading an empty handle raises the assert
    // and yields null, and nothing is dereferenced here.
    EXPECT_EQ(gone.operator->(), nullptr);
    EXPECT_EQ(asserts.count({"an empty handle is read", "lifecycle_test.cpp"}), 0) << "the place is the header's";
    EXPECT_EQ(asserts.count({"an empty handle is read"}), 1);

    // Long enough to outlast the 64 passes the assert speaks of; a short chain would settle and
    // report nothing.
    breeder::left = 100;
    s.create("first").add_component<breeder>().object().destroy();
    s.advance(1.0 / 60);
    EXPECT_EQ(asserts.count({"64 passes without settling", "scene.cpp"}), 1);
}
