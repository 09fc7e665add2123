// The play window's behaviour that needs no display: the letterboxed frame, the frame statistics, the play
// options, the pause while the window is in the background and the stick drawn on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "app/options.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/view/focus_pause.h"
#include "engine/view/frame_stats.h"
#include "engine/view/letterbox.h"
#include "game/flow/game.h"
#include "game/run/game_run.h"
#include "game/ui/field_view.h"
#include "game/ui/stick_view.h"

using namespace kolva::app;
using namespace engine;
using kolva::field_view;

namespace {

// ---- the letterboxed frame ----

TEST(letterbox, fits_the_portrait_frame_centred_in_any_window) {
    const struct {
        engine::vec2i window;
        pixel_box box;
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}}, // the default window is the frame's shape
        {{720, 1280}, {0, 0, 720, 1280}},
        {{1280, 720}, {437, 0, 405, 720}}, // landscape: bars left and right
        {{1000, 1000}, {218, 0, 563, 1000}},
        {{540, 2000}, {0, 520, 540, 960}}, // taller than the frame: bars above and below
        {{800, 1400}, {6, 0, 788, 1400}},
        {{50, 40}, {13, 0, 23, 40}}, // tiny
        {{1, 1}, {0, 0, 1, 1}},
        {{3000, 1}, {1499, 0, 1, 1}}, // a sliver still gets a pixel
        {{0, 0}, {0, 0, 1, 1}},       // minimised
        {{100, 0}, {0, 0, 1, 1}},
        {{-5, 100}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        EXPECT_EQ(letterbox(c.window), c.box);
    }
    // Every usable window holds its box whole, touching two opposite sides, in the frame's proportions.
    for (int w = 1; w < 2000; w += 37)
        for (int h = 1; h < 2000; h += 41) {
            const pixel_box b = letterbox({w, h});
            ASSERT_TRUE(b.w >= 1 && b.h >= 1 && b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h)
                << w << "x" << h;
            ASSERT_TRUE(b.w == w || b.h == h) << w << "x" << h;
            if (b.w > 20 && b.h > 20) {
                ASSERT_NEAR(static_cast<double>(b.w) / b.h, 720.0 / 1280.0, 0.05) << w << "x" << h;
            }
        }
}

TEST(letterbox, draws_only_inside_the_frame_and_fills_the_bars) {
    engine::offscreen_renderer window({200, 100});
    letterbox_renderer framed(window);
    EXPECT_EQ(framed.size(), (engine::vec2i{56, 100}));
    EXPECT_EQ(framed.box(), (pixel_box{72, 0, 56, 100}));

    framed.begin_frame({0, 0, 1, 1});
    const auto bar = engine::rgba8{5, 5, 8, 255};
    const auto blue = engine::rgba8{0, 0, 255, 255};
    const auto red = engine::rgba8{255, 0, 0, 255};
    EXPECT_EQ(window.pixel(10, 50), bar);
    EXPECT_EQ(window.pixel(190, 50), bar);
    EXPECT_EQ(window.pixel(100, 50), blue);
    // Frame coordinates start at the frame's corner; a shape larger than the frame stops at its edges.
    framed.fill_rect({0, 0, 4, 4}, {1, 0, 0, 1});
    EXPECT_EQ(window.pixel(73, 1), red);
    framed.fill_circle({28, 50}, 500, {1, 0, 0, 1});
    EXPECT_EQ(window.pixel(71, 50), bar);
    EXPECT_EQ(window.pixel(128, 50), bar);
    EXPECT_EQ(window.pixel(127, 99), red);
    // A clip reaching out of the frame is cut at the frame's edge.
    framed.begin_frame({0, 0, 1, 1});
    framed.set_clip(engine::rect{-50, 10, 80, 20});
    framed.fill_rect({-1000, -1000, 3000, 3000}, {1, 0, 0, 1});
    EXPECT_EQ(window.pixel(60, 20), bar);
    EXPECT_EQ(window.pixel(75, 20), red);
    EXPECT_EQ(window.pixel(75, 40), blue);
    framed.set_clip(std::nullopt);
    framed.fill_rect({-1000, -1000, 3000, 3000}, {1, 0, 0, 1});
    EXPECT_EQ(window.pixel(10, 50), bar);
}

