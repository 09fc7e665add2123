#pragma once
// Screens built from JSON in the test's own text, and a finger driven frame by frame.
#include <string>

#include "engine/input/input_events.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/widgets/widget_classes.h"

namespace widget_test {

// Registers the widget classes once and builds the tree from the JSON text under a new root.
inline engine::game_object& build(engine::scene& s, const std::string& json) {
    engine::register_widget_classes();
    const engine::json_doc doc = engine::parse_json_doc(json, "screen.json");
    return s.instantiate_node(doc, "", nullptr);
}

// One frame with the pointer events, positions in window pixels (the window is the 720 x 1280 box).
inline void frame(engine::scene& s, std::initializer_list<engine::pointer_event> pointer = {},
                  const std::string& typed = {}, std::initializer_list<engine::key_event> keys = {}) {
    engine::window_events e;
    e.pointer = pointer;
    e.text = typed;
    e.keys = keys;
    s.input().push(e);
    s.advance(1.0 / 60.0);
}

inline engine::pointer_event down(engine::vec2 p) { return {engine::pointer_action::down, p, 1, false, 0}; }
inline engine::pointer_event move(engine::vec2 p) { return {engine::pointer_action::move, p, 0, false, 0}; }
inline engine::pointer_event up(engine::vec2 p) { return {engine::pointer_action::up, p, 1, false, 0}; }

} // namespace widget_test
