#pragma once
// What the window reported since the last poll, in plain values the input layer reads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct key_event {
    std::string name;    // SDL's key name: "A", "Space", "Escape", "Left", "Return", "AC Back", ...
    bool down = true;    // pressed, else released
    bool repeat = false; // a held key repeating
};

enum class pointer_action { down, up, move };

struct pointer_event {
    pointer_action action = pointer_action::move;
    vec2 position;           // window pixels
    int button = 1;          // mouse button (1 left, 2 middle, 3 right; 0 for a move); 1 for a finger
    bool touch = false;      // a finger rather than the mouse
    std::int64_t finger = 0; // which finger, for touch
};

// The buttons of a game pad, named as on a common layout (A at the bottom, B at the right).
enum class pad_button {
    a,
    b,
    x,
    y,
    back,
    guide,
    start,
    left_stick,
    right_stick,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    count
};
// Its axes: sticks from -1 to 1 (right and down positive, as pads report them), triggers from 0 to 1.
enum class pad_axis { left_x, left_y, right_x, right_y, left_trigger, right_trigger, count };

struct pad_event {
    enum class kind { connected, disconnected, button_down, button_up, axis };
    kind what = kind::axis;
    pad_button button = pad_button::a; // for button_down and button_up
    pad_axis axis = pad_axis::left_x;  // for axis
    float value = 0;                   // for axis
};

struct window_events {
    bool close_requested = false;
    bool resized = false;
    vec2i size;                         // the new size in pixels, when resized
    std::vector<key_event> keys;        // in order
    std::vector<pointer_event> pointer; // in order
    std::string text;                   // text typed, UTF-8
    float wheel = 0;                    // scroll steps, positive away from the player
    std::vector<pad_event> pad;         // the game pad's, in order (one pad plays: the first plugged in)

    void clear() { *this = window_events{}; }
};

} // namespace engine
