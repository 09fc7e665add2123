#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "event_log.h"

using namespace engine;
using kolva_test::event_log;

namespace {

// Layer 0 walks and flinches by parameters; layer 1 swings with its blow at 0.45 of 0.5 s.
constexpr const char* rig = R"({
  "parameters": [
    { "name": "attack", "type": "float", "default": 1 },
    { "name": "move", "type": "float" },
    { "name": "run", "type": "bool" },
    { "name": "hurt", "type": "trigger" },
    { "name": "cancel", "type": "trigger" },
    { "name": "mood", "type": "int" }
  ],
  "layers": [
    { "name": "body", "default": "idle",
      "states": [
        { "name": "idle", "length": 1, "loop": true, "events": [ { "at": 0.5, "name": "Step" } ] },
        { "name": "walk", "length": 1, "loop": true },
        { "name": "run", "length": 1, "loop": true },
        { "name": "sulk", "length": 1, "loop": true },
        { "name": "flinch", "length": 0.5 },
        { "name": "windup", "length": 1, "events": [ { "at": 0.8, "name": "Late" } ] }
      ],
      "transitions": [
        { "from": "*", "to": "flinch", "when": [ { "parameter": "hurt" } ] },
        { "from": "flinch", "to": "idle", "exit_time": 1 },
        { "from": "*", "to": "run", "when": [ { "parameter": "run", "is": true } ] },
        { "from": "run", "to": "idle", "when": [ { "parameter": "run", "is": false } ] },
        { "from": "idle", "to": "walk", "when": [ { "parameter": "move", "greater": 0.5 } ] },
        { "from": "walk", "to": "idle", "when": [ { "parameter": "move", "less": 0.1 } ] },
        { "from": "idle", "to": "sulk", "when": [ { "parameter": "mood", "equals": 2 } ] },
        { "from": "windup", "to": "idle", "exit_time": 0.5 }
      ] },
    { "name": "action", "default": "none",
      "states": [
        { "name": "none", "loop": true },
        { "name": "attack", "length": 0.5, "speed_parameter": "attack",
          "events": [ { "at": 0.45, "name": "Attack" } ] }
      ],
      "transitions": [
        { "from": "attack", "to": "none", "exit_time": 1 },
        { "from": "*", "to": "none", "when": [ { "parameter": "cancel" } ] }
      ] }
  ]
})";

struct animator_test : ::testing::Test {
    std::shared_ptr<const anim_controller> controller =
        std::make_shared<const anim_controller>(anim_controller::parse(parse_json_doc(rig, "anim/rig.json")));
    scene s;
    game_object& model = s.create("model");
    animator& ani = model.add_component<animator>();
    event_log& events = model.add_component<event_log>();

    void SetUp() override {
        class_registry::add(event_log::static_desc()); // the class the animation events name
        ani.set_controller(controller);
    }
    // Runs the scene for the seconds in frames of at most `frame` seconds.
    void run(double seconds, double frame = 1.0 / 16) {
        while (seconds > 1e-12) {
            const double dt = std::min(seconds, frame);
            s.advance(dt);
            seconds -= dt;
        }
    }
};

} // namespace

