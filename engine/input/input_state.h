#pragma once
// The input of one frame: keys by name, the two movement axes, the back key, the pointer as touches and taps,
// typed text and the wheel.
//
// Feeding: the platform pushes its events whenever it has them (push); the scene calls begin_frame once at the
// start of every frame, which ends the previous frame's edges, applies everything pushed since, in order, and
// then lets the listeners (the touch sticks) read the result. Everything a frame reads is fixed from then on.
//
// Keys use SDL's key names ("W", "Space", "Escape", "Left", "AC Back"); lookups ignore ASCII case. Edges are
// exact per frame: a key pressed and released between two frames went down and went up in that frame and is
// not held afterwards; repeat events of a held key are no new press. A release of a key that was never seen
// going down (pressed before the window had focus) is ignored.
//
// Axes are raw, without smoothing: each is -1, 0 or 1 (horizontal: A / Left -1, D / Right +1; vertical:
// S / Down -1, W / Up +1); opposite keys held together cancel to 0.
//
// Touches: every finger by its id, and the mouse's left button as one more finger (`mouse` set). A touch
// lives from the frame it went down to the frame it went up, which reports it once more with phase `ended`;
// the next frame drops it. A touch that went down and up between two frames appears once, ended, with `began`
// set. A tap is a touch that went up at most tap_rules::max_seconds (real time) after it went down and never
// strayed more than tap_rules::max_travel reference units from where it went down. Times are those of the
// frames that took the events.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/action_map.h"
#include "engine/input/input_events.h"
#include "engine/input/reference_frame.h"

namespace engine {

class input_state;

enum class input_axis { horizontal, vertical };
enum class touch_phase { began, moved, stationary, ended };

struct touch {
    std::uint64_t serial = 0; // unique for the life of the input state; tells one press from the next
    std::int64_t id = 0;      // the finger's id; 0 for the mouse
    bool mouse = false;       // the mouse's left button
    touch_phase phase = touch_phase::began;
    bool began = false;    // went down this frame (also when it ended in the same frame)
    bool tap = false;      // ended this frame as a tap
    vec2 position;         // window pixels
    vec2 reference;        // the same point in the reference frame
    vec2 start_position;   // where it went down, window pixels
    vec2 start_reference;  // where it went down, reference frame
    vec2 delta;            // window pixels moved this frame
    double start_time = 0; // real seconds of the frame it went down in
    float travel = 0;      // the farthest it strayed from where it went down, window pixels
};

struct tap {
    std::uint64_t serial = 0; // the touch it was
    std::int64_t id = 0;
    bool mouse = false;
    vec2 position;  // where it went up, window pixels
    vec2 reference; // the same point in the reference frame
};

struct tap_rules {
    double max_seconds = 0.5; // from down to up, real time
    float max_travel = 32;    // reference units (about a fingertip on a phone)
};

// Reads the input state at the end of begin_frame (the touch stick). Leaves the state it listens to when it
// goes; the state forgets its listeners when it goes first.
class input_listener {
public:
    input_listener() = default;
    input_listener(const input_listener&) = delete;
    input_listener& operator=(const input_listener&) = delete;
    virtual ~input_listener();
    virtual void on_input(const input_state& in) = 0;
    input_state* listening_to() const { return state_; }

private:
    friend class input_state;
    input_state* state_ = nullptr;
};

class input_state {
public:
    input_state() = default;
    ~input_state();
    input_state(const input_state&) = delete;
    input_state& operator=(const input_state&) = delete;

    // ---- feeding ----
    // Queues the window's events for the next begin_frame (a resize takes effect there, before the rest).
    void push(const window_events& events);
    // The window's size in pixels, for the reference frame; take it once when the window opens.
    void set_window_size(vec2i size) { frame_.set_window_size(size); }
    // Ends the previous frame's edges, applies the queued events, then runs the listeners. `real_time` is the
    // frame's unscaled time in seconds; taps are timed by it.
    void begin_frame(double real_time);

