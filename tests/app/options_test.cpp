#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/game_run.h"
#include "app/options.h"
#include "engine/core/random.h"

using namespace kolva::app;
using args = std::vector<std::string>;

TEST(options, good_command_lines) {
    auto o = parse_options({"sim", "--seconds", "5", "--json", "--seed", "42"});
    EXPECT_EQ(o.cmd, command::sim);
    EXPECT_DOUBLE_EQ(o.seconds, 5);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.seed, 42u);

    o = parse_options({"--content", "c", "--data-dir", "d", "shot", "--out", "x.png"});
    EXPECT_EQ(o.cmd, command::shot);
    EXPECT_EQ(o.content_dir, "c");
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.out, "x.png");
    EXPECT_DOUBLE_EQ(o.seconds, 0.5);
    EXPECT_FALSE(o.seed);

    o = parse_options({"sim", "--map", "dungeon4", "--floor", "3"});
    EXPECT_EQ(o.map, "dungeon4");
    EXPECT_EQ(o.floor, 3);
    o = parse_options({"shot", "--out", "x.png", "--map", "arena2", "--open", "basic/gameOver"});
    EXPECT_EQ(o.map, "arena2");
    EXPECT_EQ(o.open, "basic/gameOver");
    EXPECT_EQ(parse_options({"sim"}).map, "lobby");
    EXPECT_EQ(parse_options({"sim"}).floor, 1);
    // Play opens on the intro; past it with --no-splash, on another map or in a scene asked for; sim and shot
    // start in the town with the ads offline unless asked.
    EXPECT_EQ(parse_options({"play"}).scene, "splash");
    EXPECT_EQ(parse_options({"play", "--no-splash"}).scene, "lobby");
    EXPECT_EQ(parse_options({"play", "--map", "dungeon2"}).scene, "lobby");
    EXPECT_EQ(parse_options({"--scene", "game", "play"}).scene, "game");
    EXPECT_EQ(parse_options({"play"}).ads, "");
    EXPECT_EQ(parse_options({"sim"}).scene, "lobby");
    EXPECT_EQ(parse_options({"sim"}).ads, "offline");
    EXPECT_EQ(parse_options({"shot", "--out", "a.png", "--show-ad", "rewarded"}).ads, "sandbox");
    EXPECT_EQ(parse_options({"--ads", "sandbox", "sim"}).ads, "sandbox");
    EXPECT_TRUE(parse_options({"--ad-fail-loads", "play"}).ad_fail_loads);
    o = parse_options({"play", "--map", "dungeon1", "--floor", "2", "--auto"});
    EXPECT_EQ(o.map, "dungeon1");
    EXPECT_EQ(o.floor, 2);
    EXPECT_TRUE(o.autoplay);

    o = parse_options({"sim", "--auto", "--revive"});
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.revive);
    EXPECT_FALSE(parse_options({"sim"}).autoplay);
    EXPECT_FALSE(parse_options({"sim"}).revive);

    EXPECT_DOUBLE_EQ(parse_options({"sim"}).seconds, 60);
    EXPECT_EQ(parse_options({"play", "--help"}).cmd, command::help);
    EXPECT_EQ(parse_options({"check-content"}).cmd, command::check_content);

    o = parse_options({"replay", "run.kolvarep", "--json", "--force"});
    EXPECT_EQ(o.cmd, command::replay);
    EXPECT_EQ(o.replay_file, "run.kolvarep");
    EXPECT_TRUE(o.json);
    EXPECT_TRUE(o.force);
    o = parse_options({"play", "--replay", "run.kolvarep", "--speed", "4"});
    EXPECT_EQ(o.replay_file, "run.kolvarep");
    EXPECT_EQ(o.speed, 4);
    EXPECT_EQ(parse_options({"play", "--record", "mine.kolvarep"}).record, "mine.kolvarep");
}

