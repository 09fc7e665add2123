#pragma once
// The game stands still while its window is in the background: the time scale is held at 0 and the sound is
// paused, and both come back when the window has the focus again.
//
// The game keeps setting its own time scale every frame (the hit-stop freezes it, the controller sets it
// back), so the pause holds 0 before every frame and remembers the last value the game asked for; on focus
// it puts that value back, whatever it was (a hit-stop's or a dialog's 0 included), never a plain 1.
#include <functional>

#include "engine/time/clock.h"

namespace engine {

class focus_pause {
public:
    // pause_sound(true) on losing the focus and again before every frame while paused (sounds the game
    // starts meanwhile stop too), pause_sound(false) once on getting the focus back.
    explicit focus_pause(std::function<void(bool)> pause_sound = {}) : pause_sound_(std::move(pause_sound)) {}

    // The window's focus as it is now; a change pauses or resumes.
    void set_focused(bool focused, engine::game_clock& clock);
    // Before each frame: while paused, takes any time scale the game set since and holds 0 again.
    void before_frame(engine::game_clock& clock);
    bool paused() const { return paused_; }
    // The time scale the game last asked for while paused.
    float held_time_scale() const { return held_; }

private:
    void hold(engine::game_clock& clock);

    std::function<void(bool)> pause_sound_;
    bool paused_ = false;
    float held_ = 1;
};

// Pauses or resumes every voice of the sound device (nothing when the output is silent).
void pause_device_sound(bool paused);

} // namespace engine
