#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/options.h"

using namespace kolva::app;
using args = std::vector<std::string>;

TEST(options, good_command_lines) {
    auto o = parse_options({"sim", "--seconds", "5", "--json", "--seed", "42"});
    EXPECT_EQ(o.cmd, command::sim);
    EXPECT_DOUBLE_EQ(o.run.seconds, 5);
    EXPECT_TRUE(o.run.json);
    EXPECT_EQ(o.run.seed, 42u);

    o = parse_options({"--content", "c", "--data-dir", "d", "shot", "--out", "x.png"});
    EXPECT_EQ(o.cmd, command::shot);
    EXPECT_EQ(o.run.content_dir, "c");
    EXPECT_EQ(o.run.data_dir, "d");
    EXPECT_EQ(o.run.out, "x.png");
    EXPECT_DOUBLE_EQ(o.run.seconds, 0.5);
    EXPECT_FALSE(o.run.seed);

    o = parse_options({"sim", "--map", "dungeon4", "--floor", "3"});
    EXPECT_EQ(o.run.map, "dungeon4");
    EXPECT_EQ(o.run.floor, 3);
    o = parse_options({"shot", "--out", "x.png", "--map", "arena2", "--open", "basic/gameOver"});
    EXPECT_EQ(o.run.map, "arena2");
    EXPECT_EQ(o.run.open, "basic/gameOver");
    EXPECT_EQ(parse_options({"sim"}).run.map, "lobby");
    EXPECT_EQ(parse_options({"sim"}).run.floor, 1);
    // Play opens on the intro; past it with --no-splash, on another map or in a scene asked for; sim and shot
    // start in the town with the ads offline unless asked.
    EXPECT_EQ(parse_options({"play"}).run.scene, "splash");
    EXPECT_EQ(parse_options({"play", "--no-splash"}).run.scene, "lobby");
    EXPECT_EQ(parse_options({"play", "--map", "dungeon2"}).run.scene, "lobby");
    EXPECT_EQ(parse_options({"--scene", "game", "play"}).run.scene, "game");
    EXPECT_EQ(parse_options({"play"}).run.ads, "");
    EXPECT_EQ(parse_options({"sim"}).run.scene, "lobby");
    EXPECT_EQ(parse_options({"sim"}).run.ads, "offline");
    EXPECT_EQ(parse_options({"shot", "--out", "a.png", "--show-ad", "rewarded"}).run.ads, "sandbox");
    EXPECT_EQ(parse_options({"--ads", "sandbox", "sim"}).run.ads, "sandbox");
    EXPECT_TRUE(parse_options({"--ad-fail-loads", "play"}).run.ad_fail_loads);
    o = parse_options({"play", "--map", "dungeon1", "--floor", "2", "--auto"});
    EXPECT_EQ(o.run.map, "dungeon1");
    EXPECT_EQ(o.run.floor, 2);
    EXPECT_TRUE(o.run.autoplay);

    o = parse_options({"sim", "--auto", "--revive"});
    EXPECT_TRUE(o.run.autoplay);
    EXPECT_TRUE(o.run.revive);
    EXPECT_FALSE(parse_options({"sim"}).run.autoplay);
    EXPECT_FALSE(parse_options({"sim"}).run.revive);

    EXPECT_DOUBLE_EQ(parse_options({"sim"}).run.seconds, 60);
    EXPECT_EQ(parse_options({"play", "--help"}).cmd, command::help);
    EXPECT_EQ(parse_options({"check-content"}).cmd, command::check_content);

    o = parse_options({"replay", "run.kolvarep", "--json", "--force"});
    EXPECT_EQ(o.cmd, command::replay);
    EXPECT_EQ(o.run.replay_file, "run.kolvarep");
    EXPECT_TRUE(o.run.json);
    EXPECT_TRUE(o.run.force);
    o = parse_options({"play", "--replay", "run.kolvarep", "--speed", "4"});
    EXPECT_EQ(o.run.replay_file, "run.kolvarep");
    EXPECT_EQ(o.run.speed, 4);
    EXPECT_EQ(parse_options({"play", "--record", "mine.kolvarep"}).run.record, "mine.kolvarep");
    // Only play's run is the window's (its seed from the clock, its first-run screens).
    EXPECT_TRUE(parse_options({"play"}).run.windowed);
    EXPECT_TRUE(parse_options({"play", "--replay", "run.kolvarep"}).run.windowed);
    EXPECT_FALSE(parse_options({"sim"}).run.windowed);
    EXPECT_FALSE(parse_options({"replay", "run.kolvarep"}).run.windowed);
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

TEST(game_run, the_sim_summary_tells_the_map_the_players_hero_and_the_population) {
    options o = parse_options({"sim", "--seconds", "1", "--json"});
    o.run.content_dir = KOLVA_CONTENT;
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

TEST(balance_options, good_command_lines) {
    options o =
        parse_options({"--seed", "9", "balance", "--runs", "8", "--hours", "0.5", "--jobs", "3", "--out", "r"});
    EXPECT_EQ(o.cmd, command::balance);
    EXPECT_EQ(o.balance.runs, 8);
    EXPECT_DOUBLE_EQ(o.balance.hours, 0.5);
    EXPECT_EQ(o.balance.jobs, 3);
    EXPECT_EQ(o.balance.out, "r");
    EXPECT_EQ(o.run.seed, 9u);
    EXPECT_EQ(o.balance.career, -1);
    o = parse_options({"balance"});
    EXPECT_EQ(o.balance.runs, 16);
    EXPECT_DOUBLE_EQ(o.balance.hours, 2);
    EXPECT_EQ(o.balance.jobs, 0); // one a core
    EXPECT_EQ(o.balance.out, "balance-report");
    EXPECT_EQ(parse_options({"balance", "--runs", "4", "--career", "3"}).balance.career, 3);
}

TEST(balance_options, bad_command_lines_are_usage_errors) {
    // No careers, no time to play, no jobs, past the last career, options of other commands.
    const std::vector<std::string> bad[] = {
        {"balance", "--runs", "0"},   {"balance", "--runs", "many"},  {"balance", "--hours", "0"},
        {"balance", "--hours", "-2"}, {"balance", "--hours", "soon"}, {"balance", "--jobs", "0"},
        {"balance", "--jobs", "2.5"}, {"balance", "--career", "16"},  {"balance", "--seconds", "60"},
        {"sim", "--runs", "4"},       {"balance", "--out"},
    };
    for (const auto& a : bad) EXPECT_THROW(parse_options(a), usage_error) << a[0] << " " << a[1];
}
