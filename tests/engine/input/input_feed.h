#pragma once
// Synthetic window events for the input tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/input_state.h"

namespace input_feed {

using engine::pointer_action;
using engine::vec2;

inline engine::key_event press(std::string name) { return {std::move(name), true, false}; }
inline engine::key_event repeat(std::string name) { return {std::move(name), true, true}; }
inline engine::key_event release(std::string name) { return {std::move(name), false, false}; }

inline engine::pointer_event mouse(pointer_action a, vec2 p, int button = 1) {
    return {a, p, a == pointer_action::move ? 0 : button, false, 0};
}
inline engine::pointer_event finger(pointer_action a, vec2 p, std::int64_t id) { return {a, p, 1, true, id}; }

inline engine::window_events keys(std::vector<engine::key_event> k) {
    engine::window_events e;
    e.keys = std::move(k);
    return e;
}
inline engine::window_events pointer(std::vector<engine::pointer_event> p) {
    engine::window_events e;
    e.pointer = std::move(p);
    return e;
}

// An input state fed frame by frame on a clock of its own.
struct fed_input {
    engine::input_state in;
    double time = 0;
    explicit fed_input(engine::vec2i window = {720, 1280}) { in.set_window_size(window); }
    // Runs one frame `dt` real seconds after the last, with these events pushed before it.
    void frame(const engine::window_events& e = {}, double dt = 1.0 / 60) {
        in.push(e);
        time += dt;
        in.begin_frame(time);
    }
};

} // namespace input_feed
