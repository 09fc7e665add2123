// The same seed plays the same run on every build: half a minute of automatic play on the first farm floor
// ends in a pinned state. A change that alters every run (a draw added or moved, a different order of
// updates, a float that rounds another way) shows here, where running twice in one process would agree.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/run/game_run.h"
#include "game/run/run_commands.h"
#include "game/run/run_settings.h"

namespace {

// Seed 2026, dungeon 1, automatic play, 30 s. Pin again, on purpose only, from
// `build/release/kolva sim --map dungeon1 --auto --seconds 30 --seed 2026 --json` (Release and the sanitizer
// build agree).
constexpr const char* pinned_hash = "48d75e754afcbede";

TEST(determinism, a_farm_floor_played_automatically_for_30_seconds_ends_in_the_pinned_state) {
    kolva::run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.seed = 2026;
    o.map = "dungeon1";
    o.autoplay = true;
    o.seconds = 30;
    kolva::game_run run(o, nullptr, true);
    const auto summary = kolva::simulate(run, o, [](long) {});
    EXPECT_GT(summary["kills"].get<int>(), 0) << "a real fight";
    EXPECT_EQ(summary["state_hash"], pinned_hash)
        << "every run of this seed changed: if on purpose, pin the new hash";
}

} // namespace