TEST(options, bad_command_lines_are_usage_errors) {
    const args bad[] = {
        {},                                                // no command
        {"fly"},                                           // unknown command
        {"sim", "--speed", "2"},                           // unknown option
        {"play", "--json"},                                // an option of another command
        {"sim", "--seconds"},                              // missing value
        {"sim", "--seconds", "-1"},                        // negative time
        {"sim", "--seconds", "soon"},                      // not a number
        {"sim", "--seed", "12x"},                          // not a whole number
        {"shot"},                                          // shot needs --out
        {"sim", "extra"},                                  // stray argument
        {"sim", "--floor", "4"},                           // no such floor
        {"--ads", "admob", "play"},                        // no such ad provider
        {"sim", "--no-splash"},                            // play's option
        {"shot", "--out", "a.png", "--show-ad", "banner"}, // no such ad kind
        {"sim", "--floor", "0"},
        {"sim", "--map", "../scene/game"}, // a map code is a name, never a path
        {"sim", "--map", ""},
        {"play", "--map", "dungeons/1"}, // a map code is a name in play too
        {"sim", "--open", "setChar"},    // only a shot opens screens
        {"check-content", "--auto"},     // nothing to play
        {"shot", "--out", "x.png", "--revive"},
        {"--auto", "sim"}, // a sim option before the command
        {"replay"},        // replay needs its file
        {"replay", "a", "b"},
        {"play", "--speed", "2"}, // the speed of a replay only
        {"play", "--replay", "a", "--speed", "3"},
        {"play", "--record", "a", "--replay", "b"},
        {"sim", "--record", "a"}, // only the window records
    };
    for (const auto& a : bad) {
        std::string line;
        for (const auto& s : a) line += s + " ";
        SCOPED_TRACE(line);
        EXPECT_THROW(parse_options(a), usage_error);
    }
}

namespace {
std::string run_and_hash(std::uint64_t seed, int frames) {
    options o = parse_options({"sim", "--seed", std::to_string(seed)});
    o.content_dir = KOLVA_CONTENT;
    game_run run(o, nullptr, true);
    for (int i = 0; i < frames; ++i) run.world().advance(1.0 / 60.0);
    return run.state_hash() + ":" + std::to_string(engine::shared_random().next_u64());
}
} // namespace

TEST(game_run, the_same_seed_gives_the_same_run_frame_for_frame) {
    EXPECT_EQ(run_and_hash(3, 120), run_and_hash(3, 120));
    EXPECT_NE(run_and_hash(3, 120), run_and_hash(4, 120));
}

TEST(game_run, a_map_without_a_template_stops_the_run_naming_the_file) {
    options o = parse_options({"sim", "--map", "dungeon99"});
    o.content_dir = KOLVA_CONTENT;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_command(o, nullptr), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("map/dungeon99.json"), std::string::npos) << err;
}

TEST(game_run, the_sim_summary_tells_the_map_the_players_hero_and_the_population) {
    options o = parse_options({"sim", "--seconds", "1", "--json"});
    o.content_dir = KOLVA_CONTENT;
    testing::internal::CaptureStdout();
    ASSERT_EQ(run_command(o, nullptr), 0);
    const auto summary = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    for (const char* key : {"seed", "map", "floor", "seconds", "frames", "physics_steps", "wall_seconds", "player",
                            "kills", "gold", "dia", "arena_step", "population", "objects", "state_hash"})
        EXPECT_TRUE(summary.contains(key)) << key;
    EXPECT_EQ(summary["map"], "lobby");
    EXPECT_EQ(summary["floor"], 1);
    for (const char* key : {"scale_lv", "xp", "max_xp", "hp", "max_hp", "dead"})
        EXPECT_TRUE(summary["player"].contains(key)) << key;
    EXPECT_EQ(summary["player"]["scale_lv"], 1);
    for (const char* key : {"monsters", "rivals", "obstacles", "items"})
        EXPECT_TRUE(summary["population"].contains(key)) << key;
    EXPECT_GE(summary["seconds"].get<double>(), 1.0);
}
