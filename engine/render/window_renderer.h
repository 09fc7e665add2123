#pragma once
// Drawing into a resizable desktop window, and the window's event pump. Pacing (vsync or a frame-rate cap)
// is the caller's choice.
#include <string>

#include "engine/render/sdl_renderer.h"
#include "engine/render/window_events.h"

struct SDL_Window;

namespace engine {

struct window_options {
    vec2i size{540, 960};
    std::string title{};
    bool vsync = false;
    font_settings fonts{};
    std::size_t label_capacity = 256;
};

class window_renderer : public sdl_renderer {
public:
    // Whether a display can show a window. SDL falls back to an invisible driver without complaint, so this
    // reads SDL_VIDEODRIVER and DISPLAY / WAYLAND_DISPLAY first: "dummy" and "offscreen" show nothing.
    static bool display_available();

    // Opens the window (hardware renderer, else software); throws std::runtime_error with SDL's reason.
    explicit window_renderer(const window_options& options);
    ~window_renderer() override;

    // Replaces events with everything that happened since the last poll.
    void poll_events(window_events& events);

private:
    window_renderer(SDL_Window* window, const window_options& options);

    SDL_Window* window_;
};

} // namespace engine
