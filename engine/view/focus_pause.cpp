#include "engine/view/focus_pause.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/sound/audio_system.h"

namespace engine {

namespace {
// The pause writes a negative zero: the clock reads it as 0 like any other, and no game code writes it, so a
// 0 the game sets while paused (its own pause) is told apart from the one the pause holds.
constexpr float pause_scale = -0.0f;
bool is_pause_scale(float v) { return v == 0 && std::signbit(v); }
} // namespace

void focus_pause::hold(engine::game_clock& clock) {
    if (!is_pause_scale(clock.time_scale)) held_ = clock.time_scale;
    clock.time_scale = pause_scale;
}

void focus_pause::set_focused(bool focused, engine::game_clock& clock) {
    if (focused == !paused_) return;
    if (!focused) {
        paused_ = true;
        hold(clock);
        if (pause_sound_) pause_sound_(true);
        return;
    }
    paused_ = false;
    // A time scale the game set after the last frame stays; otherwise the one it had asked for comes back.
    if (is_pause_scale(clock.time_scale)) clock.time_scale = held_;
    if (pause_sound_) pause_sound_(false);
}

void focus_pause::before_frame(engine::game_clock& clock) {
    if (!paused_) return;
    hold(clock);
    if (pause_sound_) pause_sound_(true);
}

void pause_device_sound(bool paused) {
    // Only the SDL mixer back-end has voices to pause.
    if (std::strcmp(engine::audio_system::current().backend().name(), "sdl") != 0) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace engine
