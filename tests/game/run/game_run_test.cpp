/*
 * Builds whole headless runs on the shipped content and checks what a seed fixes, how an unknown
 * map fails and what a run leaves behind. Each run is local to its scope, so it is gone before the
 * next one is built or the settings are read again. That order matters because the service choices
 * are reached through static members, outside the run object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/random.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"
#include "game/services/service_settings.h"

using namespace kolva;

namespace {
std::string run_and_hash(std::uint64_t seed, int frames) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.seed = seed;
    game_run run(o, nullptr, true);
    for (int i = 0; i < frames; ++i) run.world().advance(1.0 / 60.0);
    // The generator's next draw is part of the result, so two runs that reach the same state after
    // a different number of draws still compare unequal.
    return run.state_hash() + ":" + std::to_string(engine::shared_random().next_u64());
}
} // namespace

TEST(game_run, the_same_seed_gives_the_same_run_frame_for_frame) {
    EXPECT_EQ(run_and_hash(3, 120), run_and_hash(3, 120));
    EXPECT_NE(run_and_hash(3, 120), run_and_hash(4, 120));
}

TEST(game_run, a_map_without_a_template_stops_the_run_naming_the_file) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.map = "dungeon99";
    try {
        game_run run(o, nullptr, true);
        // The constructor itself must throw; getting past it is the failure.
        ADD_FAILURE() << "a run on a map without a template";
    } catch (const engine::content_error& e) {
        EXPECT_NE(std::string(e.what()).find("map/dungeon99.json"), std::string::npos) << e.what();
    }
}

// The services a run chooses (the provider, failing loads) end with it, whether it played or failed to start,
// so the next run or test reads the content's settings again.
TEST(game_run, the_services_it_chose_end_with_it) {
    // The lobby run starts and the dungeon99 run throws while being built, so the checks after the
    // try follow both a normal end and a failed start.
    for (const char* map : {"lobby", "dungeon99"}) {
        SCOPED_TRACE(map);
        run_settings o;
        o.content_dir = KOLVA_CONTENT;
        o.ads = "offline";
        o.ad_fail_loads = true;
        o.map = map;
        try {
            game_run run(o, nullptr, true);
            EXPECT_EQ(ad_settings::read(&run.content()).provider, "offline");
            EXPECT_TRUE(ad_settings::read(&run.content()).failLoads);
        } catch (const engine::content_error&) {
        }
        const engine::content_library content(KOLVA_CONTENT);
        EXPECT_EQ(ad_settings::read(&content).provider, "sandbox");
        EXPECT_EQ(offerwall_settings::read(&content).provider, "sandbox");
        EXPECT_FALSE(ad_settings::failLoadsOverride);
    }
}
