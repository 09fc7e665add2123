// What the animator keeps from one frame to the next instead of looking it up again: the layers' last look
// for a transition, parameters named once, and controllers read once per content document. Each kept result
// must be what a fresh look finds after every change that should make it stale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "support/test_support.h"

using namespace engine;

namespace {

// Two layers whose transitions read every kind of parameter, with and without exit times; "go" is a
// trigger both layers test, so the layer that takes it first consumes it for the other.
constexpr const char* rig = R"({
  "parameters": [
    { "name": "speed", "type": "float" },
    { "name": "ready", "type": "bool" },
    { "name": "level", "type": "int" },
    { "name": "go", "type": "trigger" }
  ],
  "layers": [
    { "name": "body", "default": "idle",
      "states": [
        { "name": "idle", "loop": true },
        { "name": "walk", "loop": true },
        { "name": "charge", "loop": true },
        { "name": "release", "length": 0.5 },
        { "name": "high", "loop": true }
      ],
      "transitions": [
        { "from": "idle", "to": "walk", "when": [ { "parameter": "speed", "greater": 0.5 } ] },
        { "from": "walk", "to": "idle", "when": [ { "parameter": "speed", "less": 0.1 } ] },
        { "from": "idle", "to": "charge", "when": [ { "parameter": "go" } ] },
        { "from": "charge", "to": "release", "exit_time": 2, "when": [ { "parameter": "ready" } ] },
        { "from": "release", "to": "idle", "exit_time": 1 },
        { "from": "*", "to": "high", "when": [ { "parameter": "level", "equals": 3 } ] },
        { "from": "high", "to": "idle", "when": [ { "parameter": "level", "not_equals": 3 } ] }
      ] },
    { "name": "arm", "default": "rest",
      "states": [ { "name": "rest", "loop": true }, { "name": "wave", "loop": true } ],
      "transitions": [
        { "from": "rest", "to": "wave", "when": [ { "parameter": "go" } ] },
        { "from": "wave", "to": "rest", "exit_time": 1.5, "when": [ { "parameter": "ready", "is": false } ] }
      ] }
  ]
})";

constexpr double frame = 1.0 / 16; // every time on these rigs stays exact in binary

std::shared_ptr<const anim_controller> controller_of(const char* text) {
    return std::make_shared<const anim_controller>(anim_controller::parse(parse_json_doc(text, "anim/rig.json")));
}

// Puts `to` where `from` is, parameters and states, as a fresh animator that has looked at nothing yet.
void copy_into(animator& to, const animator& from) {
    to.set_controller(from.controller() ? std::shared_ptr<const anim_controller>(
                                              std::make_shared<const anim_controller>(*from.controller()))
                                        : nullptr);
    for (const anim_parameter& p : from.controller()->parameters) switch (p.type) {
        case anim_parameter_type::number:
            to.set_float(p.name, from.get_float(p.name));
            break;
        case anim_parameter_type::boolean:
            to.set_bool(p.name, from.get_bool(p.name));
            break;
        case anim_parameter_type::whole:
            to.set_integer(p.name, from.get_integer(p.name));
            break;
        case anim_parameter_type::trigger:
            if (from.is_trigger_set(p.name)) to.set_trigger(p.name);
            break;
        }
    for (int l = 0; l < from.layer_count(); ++l)
        to.play(from.current_state(l), l, static_cast<float>(from.normalized_time(l)));
}

using step = std::function<void(animator&)>;

} // namespace

TEST(animator_quiet_layers, play_on_as_a_fresh_animator_would_after_each_change) {
    struct change {
        const char* name;
        step before; // where the animator settles first, for a while of quiet frames
        step now;    // the change; then both play on
    };
    const step none = [](animator&) {};
    const change changes[] = {
        {"a float over its threshold", none, [](animator& a) { a.set_float("speed", 0.7f); }},
        {"a float back under", [](animator& a) { a.set_float("speed", 0.7f); },
         [](animator& a) { a.set_float("speed", 0.05f); }},
        {"an int to the value tested", none, [](animator& a) { a.set_integer("level", 3); }},
        {"an int away from it", [](animator& a) { a.set_integer("level", 3); },
         [](animator& a) { a.set_integer("level", 1); }},
        {"a trigger, taken by both layers' first look", none, [](animator& a) { a.set_trigger("go"); }},
        {"a trigger set and reset", none,
         [](animator& a) {
             a.set_trigger("go");
             a.reset_trigger("go");
         }},
        {"a condition true before its exit time", [](animator& a) { a.set_trigger("go"); },
         [](animator& a) { a.set_bool("ready", true); }},
        {"a condition true long after its exit time",
         [](animator& a) {
             a.set_trigger("go");
             a.update(3.0); // charge plays past 2 while not ready
         },
         [](animator& a) { a.set_bool("ready", true); }},
        {"an exit time reached by playing on, its condition true all along",
         [](animator& a) {
             a.set_bool("ready", true);
             a.set_trigger("go");
         },
         none},
        {"played into a state ahead of its exit time", [](animator& a) { a.set_bool("ready", true); },
         [](animator& a) { a.play("charge", 0, 1.75f); }},
        {"played back to the start of the state it is in",
         [](animator& a) {
             a.set_trigger("go");
             a.update(3.0);
         },
         [](animator& a) {
             a.play("charge", 0, 0.0f);
             a.set_bool("ready", true);
         }},
        {"the other layer's exit time", [](animator& a) { a.play("wave", 1, 0.0f); }, none},
        {"a new controller", [](animator& a) { a.set_float("speed", 0.7f); },
         [](animator& a) { a.set_controller(controller_of(rig)); }},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        scene s;
        animator& kept = s.create("kept").add_component<animator>();
        animator& fresh = s.create("fresh").add_component<animator>();
        kept.set_controller(controller_of(rig));
        c.before(kept);
        for (int i = 0; i < 24; ++i) kept.update(frame);
        c.now(kept);
        for (int i = 0; i < 48; ++i) {
            copy_into(fresh, kept);
            kept.update(frame);
            fresh.update(frame);
            for (int l = 0; l < kept.layer_count(); ++l) {
                ASSERT_EQ(kept.current_state(l), fresh.current_state(l)) << "layer " << l << ", frame " << i;
                ASSERT_DOUBLE_EQ(kept.normalized_time(l), fresh.normalized_time(l)) << "layer " << l;
            }
            ASSERT_EQ(kept.is_trigger_set("go"), fresh.is_trigger_set("go")) << "frame " << i;
        }
    }
}

