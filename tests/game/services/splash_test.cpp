// The splash hands over to the next scene once: at the clip's end less 0.3 s, at 7.4 s when the clip stalls,
// or when the player skips.
#include <gtest/gtest.h>

#include "engine/input/input_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/flow/intro_clip.h"
#include "game/flow/splash_main.h"
#include "game/game_classes.h"

namespace {

using kolva::splash_main;

struct splash_test : ::testing::Test {
    engine::scene s; // no content: the next scene is only asked for, and the splash stays to be watched
    splash_main* splash = nullptr;
    kolva::intro_clip* clip = nullptr;
    engine::game_object* overlay = nullptr;

    void make(double length, bool stalled) {
        kolva::register_game_classes();
        splash_main::handOvers = 0;
        auto& root = s.create("splash");
        root.set_active(false);
        auto& c = s.create("clip", &root);
        clip = &c.add_component<kolva::intro_clip>();
        clip->length = length;
        clip->stalled = stalled;
        overlay = &s.create("overlay", &root);
        splash = &root.add_component<splash_main>();
        splash->vp = clip;
        splash->splash1 = overlay;
        splash->nextScene = "";
        root.set_active(true);
    }
    // Real seconds of frames until the hand-over, at 60 frames a second; −1 when none within 10 s.
    double runUntilHandOver() {
        for (int i = 1; i <= 600; ++i) {
            s.advance(1.0 / 60);
            if (splash->handedOver()) return s.clock().real_time;
        }
        return -1;
    }
};

TEST_F(splash_test, a_5_second_clip_hands_over_at_4_7_seconds) {
    make(5, false);
    s.advance(1.0 / 60);
    EXPECT_FALSE(overlay->active_self());
    EXPECT_NEAR(runUntilHandOver(), 4.7, 1.5 / 60);
    EXPECT_NEAR(splash->playbackTime(), 4.7, 1.5 / 60);
    for (int i = 0; i < 600; ++i) s.advance(1.0 / 60); // past the timer too
    EXPECT_EQ(splash_main::handOvers, 1);
}

TEST_F(splash_test, a_stalled_clip_hands_over_at_7_4_seconds_once) {
    make(5, true);
    EXPECT_NEAR(runUntilHandOver(), 7.4, 1.5 / 60);
    for (int i = 0; i < 120; ++i) s.advance(1.0 / 60);
    EXPECT_EQ(splash_main::handOvers, 1);
}

TEST_F(splash_test, a_clip_longer_than_the_timer_hands_over_at_7_4_seconds) {
    make(12, false);
    EXPECT_NEAR(runUntilHandOver(), 7.4, 1.5 / 60);
}

TEST_F(splash_test, the_timer_runs_on_real_time_while_game_time_stands_still) {
    make(5, true);
    s.clock().time_scale = 0;
    EXPECT_NEAR(runUntilHandOver(), 7.4, 1.5 / 60);
}

TEST_F(splash_test, a_key_skips_it) {
    make(3, false);
    for (int i = 0; i < 30; ++i) s.advance(1.0 / 60);
    EXPECT_FALSE(splash->handedOver());
    engine::window_events e;
    e.keys.push_back({"Space", true, false});
    s.input().push(e);
    s.advance(1.0 / 60);
    EXPECT_TRUE(splash->handedOver());
    EXPECT_EQ(splash_main::handOvers, 1);
}

} // namespace