TEST(letterbox, the_field_and_screens_draw_in_a_tiny_or_empty_window) {
    engine::scene s;
    engine::offscreen_renderer tiny({50, 40});
    letterbox_renderer framed(tiny);
    field_view view(framed);
    view.base_pixels_per_unit = 32.0f * static_cast<float>(framed.size().y) / 960.0f;
    view.render(s);
    EXPECT_EQ(tiny.pixel(2, 20), (engine::rgba8{5, 5, 8, 255})) << "the bar";
    EXPECT_NE(tiny.pixel(24, 20), (engine::rgba8{5, 5, 8, 255})) << "the field's ground";

    engine::null_renderer none({0, 0});
    letterbox_renderer empty(none);
    EXPECT_EQ(empty.size(), (engine::vec2i{1, 1}));
    field_view nothing(empty);
    nothing.base_pixels_per_unit = 32.0f / 960.0f;
    nothing.render(s);
    EXPECT_EQ(none.counts().presents, 1);
}

// ---- frame statistics ----

TEST(frame_stats, percentiles_are_nearest_rank) {
    frame_stats none;
    EXPECT_EQ(none.percentile(50), 0);
    EXPECT_EQ(none.percentile(99), 0);

    std::vector<double> ms(100);
    std::iota(ms.begin(), ms.end(), 1.0); // 1 .. 100 ms, in no order
    std::shuffle(ms.begin(), ms.end(), std::mt19937(7));
    frame_stats hundred;
    for (double m : ms) hundred.add(m);
    EXPECT_EQ(hundred.frames(), 100u);
    EXPECT_EQ(hundred.percentile(50), 50);
    EXPECT_EQ(hundred.percentile(99), 99);
    EXPECT_EQ(hundred.percentile(100), 100);
    EXPECT_EQ(hundred.percentile(0), 1);
    EXPECT_EQ(hundred.percentile(50.5), 51);

    // Under a hundred frames the 99th percentile is the slowest frame; at 200, two slow ones are the top 1 %.
    frame_stats ten;
    for (int i = 0; i < 9; ++i) ten.add(2);
    ten.add(40);
    EXPECT_EQ(ten.percentile(50), 2);
    EXPECT_EQ(ten.percentile(99), 40);
    frame_stats two_hundred;
    for (int i = 0; i < 198; ++i) two_hundred.add(3);
    two_hundred.add(50);
    two_hundred.add(60);
    EXPECT_EQ(two_hundred.percentile(99), 3);
    EXPECT_EQ(two_hundred.percentile(99.5), 50);
}

TEST(frame_stats, summary_counts_frames_over_real_time) {
    frame_stats s;
    for (double m : {4.0, 1.0, 2.0, 3.0}) s.add(m);
    EXPECT_EQ(s.summary(2.0), "frames 4, 2.0 frames per second, frame time p50 2.00 ms, p99 4.00 ms");
    EXPECT_EQ(s.percentiles(), "p50 2.00 ms, p99 4.00 ms");
    EXPECT_EQ(frame_stats{}.summary(0), "frames 0, 0.0 frames per second, frame time p50 0.00 ms, p99 0.00 ms");
}

// ---- play options ----

