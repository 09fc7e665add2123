/*
 * Follows one SDL game controller at a time and turns its events into entries appended to the pad
 * list of window_events. Events come in through handle: an added device goes on to open, which
 * takes it only when no pad is held, while button and axis events count only when their instance
 * id equals id_. A removal of the held pad clears pad_ and id_ together and then runs the
 * remaining devices through open again.
 */
#include "engine/render/game_pad.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Returns false and leaves out untouched for a button that has no pad_button; handle reads its
// uninitialised variable only after true. Matching name by name lets pad_button be numbered
// differently from SDL's enum.
bool button_of(Uint8 b, pad_button& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = pad_button::a;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = pad_button::b;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = pad_button::x;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = pad_button::y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = pad_button::back;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = pad_button::guide;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = pad_button::start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = pad_button::left_stick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = pad_button::right_stick;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = pad_button::left_shoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = pad_button::right_shoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = pad_button::dpad_up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = pad_button::dpad_down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = pad_button::dpad_left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = pad_button::dpad_right;
        return true;
    default:
        return false;
    }
}

bool axis_of(Uint8 a, pad_axis& out) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = pad_axis::left_x;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = pad_axis::left_y;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = pad_axis::right_x;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = pad_axis::right_y;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        out = pad_axis::left_trigger;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        out = pad_axis::right_trigger;
        return true;
    default:
        return false;
    }
}

} // namespace

// SDL counts initialisations per subsystem, so started_ remembers whether this object holds one
// and the destructor gives back only that.
game_pad::game_pad() {
    // Pads are a nicety: without the subsystem the game plays with the keyboard and the mouse.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) log_warning(std::string("no game pads: ") + SDL_GetError());
}

// The pad is closed before the subsystem quits, because its handle belongs to that subsystem.
game_pad::~game_pad() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void game_pad::open(int device_index, window_events& out) {
    // SDL also lists joysticks without a controller mapping, which are skipped here. A second pad
    // is ignored while one is held and gets its chance when the first is removed.
    if (pad_ || !SDL_IsGameController(device_index)) return;
    pad_ = SDL_GameControllerOpen(device_index);
    if (!pad_) {
        log_warning(std::string("cannot open the game pad: ") + SDL_GetError());
        return;
    }
    // A device index can shift as devices come and go, so the instance id is kept to recognise
    // this pad in later events.
    id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    const char* name = SDL_GameControllerName(pad_);
    log_info(std::string("game pad: ") + (name ? name : "unnamed"));
    out.pad.push_back({pad_event::kind::connected});
}

bool game_pad::handle(const SDL_Event& e, window_events& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL puts a device index in which; for a removed one, and for buttons
        // and axes, it is the instance id.
        open(e.cdevice.which, out);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && e.cdevice.which == id_) {
            SDL_GameControllerClose(pad_);
            // Has to be null before the loop below, since open returns at once while a pad is
            // held. The disconnected event is also queued first, so a reader sees the old pad
            // leave before the new one arrives.
            pad_ = nullptr;
            id_ = -1;
            out.pad.push_back({pad_event::kind::disconnected});
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) open(i, out);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        pad_button b;
        if (e.cbutton.which == id_ && button_of(e.cbutton.button, b))
            out.pad.push_back(
                {e.type == SDL_CONTROLLERBUTTONDOWN ? pad_event::kind::button_down : pad_event::kind::button_up,
                 b});
        // True even when nothing was queued, as for another pad's button: the event was still a
        // controller event.
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        pad_axis a;
        if (e.caxis.which == id_ && axis_of(e.caxis.axis, a)) {
            pad_event p{pad_event::kind::axis};
            p.axis = a;
            // SDL's axes run from -32768 to 32767. Dividing by 32767 makes full positive travel
            // exactly 1, and the limit turns -32768, about -1.00003, into -1. Triggers rest at 0
            // and so give 0 to 1.
            p.value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            out.pad.push_back(p);
        }
        return true;
    }
    default:
        return false;
    }
}

void game_pad::rumble(float strength, double seconds) {
    if (!pad_) return;
    // Both motors get the same level: 0.5 becomes 32767, and anything above 1 becomes 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    // Whole milliseconds, at most 2000: 0.25 gives 250 and 5 gives 2000. Negative times become 0
    // before the cast to an unsigned type.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, 2.0) * 1000);
    SDL_GameControllerRumble(pad_, level, level, ms); // a pad without a motor says so, and nothing happens
}

} // namespace engine
