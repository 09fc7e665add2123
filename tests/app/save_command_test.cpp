// kolva save show and set on a real data folder, and kolva shot --press reaching a pop-up.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/options.h"
#include "game/run/save_command.h"
#include "support/test_support.h"

using namespace kolva::app;

namespace {

// Runs a command line, capturing standard output.
struct result {
    int status;
    std::string out;
};
// Points std::cout at a string stream while the command runs, so what it prints there comes back
// in `out`. A usage_error, whether from parsing the options or from the command itself, turns into
// status 2; otherwise the status is the command's own return value.
result run(std::vector<std::string> args) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    int status = 2;
    try {
        status = run_command(parse_options(args), nullptr);
    } catch (const usage_error&) {
        status = 2;
    }
    // The old buffer must go back before `out` is destroyed, or std::cout would be left writing to
    // a buffer that no longer exists.
    std::cout.rdbuf(old);
    return {status, out.str()};
}

} // namespace

TEST(save_command, set_values_show_in_the_json_and_survive) {
    kolva_test::temp_dir dir;
    const std::string d = dir.path();
    EXPECT_EQ(run({"save", "set", "gold", "5000", "--data-dir", d}).status, 0);
    // In a dotted key the item comes first and its field second, so this command and the next fill
    // two fields of one JSON object, compared as a whole below.
    EXPECT_EQ(run({"save", "set", "equip_hammer_02_01.count", "20", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"save", "set", "equip_hammer_02_01.reinforceLv", "3", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"save", "set", "equip.weapon", "equip_hammer_02_01", "--data-dir", d}).status, 0);
    // An empty argument counts as a value here: the slot reads back as an empty string. Leaving
    // the value out, as in the bad cases of the next test, is a usage error.
    EXPECT_EQ(run({"save", "set", "food.0", "", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"save", "set", "lang", "5", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"save", "set", "option_textSize", "150", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"save", "set", "option_colorBlind", "1", "--data-dir", d}).status, 0);

    // The runs are given nothing in common but the folder, so the values set above have to be
    // found through it.
    const result shown = run({"save", "show", "--data-dir", d});
    ASSERT_EQ(shown.status, 0);
    const auto j = nlohmann::json::parse(shown.out);
    EXPECT_EQ(j["gold"], 5000);
    // Neither dia nor arenaStep was set, so these two are the values shown for a fresh folder.
    EXPECT_EQ(j["dia"], 0);
    EXPECT_EQ(j["arenaStep"], 1);
    EXPECT_EQ(j["equipment"]["equip_hammer_02_01"], (nlohmann::json{{"count", 20}, {"reinforceLv", 3}}));
    EXPECT_EQ(j["equipment"]["equip_hammer_01_01"]["reinforceLv"], 1) << "the table's value where none is saved";
    EXPECT_EQ(j["equipped"]["weapon"], "equip_hammer_02_01");
    EXPECT_EQ(j["equippedFood"][0], "");
    EXPECT_EQ(j["preferences"]["lang"], 5);
    // A preference that was never set shows as null, unlike the unset numbers above, which show a
    // starting value.
    EXPECT_TRUE(j["preferences"]["option_sound"].is_null());
    EXPECT_EQ(j["preferences"]["option_textSize"], 150);
    EXPECT_EQ(j["preferences"]["option_colorBlind"], 1);
    EXPECT_TRUE(j["preferences"]["option_shake"].is_null());
    EXPECT_TRUE(j["playerName"].is_null()) << "no name saved yet";
    // Showing wrote nothing.
    EXPECT_EQ(run({"save", "show", "--data-dir", d}).out, shown.out);
}

TEST(save_command, unknown_keys_and_refused_values_are_usage_errors_and_change_nothing) {
    kolva_test::temp_dir dir;
    const std::string d = dir.path();
    const std::vector<std::vector<std::string>> bad = {
        {"save", "set", "bogus", "1"},
        {"save", "set", "gold", "-1"},
        {"save", "set", "gold", "lots"},
        {"save", "set", "arenaStep", "21"},
        {"save", "set", "equip_hammer_02_01.reinforceLv", "21"},
        {"save", "set", "equip_hammer_02_01.price", "1"},
        {"save", "set", "equip.weapon", "equip_head_01_01"},
        {"save", "set", "equip.tail", ""},
        {"save", "set", "food.1", "food_apple_01"}, // the apple goes in slot 0
        {"save", "set", "chickFirstApple", "maybe"},
        {"save", "set", "option_textSize", "400"},
        {"save", "set", "option_shake", "2"},
        {"save", "set", "gold"},
        {"save", "dump"},
        {"save"},
    };
    // Taken from the fresh folder; the single comparison after the loop then covers all the
    // refused commands together.
    const std::string before = run({"save", "show", "--data-dir", d}).out;
    // Each row is copied, because the folder is appended to it and `bad` is const.
    for (auto args : bad) {
        args.insert(args.end(), {"--data-dir", d});
        // The trace word is there even for the shortest row: "save" alone grows to three words
        // with the folder, and args[2] is then the folder's path. For the "set" rows it is the
        // key.
        EXPECT_EQ(run(args).status, 2) << args[2];
    }
    EXPECT_EQ(run({"save", "show", "--data-dir", d}).out, before);
}

TEST(shot, presses_reach_a_pop_up_and_a_missing_button_fails) {
    kolva_test::temp_dir dir;
    const std::string d = dir.path();
    const std::string png = d + "/pop.png";
    ASSERT_EQ(run({"save", "set", "equip_hammer_02_01.count", "3", "--data-dir", d}).status, 0);
    EXPECT_EQ(run({"shot", "--data-dir", d, "--seconds", "0", "--open", "inven", "--press",
                   "inven/box/grid/view/content/list/slot1", "--out", png})
                  .status,
              0);
    // Looked for before the failing shots below, which name the same output file.
    EXPECT_TRUE(std::filesystem::exists(png));
    // A path without a button, and a button that is hidden, fail with a reason.
    EXPECT_EQ(
        run({"shot", "--data-dir", d, "--open", "inven", "--press", "inven/box/nothing", "--out", png}).status, 1);
    // Status 1 means the options parsed but the shot could not be made, as opposed to the 2 that
    // run() gives for a usage error.
    EXPECT_EQ(run({"shot", "--data-dir", d, "--press", "equipInfo/pop/box/bt_close", "--out", png}).status, 1);
    // Repeated --press options add up in the order given; the last does not replace the earlier
    // ones.
    const options o = parse_options({"shot", "--out", "x.png", "--press", "a", "--press", "b"});
    EXPECT_EQ(o.run.press, (std::vector<std::string>{"a", "b"}));
}