TEST(play_options, frame_stats_and_quit_after) {
    options o = parse_options({"play", "--frame-stats", "--quit-after", "20"});
    EXPECT_EQ(o.cmd, command::play);
    EXPECT_TRUE(o.run.frame_stats);
    EXPECT_DOUBLE_EQ(o.run.quit_after, 20);
    EXPECT_DOUBLE_EQ(parse_options({"play", "--quit-after", "0.5"}).run.quit_after, 0.5);
    o = parse_options({"play"});
    EXPECT_FALSE(o.run.frame_stats);
    EXPECT_LT(o.run.quit_after, 0) << "no limit unless asked";
    EXPECT_EQ(std::pair(o.run.window_w, o.run.window_h), std::pair(540, 960));
    o = parse_options({"play", "--window", "1080x1920"});
    EXPECT_EQ(std::pair(o.run.window_w, o.run.window_h), std::pair(1080, 1920));

    const std::vector<std::vector<std::string>> bad = {
        {"play", "--quit-after"},
        {"play", "--quit-after", "-1"},
        {"play", "--quit-after", "soon"},
        {"play", "--quit-after", "nan"},
        {"play", "--quit-after", "inf"},
        {"sim", "--frame-stats"},
        {"sim", "--quit-after", "3"},
        {"--frame-stats", "play"},
        {"play", "--window", "1080"},
        {"play", "--window", "1080x"},
        {"play", "--window", "x1920"},
        {"play", "--window", "10x1920"},
        {"play", "--window", "1080x1920x2"},
        {"play", "--window", "-5x900"},
        {"sim", "--window", "1080x1920"},
    };
    for (const auto& a : bad) {
        std::string line;
        for (const auto& w : a) line += w + " ";
        SCOPED_TRACE(line);
        EXPECT_THROW(parse_options(a), usage_error);
    }
    const std::string help = usage_text();
    for (const char* flag : {"--frame-stats", "--quit-after S", "--window WxH", "F11", "Escape"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

// ---- the pause while the window is in the background ----

struct sound_log {
    std::vector<bool> calls;
    std::function<void(bool)> hook() {
        return [this](bool paused) { calls.push_back(paused); };
    }
};

TEST(focus_pause, holds_zero_and_gives_back_what_the_game_last_asked_for) {
    engine::game_clock clock;
    sound_log sound;
    focus_pause pause(sound.hook());

    clock.time_scale = 0.25f;
    pause.set_focused(true, clock); // already focused: nothing
    EXPECT_FLOAT_EQ(clock.time_scale, 0.25f);
    EXPECT_TRUE(sound.calls.empty());

    pause.set_focused(false, clock);
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(clock.time_scale, 0);
    pause.set_focused(false, clock); // still away: the held value is not lost to the 0
    for (int i = 0; i < 3; ++i) pause.before_frame(clock);
    EXPECT_EQ(clock.time_scale, 0);
    pause.set_focused(true, clock);
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(clock.time_scale, 0.25f) << "the game's own scale comes back exactly";
    EXPECT_EQ(sound.calls, (std::vector<bool>{true, true, true, true, false}));

    // The game sets its scale during paused frames (its controller writes one every frame): the next frame
    // still runs at 0, and the last value comes back.
    pause.set_focused(false, clock);
    clock.time_scale = 1; // a frame's own write
    pause.before_frame(clock);
    EXPECT_EQ(clock.time_scale, 0);
    clock.time_scale = 0.5f;
    pause.before_frame(clock);
    EXPECT_EQ(clock.time_scale, 0);
    pause.set_focused(true, clock);
    EXPECT_EQ(clock.time_scale, 0.5f);

    // A pause of the game's own (a hit-stop, a dialog) set while away stays after the focus returns.
    pause.set_focused(false, clock);
    clock.time_scale = 0; // written by the game during the last paused frame
    pause.set_focused(true, clock);
    EXPECT_EQ(clock.time_scale, 0);
    pause.set_focused(false, clock);
    pause.before_frame(clock);
    clock.time_scale = 0;
    pause.before_frame(clock);
    pause.set_focused(true, clock);
    EXPECT_EQ(clock.time_scale, 0);
    clock.time_scale = 1;
    pause.set_focused(false, clock);
    pause.before_frame(clock);
    pause.set_focused(true, clock);
    EXPECT_EQ(clock.time_scale, 1) << "a game pause that ended before the focus went is not brought back";
}

TEST(focus_pause, the_running_game_stands_still_in_the_background) {
    options o = parse_options({"sim", "--map", "dungeon1"});
    o.run.content_dir = KOLVA_CONTENT;
    kolva::game_run run(o.run, nullptr, true);
    run.start_play(o.run);
    engine::scene& s = run.world();
    for (int i = 0; i < 30; ++i) s.advance(1.0 / 60.0);
    ASSERT_TRUE(kolva::game::playerHero);
    kolva::game::leftFreezeTick = 0;

    focus_pause pause;
    pause.set_focused(false, s.clock());
    const double time = s.clock().time;
    const auto steps = s.clock().fixed_steps;
    const std::string state = run.state_hash();
    for (int i = 0; i < 120; ++i) {
        pause.before_frame(s.clock());
        s.advance(1.0 / 60.0);
    }
    EXPECT_EQ(s.clock().time, time);
    EXPECT_EQ(s.clock().fixed_steps, steps);
    EXPECT_EQ(run.state_hash(), state) << "nothing on the field moved";
    EXPECT_GT(s.clock().real_time, time + 1.9) << "frames went on in real time";

    pause.set_focused(true, s.clock());
    EXPECT_EQ(s.clock().time_scale, 1) << "the controller's last scale, not the pause's 0";
    for (int i = 0; i < 30; ++i) s.advance(1.0 / 60.0);
    EXPECT_NEAR(s.clock().time, time + 0.5, 1e-6);
    EXPECT_GT(s.clock().fixed_steps, steps);
}

// ---- the stick on screen ----

engine::window_events mouse(engine::pointer_action action, engine::vec2 at, int button) {
    engine::window_events e;
    e.pointer.push_back({action, at, button, false, 0});
    return e;
}

TEST(stick_view, draws_the_ring_and_knob_only_while_dragged) {
    engine::offscreen_renderer out({360, 640}); // half the reference frame
    engine::input_state in;
    in.set_window_size({360, 640});
    engine::touch_stick stick(100);
    const auto dark = engine::rgba8{0, 0, 0, 255};
    const auto frame = [&] {
        out.begin_frame({0, 0, 0, 1});
        kolva::draw_stick(out, stick);
    };
    frame();
    EXPECT_EQ(out.pixel(180, 320), dark) << "no drag, no stick";

    // A drag down at reference (360, 640) and across to (420, 640): window pixels are half that.
    in.push(mouse(engine::pointer_action::down, {180, 320}, 1));
    in.begin_frame(0);
    stick.update(in);
    in.push(mouse(engine::pointer_action::move, {210, 320}, 0));
    in.begin_frame(0.1);
    stick.update(in);
    ASSERT_TRUE(stick.dragging());
    frame();
    const auto brightness = [&](int x, int y) { return out.pixel(x, y).r; };
    EXPECT_GT(brightness(210, 320), brightness(180, 320)) << "the knob is brighter than the base";
    EXPECT_GT(brightness(180, 320), 0) << "the base disc is drawn at the origin";
    EXPECT_GT(brightness(180 - 49, 320), brightness(180 - 40, 300)) << "the ring at 50 px (radius 100 / 2)";
    EXPECT_GT(brightness(180, 320 - 48), brightness(180, 320 - 40));
    EXPECT_EQ(out.pixel(180 - 53, 320), dark) << "nothing outside the ring";
    EXPECT_EQ(out.pixel(180, 320 - 53), dark);

    in.push(mouse(engine::pointer_action::up, {210, 320}, 1));
    in.begin_frame(0.2);
    stick.update(in);
    frame();
    EXPECT_EQ(out.pixel(180, 320), dark) << "gone once the finger lifts";
}

} // namespace
