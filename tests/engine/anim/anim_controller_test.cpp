/*
 * Checks animation controllers from both ends: the messages for faulty JSON, and the states and
 * events that sound ones produce when played. The error tests compare the start of a
 * content_error's text with a file and line, then look for a phrase in the rest. The playing tests
 * set parameters on an animator, advance the scene in frames of 1/60 s, and read back state names
 * and the counts of an event_log on the same object. Templates come from the fixtures folder,
 * while the `shipped` tests load the game's own content. Objects made within one test share its
 * scene, so each advance moves them all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/anim_classes.h"
#include "engine/anim/animator.h"
#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "event_log.h"

using namespace engine;
using kolva_test::event_log;

namespace {

// When nothing is thrown the result is a text that begins with no file name, so the caller's
// comparison fails and prints it. Only content_error is caught.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const content_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Runs the scene in frames of 1/60 s.
void run(scene& s, double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.2 s gives 12 frames even if the
    // product comes out a hair below 12, and 1.0 / 60 gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) s.advance(1.0 / 60);
}

} // namespace

TEST(anim_controller, bad_controllers_name_the_file_the_line_and_what_was_expected) {
    struct bad_case {
        const char* text;
        const char* where;
        const char* says;
    };
    const bad_case cases[] = {
        {R"({
  "layers": [
    { "states": [
      { "name": "idle", "lenght": 1 }
    ] }
  ]
})",
         "anim/bad.json:4:", "unknown key \"lenght\""},
        {R"({
  "layers": [
    { "states": [ { "name": "idle" } ],
      "transitions": [
        { "from": "idle", "to": "jump", "exit_time": 1 }
      ] }
  ]
})",
         "anim/bad.json:5:", "no state \"jump\""},
        {R"({
  "parameters": [ { "name": "death", "type": "bool" } ],
  "layers": [
    { "states": [ { "name": "idle" }, { "name": "death" } ],
      "transitions": [
        { "from": "*", "to": "death", "when": [ { "parameter": "death", "greater": 0 } ] }
      ] }
  ]
})",
         "anim/bad.json:6:", "expected \"is\": true or false"},
        {R"({
  "parameters": [ { "name": "run", "type": "bool" } ],
  "layers": [
    { "states": [ { "name": "idle", "speed_parameter": "run" } ] }
  ]
})",
         "anim/bad.json:4:", "\"run\" is not a float parameter"},
        {R"({
  "layers": [
    { "states": [
      { "name": "attack", "events": [ { "name": "Attack",
                                         "at": 1.5 } ] }
    ] }
  ]
})",
         "anim/bad.json:5:", "normalised moment from 0 to 1"},
        {R"({
  "layers": [
    { "states": [ { "name": "idle" }, { "name": "walk" } ],
      "transitions": [
        { "from": "idle", "to": "walk" }
      ] }
  ]
})",
         "anim/bad.json:5:", "needs conditions"},
        {R"({
  "layers": [
    { "states": [ { "name": "idle" } ] }
    { "states": [ { "name": "walk" } ] }
  ]
})",
         "anim/bad.json:4:", "expected"},
        {R"({
  "note": "no layers at all"
})",
         "anim/bad.json:1:", "missing \"layers\""},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.text);
        // The path is only the name the messages carry; the text comes from the table, not from a
        // file.
        const std::string e = error_of([&] { anim_controller::parse(parse_json_doc(c.text, "anim/bad.json")); });
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the file and line.
        EXPECT_EQ(e.rfind(c.where, 0), 0u) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
    }
}

TEST(anim_controller, templates_name_a_controller_by_path_or_embed_it) {
    register_anim_classes();
    content_library content{KOLVA_FIXTURES "/anim"};
    scene s{&content};

    game_object& walker = s.instantiate("tpl/walker");
    auto* a = walker.get_component<animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller_path(), "anim/walker");
    event_log& log = walker.add_component<event_log>();
    a->set_float("move", 1);
    run(s, 0.1); // walk is 0.5 s at speed 2: its step at 0.125 s of walking
    EXPECT_EQ(a->current_state(), "walk");
    EXPECT_EQ(log.count("Step"), 0);
    // Nine frames in all, 0.15 s, which takes the walk past 0.125 s once.
    run(s, 0.05);
    EXPECT_EQ(log.count("Step"), 1);

    // Another walker runs the same controller, read once, with a state of its own.
    const animator* other = s.instantiate("tpl/walker").get_component<animator>();
    EXPECT_EQ(other->controller(), a->controller());
    EXPECT_NE(other->current_state(), "walk");

    game_object& smith = s.instantiate("tpl/embedded");
    EXPECT_EQ(smith.get_component<animator>()->current_state(), "hammer");

    struct bad_case {
        const char* path;
        const char* where;
        const char* says;
    };
    // The message names the file that holds the fault: the template for a wrong controller path or
    // an embedded controller, the controller's own file when that is what fails to parse.
    const bad_case cases[] = {
        {"tpl/missing", "tpl/missing.json:5:", "no animation controller \"anim/nope\""},
        {"tpl/broken", "anim/broken.json:6:", "length: expected seconds above 0"},
        {"tpl/embedded_bad", "tpl/embedded_bad.json:6:", "layers/0/states/0/loops: unknown key \"loops\""},
    };
    for (const bad_case& c : cases)
        for (int use = 0; use < 2; ++use) { // a bad controller is read again, and fails again, each time
            SCOPED_TRACE(c.path);
            const std::string e = error_of([&] { s.instantiate(c.path); });
            EXPECT_EQ(e.rfind(c.where, 0), 0u) << e;
            EXPECT_NE(e.find(c.says), std::string::npos) << e;
        }
}

namespace {
// The scene keeps a pointer to the library, so `content` is declared first: it is built before the
// scene and destroyed after it.
struct shipped : ::testing::Test {
    content_library content{KOLVA_CONTENT};
    scene s{&content};

    // Every call makes a new object with its own animator and log, so counts start at zero
    // although earlier rigs stay in the scene and play on.
    std::pair<animator*, event_log*> rig(const char* path) {
        game_object& o = s.create(path);
        animator& a = o.add_component<animator>();
        a.load_controller(path);
        return {&a, &o.add_component<event_log>()};
    }
};
} // namespace

TEST_F(shipped, every_controller_loads) {
    // The listed paths carry no ".json", as the names looked for show. Looking for these four also
    // keeps an empty listing from passing the loop below without loading anything.
    const auto paths = content.list("anim", ".json");
    for (const char* needed : {"anim/hero", "anim/monster", "anim/chick", "anim/smith"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), needed), paths.end()) << needed;
    for (const auto& p : paths) EXPECT_NO_THROW(anim_controller::load(content, p)) << p;
}

TEST_F(shipped, units_swing_within_their_cool_down_and_land_one_blow) {
    for (const char* path : {"anim/hero", "anim/monster"}) {
        // The skin's rule: "attack" is 1 below two attacks a second, else attacks per second − 1.
        for (double cool : {1.3, 1.0, 0.6, 0.5, 0.4, 0.25, 0.1}) {
            SCOPED_TRACE(testing::Message() << path << ", cool-down " << cool);
            auto [a, log] = rig(path);
            // The two branches meet at two attacks a second: a cool-down of 1.3 s gives 1, 0.5 s
            // gives 2 - 1 = 1, 0.4 s gives 1.5 and 0.1 s gives 9.
            a->set_float("attack", 1 / cool < 2 ? 1.0f : static_cast<float>(1 / cool - 1));
            a->play("attack", 1);
            double t = 0;
            // The 2 s limit, longer than the longest cool-down, ends the loop for a swing that
            // never finishes; the checks below then fail instead of the test hanging.
            while (a->is_in_state("attack", 1) && t < 2) {
                s.advance(1.0 / 60);
                t += 1.0 / 60;
            }
            // Exactly one: at a cool-down of 0.1 s the swing has only about six frames, and the
            // blow must be neither skipped between two of them nor sent twice.
            EXPECT_EQ(log->count("Attack"), 1);
            // Time is counted in whole frames, so the swing may end up to one frame late; 1e-9
            // covers the rounding of the summed steps.
            EXPECT_LE(t, cool + 1.0 / 60 + 1e-9);
            EXPECT_EQ(a->current_state(1), "none");
        }
    }
    // At the default cool-down the blow lands 0.225 s into the swing.
    auto [a, log] = rig("anim/hero");
    // No "attack" value is set on this rig, so the controller's own default sets the pace. The two
    // runs stop at 12 and 15 frames, either side of 0.225 s.
    a->play("attack", 1);
    run(s, 0.2);
    EXPECT_EQ(log->count("Attack"), 0);
    run(s, 0.05);
    EXPECT_EQ(log->count("Attack"), 1);
}

TEST_F(shipped, units_move_die_revive_and_spin_by_the_skins_parameters) {
    for (const char* path : {"anim/hero", "anim/monster"}) {
        SCOPED_TRACE(path);
        auto [a, log] = rig(path);
        a->set_float("move", 0.5f); // the least a moving body gives
        // One frame is all each change gets, so a transition that waited for its state to play out
        // would fail here.
        run(s, 1.0 / 60);
        EXPECT_EQ(a->current_state(0), "move");
        a->set_float("move", 0);
        run(s, 1.0 / 60);
        EXPECT_EQ(a->current_state(0), "idle");
        a->set_bool("death", true);
        run(s, 1.0 / 60);
        EXPECT_EQ(a->current_state(0), "death");
        a->set_bool("death", false);
        run(s, 1.0 / 60);
        EXPECT_EQ(a->current_state(0), "idle");
    }
    auto [hero, log] = rig("anim/hero");
    hero->play("attack", 1);
    hero->set_bool("spin", true);
    // A full second is well past the moment the blow would land, so a count of 0 means the swing
    // was dropped and not merely unfinished.
    run(s, 1.0);
    EXPECT_EQ(hero->current_state(1), "spin");
    EXPECT_EQ(log->count("Attack"), 0); // the spin cut the swing short
    hero->set_bool("spin", false);
    run(s, 1.0 / 60);
    EXPECT_EQ(hero->current_state(1), "none");
}

TEST_F(shipped, the_chick_has_its_states_and_the_smith_hammers) {
    auto [chick, chick_log] = rig("anim/chick");
    for (const char* st : {"Run", "Bounce", "Swim/Fly", "Jump", "Clicked", "Idle A", "Idle B", "Idle C",
                           "Munch/Peck", "Spin/Splash"}) {
        chick->play(st);
        // Read without advancing the scene: play() changes the state at once.
        EXPECT_EQ(chick->current_state(), st);
    }
    chick->set_float("speed", 2);
    chick->play("Clicked");
    run(s, 0.2); // half a second's clip at double speed: not over yet ...
    EXPECT_EQ(chick->current_state(), "Clicked");
    run(s, 0.1); // ... and over, settled into resting
    EXPECT_EQ(chick->current_state(), "Idle A");

    auto [smith, smith_log] = rig("anim/smith");
    // The hits are 1.2 s apart, so a third would come at 3.0 s; 2.5 s leaves room on both sides of
    // the count.
    run(s, 2.5);
    EXPECT_EQ(smith_log->count("hit"), 2); // at 0.6 s and 1.8 s
    EXPECT_EQ(smith->current_state(), "hammer");
}
