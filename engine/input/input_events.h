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

struct window_events {
    bool close_requested = false;
    bool resized = false;
    vec2i size;                         // the new size in pixels, when resized
    std::vector<key_event> keys;        // in order
    std::vector<pointer_event> pointer; // in order
    std::string text;                   // text typed, UTF-8
    float wheel = 0;                    // scroll steps, positive away from the player

    void clear() { *this = window_events{}; }
};

} // namespace engine