TEST(anim_parameter_ref, follows_the_controller_it_is_used_with) {
    // The same names at other places, of another type, or missing: a parameter named once is found again
    // in each new controller, and sets what setting it by name sets.
    constexpr const char* first = R"({"parameters": [{"name": "attack", "type": "float"},
        {"name": "move", "type": "float"}, {"name": "dead", "type": "bool"}], "layers": [{"states": [{"name": "a"}]}]})";
    constexpr const char* swapped = R"({"parameters": [{"name": "dead", "type": "bool"},
        {"name": "move", "type": "float"}, {"name": "attack", "type": "float"}], "layers": [{"states": [{"name": "a"}]}]})";
    constexpr const char* retyped = R"({"parameters": [{"name": "move", "type": "bool"},
        {"name": "attack", "type": "float"}], "layers": [{"states": [{"name": "a"}]}]})";
    constexpr const char* lacking = R"({"parameters": [{"name": "attack", "type": "float"}],
        "layers": [{"states": [{"name": "a"}]}]})";
    struct row {
        const char* name;
        const char* controller;
        bool has_move; // a float "move"
        bool has_dead; // a bool "dead"
    };
    const row rows[] = {
        {"first", first, true, true},       {"swapped", swapped, true, true},   {"retyped", retyped, false, false},
        {"lacking", lacking, false, false}, {"first again", first, true, true},
    };
    static const anim_parameter_ref move{"move"};
    static const anim_parameter_ref dead{"dead"};
    scene s;
    animator& a = s.create("model").add_component<animator>();
    float value = 0.25f;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        a.set_controller(controller_of(r.controller));
        value += 1;
        a.set_float(move, value);
        a.set_bool(dead, true);
        a.set_float("attack", -value);
        EXPECT_FLOAT_EQ(a.get_float("attack"), -value) << "nothing else is written";
        // Reads of a missing parameter or one of another type give 0 and false.
        EXPECT_FLOAT_EQ(a.get_float("move"), r.has_move ? value : 0.0f);
        EXPECT_EQ(a.get_bool("dead"), r.has_dead);
        EXPECT_FALSE(a.get_bool("move")) << "a bool \"move\" is not set by the float's setter";
    }
}

// The controller cache tells documents apart by address and stamp: a document parsed again, or copied, never
// carries the stamp of one that may have sat at its address.
TEST(animator_controllers, every_document_made_carries_a_stamp_of_its_own) {
    const char* text = R"({"layers": [{"states": [{"name": "idle"}]}]})";
    const json_doc first = parse_json_doc(text, "anim/rig.json");
    json_doc again = parse_json_doc(text, "anim/rig.json");
    const json_doc copy = first;
    EXPECT_NE(first.stamp.value(), again.stamp.value());
    EXPECT_NE(first.stamp.value(), copy.stamp.value());
    const std::uint64_t before = again.stamp.value();
    again = first;
    EXPECT_NE(again.stamp.value(), before) << "a document assigned anew is another document";
    EXPECT_NE(again.stamp.value(), first.stamp.value());
}

TEST(animator_controllers, one_document_is_read_once_and_another_text_anew) {
    const kolva_test::temp_dir root;
    // The same path read by one library after another, the second with other text in the file. The first
    // scene (and so its controller) stays while the second library reads: the second library's document may
    // well sit where the first one's was.
    const char* texts[] = {R"({"name": "first"})", R"({"name": "second"}, {"name": "third"})"};
    std::vector<std::unique_ptr<scene>> scenes;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        kolva_test::write_file(root / "anim/rig.json", std::string(R"({"layers": [{"states": [)") + text + "]}]}");
        auto content = std::make_unique<content_library>(root.path());
        (void)content->json("anim/rig"); // read first, before the scene takes memory
        scenes.push_back(std::make_unique<scene>(content.get()));
        scene& s = *scenes.back();
        animator& a = s.create("a").add_component<animator>();
        animator& b = s.create("b").add_component<animator>();
        a.load_controller("anim/rig");
        b.load_controller("anim/rig");
        EXPECT_EQ(a.controller(), b.controller()) << "one document, one controller";
        const anim_controller fresh = anim_controller::load(*content, "anim/rig");
        ASSERT_EQ(a.controller()->layers[0].states.size(), fresh.layers[0].states.size());
        for (std::size_t i = 0; i < fresh.layers[0].states.size(); ++i)
            EXPECT_EQ(a.controller()->layers[0].states[i].name, fresh.layers[0].states[i].name);
    }
}
