#pragma once
// The window's game pad, through SDL's game-controller layer: pads are found when plugged in (also those
// plugged in before the window opened), the first one plays, and its buttons and axes become pad events.
// Unplugging it reports it gone; another pad still plugged in takes over.
#include <SDL.h>

#include "engine/input/input_events.h"

namespace engine {

class game_pad {
public:
    game_pad();
    ~game_pad();
    game_pad(const game_pad&) = delete;
    game_pad& operator=(const game_pad&) = delete;

    // Turns a controller event into pad events; false for any other event.
    bool handle(const SDL_Event& e, window_events& out);
    // A short rumble, when the pad has one.
    void rumble(float strength, double seconds);
    bool connected() const { return pad_ != nullptr; }

private:
    void open(int device_index, window_events& out);

    bool started_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID id_ = -1;
};

} // namespace engine