TEST_F(animator_test, a_looping_state_fires_its_event_once_on_every_pass) {
    // Frames of 1/16 s land exactly on the moment 0.5: it fires on the frame that reaches it, not before.
    run(7.0 / 16);
    EXPECT_EQ(events.count("Step"), 0);
    run(1.0 / 16);
    EXPECT_EQ(events.count("Step"), 1);
    run(2.5); // to 3.0 s: passes two and three
    EXPECT_EQ(events.times("Step"), (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_DOUBLE_EQ(ani.normalized_time(0), 3.0);
}

TEST_F(animator_test, a_frame_that_jumps_over_the_moment_fires_it_once) {
    ani.play("attack", 1);
    s.advance(0.25); // 0 → 0.5 of the swing, over the blow at 0.45
    EXPECT_EQ(events.count("Attack"), 1);
    s.advance(0.25); // to the end: the swing gives way to "none"
    EXPECT_EQ(events.count("Attack"), 1);
    EXPECT_EQ(ani.current_state(1), "none");

    // One long step over several passes of a looping state fires once per pass: idle 0.5 → 3.5.
    events.clear();
    ani.update(3.0);
    EXPECT_EQ(events.count("Step"), 3);
}

TEST_F(animator_test, a_state_left_before_its_moment_fires_nothing) {
    struct way {
        const char* name;
        std::function<void(animator&)> leave;
    };
    const way ways[] = {
        {"played away", [](animator& a) { a.play("none", 1); }},
        {"a trigger's transition", [](animator& a) { a.set_trigger("cancel"); }},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        events.clear();
        ani.play("attack", 1, 0.0f);
        run(0.2); // 0.4 of the swing, short of the blow
        w.leave(ani);
        run(1.0);
        EXPECT_EQ(ani.current_state(1), "none");
        EXPECT_EQ(events.count("Attack"), 0);
    }

    // An exit time crossed inside one frame switches there: the rest of the frame plays the next state.
    events.clear();
    ani.play("windup", 0);
    ani.update(1.0); // windup to 0.5, then idle for 0.5 s
    EXPECT_EQ(events.count("Late"), 0);
    EXPECT_EQ(events.count("Step"), 1);
    EXPECT_EQ(ani.current_state(0), "idle");
    EXPECT_DOUBLE_EQ(ani.normalized_time(0), 0.5);
}

TEST_F(animator_test, speed_moves_the_hit_moment) {
    struct pace {
        float attack; // the state's speed parameter
        float speed;  // the animator's global speed
        double hit;   // seconds from the start of the swing to its blow
    };
    const pace paces[] = {{1, 1, 0.225}, {3, 1, 0.075}, {0.5f, 1, 0.45}, {1, 2, 0.1125}};
    for (const pace& p : paces) {
        SCOPED_TRACE(testing::Message() << "attack " << p.attack << ", speed " << p.speed);
        events.clear();
        ani.set_float("attack", p.attack);
        ani.speed = p.speed;
        ani.play("attack", 1, 0.0f);
        run(p.hit - 0.005, 0.01);
        EXPECT_EQ(events.count("Attack"), 0);
        run(0.01, 0.01);
        EXPECT_EQ(events.count("Attack"), 1);
        run(1.0);
    }

    // Speeding up mid-swing brings the blow closer: 0.2 s at 1 reaches 0.4, and at 3 the last 0.05 before
    // the blow takes 0.0083 s.
    events.clear();
    ani.speed = 1;
    ani.set_float("attack", 1);
    ani.play("attack", 1, 0.0f);
    run(0.2, 0.05);
    ani.set_float("attack", 3);
    run(0.0075, 0.0075);
    EXPECT_EQ(events.count("Attack"), 0);
    run(0.001, 0.001);
    EXPECT_EQ(events.count("Attack"), 1);
}

TEST_F(animator_test, transitions_follow_the_parameters) {
    struct row {
        const char* name;
        std::function<void(animator&)> set;
        const char* state;
    };
    const row rows[] = {
        {"float at the threshold", [](animator& a) { a.set_float("move", 0.5f); }, "idle"},
        {"float above", [](animator& a) { a.set_float("move", 0.6f); }, "walk"},
        {"float back below",
         [](animator& a) {
             a.play("walk");
             a.set_float("move", 0.05f);
         },
         "idle"},
        {"float not yet below",
         [](animator& a) {
             a.play("walk");
             a.set_float("move", 0.1f);
         },
         "walk"},
        {"bool true from any state",
         [](animator& a) {
             a.play("sulk");
             a.set_bool("run", true);
         },
         "run"},
        {"bool false",
         [](animator& a) {
             a.play("run");
             a.set_bool("run", false);
         },
         "idle"},
        {"trigger", [](animator& a) { a.set_trigger("hurt"); }, "flinch"},
        {"trigger reset before use",
         [](animator& a) {
             a.set_trigger("hurt");
             a.reset_trigger("hurt");
         },
         "idle"},
        {"int equal", [](animator& a) { a.set_integer("mood", 2); }, "sulk"},
        {"int other", [](animator& a) { a.set_integer("mood", 3); }, "idle"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        animator& a = s.create("fresh").add_component<animator>();
        a.set_controller(controller);
        r.set(a);
        s.advance(1.0 / 60);
        EXPECT_EQ(a.current_state(0), r.state);
    }

    // A trigger is used up by the transition that takes it: the flinch plays once and stays over.
    ani.set_trigger("hurt");
    run(0.1);
    EXPECT_EQ(ani.current_state(0), "flinch");
    EXPECT_FALSE(ani.is_trigger_set("hurt"));
    run(0.5);
    EXPECT_EQ(ani.current_state(0), "idle");

    // A transition from any state does not re-enter its own target while its condition holds.
    ani.set_bool("run", true);
    run(0.5);
    EXPECT_EQ(ani.current_state(0), "run");
    EXPECT_NEAR(ani.normalized_time(0), 0.5, 1e-9);
}

TEST_F(animator_test, a_time_scale_of_zero_freezes_it) {
    ani.play("attack", 1);
    s.clock().time_scale = 0;
    ani.set_trigger("hurt");
    run(1.0, 0.25);
    EXPECT_EQ(events.count("Attack"), 0);
    EXPECT_DOUBLE_EQ(ani.normalized_time(1), 0.0);
    EXPECT_EQ(ani.current_state(0), "idle"); // no switch either

    s.clock().time_scale = 1;
    run(0.25, 0.25);
    EXPECT_EQ(events.count("Attack"), 1);
    EXPECT_EQ(ani.current_state(0), "flinch");
}

TEST_F(animator_test, playing_the_current_state_again_carries_on_unless_given_a_time) {
    ani.play("attack", 1);
    run(0.125);
    ani.play("attack", 1);
    EXPECT_DOUBLE_EQ(ani.normalized_time(1), 0.25);
    ani.play("attack", 1, 0.0f);
    EXPECT_DOUBLE_EQ(ani.normalized_time(1), 0.0);

    // Started right at an event's moment, the state fires it.
    ani.play("idle", 0, 0.5f);
    s.advance(1.0 / 60);
    EXPECT_EQ(events.count("Step"), 1);
}