    // ---- keys ----
    bool held(std::string_view key) const;
    bool went_down(std::string_view key) const;
    bool went_up(std::string_view key) const;
    bool any_held(std::initializer_list<std::string_view> keys) const;
    // Some key went down this frame.
    bool any_went_down() const;
    // No key is held and none went down this frame (what a frame without keyboard play reads).
    bool keys_idle() const;
    // The keys that went down this frame, in order, spelt as the platform named them ("Left Shift").
    const std::vector<std::string>& keys_went_down() const { return pressed_; }
    float axis(input_axis a) const;
    vec2 axes() const { return {axis(input_axis::horizontal), axis(input_axis::vertical)}; }
    // The device's back key went down this frame: Android's "AC Back", the pad's B, or the keys of the
    // "back" action (Escape unless the player bound another).
    bool back_pressed() const;

    // ---- pointer ----
    // This frame's touches, in the order they went down; ended ones included.
    const std::vector<touch>& touches() const { return touches_; }
    const touch* find_touch(std::uint64_t serial) const;
    // Touches still down (not ended).
    int touch_count() const;
    const std::vector<tap>& taps() const { return taps_; }
    // Where the mouse was last seen, hovering or not, in window pixels.
    vec2 mouse_position() const { return mouse_position_; }
    tap_rules tap_limits;

    // ---- text and wheel ----
    const std::string& text() const { return text_; } // typed this frame, UTF-8
    float wheel() const { return wheel_; }            // steps this frame, positive away from the player

    const reference_frame& frame() const { return frame_; }

    // ---- game pad ----
    // One pad plays. Unplugged, it holds nothing and its axes read 0 (no stick stays stuck where it was).
    bool pad_connected() const { return pad_connected_; }
    bool pad_held(pad_button b) const { return pad_buttons_[index(b)].held; }
    bool pad_went_down(pad_button b) const { return pad_buttons_[index(b)].down; }
    bool pad_went_up(pad_button b) const { return pad_buttons_[index(b)].up; }
    float pad_value(pad_axis a) const { return pad_axes_[static_cast<std::size_t>(a)]; }
    // The left stick, up positive as the keyboard's axes are, zero within dead_zone of the centre and
    // growing from there to 1 at the rim, so a small push does not jump.
    vec2 pad_stick(float dead_zone) const;
    // The game asks for a short rumble (strength 0 … 1); the strongest asked for in a frame wins, and the
    // platform takes it after the frame (nothing happens without a pad that rumbles).
    void rumble(float strength, double seconds);
    struct rumble_request {
        float strength = 0;
        double seconds = 0;
    };
    std::optional<rumble_request> take_rumble();

    // What the player does by name, and the keys and pad buttons that do it.
    action_map actions;

    // ---- listeners, run in the order added ----
    void add_listener(input_listener& l);
    void remove_listener(input_listener& l);

private:
    struct key_record {
        bool held = false, down = false, up = false;
    };
    static std::size_t index(pad_button b) { return static_cast<std::size_t>(b); }
    void apply_pad(const pad_event& e);
    const key_record* key(std::string_view name) const;
    void apply_key(const key_event& e);
    void apply_pointer(const pointer_event& e, double real_time);
    touch* live_touch(bool mouse, std::int64_t id);
    void end_touch(touch& t, vec2 position, double real_time, bool may_tap);
    void refresh_reference();

    reference_frame frame_;
    std::unordered_map<std::string, key_record> keys_; // by lower-case name
    std::vector<std::string> pressed_;                 // went down this frame, as named
    std::vector<touch> touches_;
    std::vector<tap> taps_;
    vec2 mouse_position_;
    std::string text_;
    float wheel_ = 0;
    std::uint64_t next_serial_ = 1;
    bool pad_connected_ = false;
    std::array<key_record, static_cast<std::size_t>(pad_button::count)> pad_buttons_{};
    std::array<float, static_cast<std::size_t>(pad_axis::count)> pad_axes_{};
    std::optional<rumble_request> rumble_;

    window_events pending_;
    std::vector<input_listener*> listeners_;
    bool notifying_ = false;
};

} // namespace engine
