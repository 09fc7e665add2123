#include "engine/render/window_renderer.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
namespace {

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

SDL_Window* open_window(const window_options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.size.x, options.size.y, SDL_WINDOW_RESIZABLE);
    if (!w) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + why);
    }
    return w;
}

// The software renderer draws into the window's surface, which SDL by default shows through a texture of a
// hardware renderer; on X11 without a GPU that is Mesa's software GL and costs several ms a frame more than
// putting the surface on screen directly. A user's own SDL_FRAMEBUFFER_ACCELERATION still decides.
// Each call is drawn as it comes (a user's own SDL_RENDER_BATCHING still decides), so the frame statistics
// see drawing as drawing rather than as part of presenting; batched or not costs the same in software.
void prefer_direct_window_surface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
}

bool software_asked_for() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// The name of the GL implementation behind an OpenGL renderer ("" for another kind of renderer).
std::string gl_implementation(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || SDL_strncasecmp(info.name, "opengl", 6) != 0)
        return "";
    using get_string = const unsigned char* (*)(unsigned);
    constexpr unsigned gl_renderer = 0x1F01; // GL_RENDERER
    const auto get = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(gl_renderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* make_renderer(SDL_Window* window, bool vsync) {
    const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (software_asked_for()) prefer_direct_window_surface();
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing);
    // Without a GPU the "hardware" renderer is GL emulated by the processor; unless a renderer was asked for
    // by name (SDL_RENDER_DRIVER), SDL's software renderer draws the same frame for much less.
    if (const std::string gl = r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? gl_implementation(r) : "";
        window_renderer::gl_drawn_in_software(gl)) {
        log_info("the GL implementation (" + gl + ") draws in software: drawing with SDL's software renderer");
        SDL_DestroyRenderer(r);
        prefer_direct_window_surface();
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | pacing);
    }
    if (!r) {
        log_warning(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
        prefer_direct_window_surface();
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | pacing);
    }
    if (!r) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot draw in the window: " + why);
    }
    return r;
}

} // namespace

bool window_renderer::gl_drawn_in_software(std::string_view implementation) {
    std::string name(implementation);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

bool window_renderer::show_error(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

bool window_renderer::display_available() {
    if (const char* list = std::getenv("SDL_VIDEODRIVER"); list && *list) {
        // SDL tries each driver of a comma-separated list in turn.
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            std::string name(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (name.empty() || name == "dummy" || name == "offscreen") continue;
            if (name == "x11") {
                if (env_set("DISPLAY")) return true;
                continue;
            }
            if (name == "wayland") {
                if (env_set("WAYLAND_DISPLAY")) return true;
                continue;
            }
            return true; // a console driver such as kmsdrm needs neither variable
        }
        return false;
    }
#if defined(__unix__) && !defined(__ANDROID__)
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

window_renderer::window_renderer(const window_options& options) : window_renderer(open_window(options), options) {}

window_renderer::window_renderer(SDL_Window* window, const window_options& options)
    : sdl_renderer(make_renderer(window, options.vsync), options.fonts, options.label_capacity), window_(window) {}

window_renderer::~window_renderer() {
    release();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Surface* window_renderer::frame_surface() { return software() ? SDL_GetWindowSurface(window_) : nullptr; }

bool window_renderer::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool window_renderer::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_warning(std::string("cannot ") + (on ? "go fullscreen: " : "leave fullscreen: ") + SDL_GetError());
        return false;
    }
    return true;
}

void window_renderer::poll_events(window_events& events) {
    events.clear();
    int window_w = 0, window_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    const auto finger = [&](const SDL_TouchFingerEvent& f, pointer_action action) {
        events.pointer.push_back({action,
                                  {f.x * static_cast<float>(window_w), f.y * static_cast<float>(window_h)},
                                  1,
                                  true,
                                  static_cast<std::int64_t>(f.fingerId)});
    };
    const auto mouse = [&](int x, int y, int button, pointer_action action) {
        events.pointer.push_back({action, {static_cast<float>(x), static_cast<float>(y)}, button, false, 0});
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pad_.handle(e, events)) continue;
        switch (e.type) {
        case SDL_QUIT:
            events.close_requested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.close_requested = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                events.resized = true;
                events.size = size();
                SDL_GetWindowSize(window_, &window_w, &window_h);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (name.empty()) name = SDL_GetScancodeName(e.key.keysym.scancode);
            events.keys.push_back({std::move(name), e.type == SDL_KEYDOWN, e.key.repeat != 0});
            break;
        }
        case SDL_TEXTINPUT:
            events.text += e.text.text;
            break;
        // SDL also turns each touch into mouse events; those are dropped, the finger events report it.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                mouse(e.button.x, e.button.y, e.button.button,
                      e.type == SDL_MOUSEBUTTONDOWN ? pointer_action::down : pointer_action::up);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouse(e.motion.x, e.motion.y, 0, pointer_action::move);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                events.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
            finger(e.tfinger, pointer_action::down);
            break;
        case SDL_FINGERUP:
            finger(e.tfinger, pointer_action::up);
            break;
        case SDL_FINGERMOTION:
            finger(e.tfinger, pointer_action::move);
            break;
        default:
            break;
        }
    }
}

} // namespace engine
