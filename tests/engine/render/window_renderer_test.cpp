/*
 * Tests the window renderer without a real display. Table tests cover the two static checks, one
 * deciding from environment variables whether a display can be used, the other telling software GL
 * from a GPU by its name. The remaining tests open a window on SDL's dummy driver, push made-up
 * events into SDL's queue and compare what poll_events reports. Environment changes go through a
 * guard that undoes them, so tests do not affect one another.
 */
#include "engine/render/window_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace engine {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class env_guard {
public:
    // Undone newest first, so a variable set twice ends at its first value. If A became B and then
    // C, the saved list is A, B; going backwards restores B and then A.
    ~env_guard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first.c_str(), it->second);
    }
    // nullopt unsets the variable.
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // Copied before apply runs, because changing the environment may invalidate the pointer
        // from getenv. An unset variable is saved as nullopt, which keeps it distinct from an
        // empty one.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        apply(name, value);
    }

private:
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(window_renderer, display_check_reads_the_driver_and_display_variables) {
    using opt = std::optional<std::string>;
    const opt unset;
    // A named driver needs its own display variable: x11 needs DISPLAY, wayland needs
    // WAYLAND_DISPLAY, and kmsdrm needs neither. In a comma-separated list one usable entry is
    // enough, so "dummy,x11" passes with DISPLAY set. Empty values count as unset.
    const struct {
        opt driver, display, wayland;
        bool available;
    } cases[] = {
        {unset, unset, unset, false},
        {unset, ":0", unset, true},
        {unset, unset, "wayland-0", true},
        {unset, "", "", false},
        {"dummy", ":0", "wayland-0", false},
        {"offscreen", ":0", unset, false},
        {"DUMMY", ":0", unset, false},
        {"x11", unset, "wayland-0", false},
        {"x11", ":1", unset, true},
        {"wayland", ":0", unset, false},
        {"wayland", unset, "wayland-1", true},
        {"kmsdrm", unset, unset, true},
        {"dummy,x11", ":0", unset, true},
        {"wayland,x11", unset, unset, false},
        {"", ":0", unset, true},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so each case is undone before the next begins.
        env_guard env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(window_renderer::display_available(), c.available)
            << "SDL_VIDEODRIVER=" << c.driver.value_or("(unset)") << " DISPLAY=" << c.display.value_or("(unset)")
            << " WAYLAND_DISPLAY=" << c.wayland.value_or("(unset)");
    }
}

// SDL's dummy video driver opens windows that show nothing, so the pump can be fed events headless.
class dummy_window : public ::testing::Test {
protected:
    // The driver must be chosen before the window is created, because SDL reads the variable when
    // its video part starts.
    void SetUp() override {
        env_.set("SDL_VIDEODRIVER", "dummy");
        window_.emplace(window_options{.size = {200, 100}, .title = "test"});
        window_->poll_events(events_); // drops what opening the window reported
    }
    // Closes the window while the dummy driver is still set; env_ restores the variable only when
    // the fixture is destroyed.
    void TearDown() override { window_.reset(); }

    // SDL copies the event into its queue, so callers can reuse theirs. It returns 1 only when the
    // event was queued; 0 means it was filtered out.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    env_guard env_;
    std::optional<window_renderer> window_;
    window_events events_;
};

TEST(window_renderer, tells_gl_drawn_by_the_processor_from_a_gpu_by_its_name) {
    // The AMD name contains "LLVM" yet is a GPU, so matching that word alone would be wrong. An
    // empty name counts as not software.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(window_renderer::gl_drawn_in_software(name), software) << name;
}

TEST_F(dummy_window, opens_at_the_size_asked_and_draws) {
    EXPECT_EQ(window_->size(), (vec2i{200, 100}));
    window_->begin_frame({0, 0, 0, 1});
    window_->fill_circle({100, 50}, 20, {1, 0, 0, 1});
    window_->end_frame();
}

TEST_F(dummy_window, reports_keys_text_pointer_wheel_resize_and_close) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    push(e);
    // The event is not cleared here, so this is the same Space press marked as a repeat.
    e.key.repeat = 1;
    push(e);
    // SDL_Event is a union, so it is zeroed before each new kind to keep old bytes out of the next
    // event's fields.
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_a;
    push(e);

    e = {};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "가");
    push(e);

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.button.which = SDL_TOUCH_MOUSEID; // SDL's copy of a touch: reported as the finger below
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = 22;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 22;
    push(e);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);

    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2;
    // Flipped means the sign is reversed, so 2 must arrive as -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(e);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    window_->poll_events(events_);

    ASSERT_EQ(events_.keys.size(), 3u);
    EXPECT_EQ(events_.keys[0].name, "Space");
    EXPECT_TRUE(events_.keys[0].down);
    EXPECT_FALSE(events_.keys[0].repeat);
    EXPECT_TRUE(events_.keys[1].repeat);
    EXPECT_EQ(events_.keys[2].name, "A");
    EXPECT_FALSE(events_.keys[2].down);
    EXPECT_EQ(events_.text, "가");

    // Five mouse and finger events went in and four come out, because the mouse copy of a touch is
    // dropped. Reporting it as well would make one tap count twice.
    ASSERT_EQ(events_.pointer.size(), 4u);
    EXPECT_EQ(events_.pointer[0].action, pointer_action::down);
    EXPECT_EQ(events_.pointer[0].position, (vec2{10, 20}));
    EXPECT_EQ(events_.pointer[0].button, 1);
    EXPECT_FALSE(events_.pointer[0].touch);
    EXPECT_EQ(events_.pointer[1].action, pointer_action::move);
    EXPECT_EQ(events_.pointer[2].action, pointer_action::up);
    EXPECT_EQ(events_.pointer[2].button, 3);
    EXPECT_EQ(events_.pointer[3].action, pointer_action::down);
    EXPECT_TRUE(events_.pointer[3].touch);
    EXPECT_EQ(events_.pointer[3].finger, 7);
    // SDL gives finger positions as fractions of the window: 0.5 of 200 is 100 and 0.25 of 100 is
    // 25.
    EXPECT_EQ(events_.pointer[3].position, (vec2{100, 25})) << "finger positions scale to window pixels";

    EXPECT_FLOAT_EQ(events_.wheel, -2);
    EXPECT_TRUE(events_.resized);
    EXPECT_EQ(events_.size, window_->size());
    EXPECT_TRUE(events_.close_requested);

    // Polling again into the same struct with nothing queued must clear it, otherwise a close
    // request or key press would be handled again on the next frame.
    window_->poll_events(events_);
    EXPECT_TRUE(events_.keys.empty());
    EXPECT_TRUE(events_.pointer.empty());
    EXPECT_FALSE(events_.close_requested);
    EXPECT_FALSE(events_.resized);
}

} // namespace
} // namespace engine
