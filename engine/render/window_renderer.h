#pragma once
// Drawing into a resizable desktop window, and the window's event pump. Pacing (vsync or a frame-rate cap)
// is the caller's choice.
#include <string>
#include <string_view>

#include "engine/render/game_pad.h"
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
    // Whether a GL implementation, by the name its GL_RENDERER gives, is drawn by the processor (Mesa's
    // llvmpipe and softpipe, SwiftShader): it rasterises every frame in full at the present, from several
    // threads, and costs several times what SDL's own software renderer does for the same picture drawn into
    // the window's surface, so the window draws with that instead unless SDL_RENDER_DRIVER names a renderer.
    static bool gl_drawn_in_software(std::string_view implementation);
    // A modal error box with the message (no window needed); false when it cannot be shown.
    static bool show_error(const std::string& title, const std::string& message);

    // Opens the window (hardware renderer, else software); throws std::runtime_error with SDL's reason.
    explicit window_renderer(const window_options& options);
    ~window_renderer() override;

    // Replaces events with everything that happened since the last poll.
    void poll_events(window_events& events);

    // Desktop fullscreen (the window covers its display at the display's resolution) or back to a window;
    // false with a warning when the window cannot change.
    bool set_fullscreen(bool on);
    bool fullscreen() const;
    bool toggle_fullscreen() { return set_fullscreen(!fullscreen()); }
    // The window has the keyboard focus, as its focus events last said (true until one says otherwise).
    bool focused() const { return focused_; }
    // The game pad the window reads (its events come with poll_events).
    game_pad& pad() { return pad_; }

protected:
    SDL_Surface* frame_surface() override;

private:
    window_renderer(SDL_Window* window, const window_options& options);

    SDL_Window* window_;
    bool focused_ = true;
    game_pad pad_;
};

} // namespace engine
