/*
 * Plays headless runs through simulate and checks the JSON summary it returns. The tests act on
 * the game from a hook called before each frame, reaching the hero, the dungeon and the owned
 * items through the game's static members, so what the hook does belongs to the frame about to
 * run. The last test builds its runs itself, because it needs a data folder, a store that can be
 * made to fail and a second start on the same save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/store/store_faults.h"
#include "game/local/localStr.h"
#include "game/run/game_run.h"
#include "game/run/run_commands.h"
#include "game/run/run_settings.h"
#include "game/ui/pop_message.h"
#include "support/test_support.h"

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/item_gold.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"
#include <map>
#include <sqlite3.h>

using namespace kolva;
using kolva::game_run;

namespace {

hero* player() { return game::playerHero ? game::playerHero->get_component<hero>() : nullptr; }

// Must equal the step simulate advances by: the expected event times and run lengths are worked
// out from it.
constexpr double frame = 1.0 / 60.0;

// A headless run of the settings on the shipped content.
run_settings settings(double seconds) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.seconds = seconds;
    return o;
}

// A sim run whose hook also gets the game time at which the coming frame ends.
nlohmann::ordered_json sim(
    const run_settings& o, const std::function<void(long, double)>& before_frame = [](long, double) {}) {
    game_run run(o, nullptr, true);
    // The clock still shows the end of the previous frame here, so one step is added to get the
    // time under which the summary records what the hook causes.
    return simulate(run, o, [&](long i) { before_frame(i, run.world().clock().time + frame); });
}

} // namespace

TEST(sim, auto_play_in_a_farm_dungeon_sums_up_the_same_for_the_same_seed) {
    run_settings args = settings(3);
    args.map = "dungeon1";
    args.autoplay = true;
    args.seed = 7;
    bool choiceApplied = false;
    auto a = sim(args, [&](long i, double) {
        // Read before the first frame is played: the choice of automatic play must already be in
        // force by then.
        if (i == 0) choiceApplied = playerControl::instance->autoChecked && playerControl::instance->useAuto;
    });
    EXPECT_TRUE(choiceApplied);
    EXPECT_TRUE(a["auto"].get<bool>());
    EXPECT_EQ(a["ended"], "time");
    ASSERT_TRUE(a["level_ups"].is_array());
    for (const auto& l : a["level_ups"]) {
        EXPECT_TRUE(l["time"].is_number());
        EXPECT_TRUE(l["scale_lv"].is_number_integer());
    }
    const auto& drops = a["drops"];
    ASSERT_EQ(drops["equip"].size(), 4u);
    for (const char* g : {"1", "2", "3", "4"}) EXPECT_TRUE(drops["equip"][g].is_number_integer()) << g;
    for (const char* key : {"food", "coins", "gold"}) EXPECT_TRUE(drops[key].is_number_integer()) << key;
    EXPECT_TRUE(a["deaths"].is_array());
    EXPECT_TRUE(a["revives"].is_number_integer());

    // This run has no hook; the first one's hook only reads, so the two must still match.
    auto b = sim(args);
    // Real time differs between equal runs, so it is taken out before the summaries are compared
    // as text.
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a.dump(), b.dump());
}

TEST(sim, auto_play_stays_off_where_the_map_has_no_toggle) {
    // Starts as true so that the test also fails if the hook is never called.
    bool useAuto = true;
    run_settings o = settings(0.1);
    o.autoplay = true;
    const auto s = sim(o, [&](long, double) { useAuto = playerControl::instance->useAuto; });
    EXPECT_FALSE(useAuto);
    EXPECT_FALSE(s["auto"].get<bool>());
}

TEST(sim, level_ups_and_drops_are_counted_once_each_when_they_happen) {
    // The town has no monsters, so everything counted here is what the frame hook makes.
    double at = 0;
    const auto s = sim(settings(1), [&](long i, double end) {
        // The hook runs before every frame; acting on frame 10 alone makes each event happen once.
        if (i != 10) return;
        at = end;
        // Two level-ups within one frame must give two entries, reaching levels 2 and 3, not one
        // entry with the final level.
        util::instance->test_lvUp();
        util::instance->test_lvUp();
        const engine::vec3 away = player()->position() + engine::vec3{6, 6, 0};
        dungeon::instance->makeItem("gold", away).get_component<item_gold>()->setup(7);
        util::dropEquipAt(away, 1, {0, 0, 1, 0}); // grade 3 only
        util::dropFoodAt(away, 1, 0);
    });
    ASSERT_EQ(s["level_ups"].size(), 2u);
    // The summary gives times to the microsecond, so the expected time is rounded the same way: a
    // clock started at 0 ends frame 10 at 11/60 s, which becomes 0.183333.
    EXPECT_DOUBLE_EQ(s["level_ups"][0]["time"].get<double>(), std::round(at * 1e6) / 1e6);
    EXPECT_EQ(s["level_ups"][0]["scale_lv"], 2);
    EXPECT_EQ(s["level_ups"][1]["scale_lv"], 3);
    EXPECT_EQ(s["player"]["scale_lv"], 3);
    const auto& d = s["drops"];
    EXPECT_EQ(d["equip"]["3"], 1);
    EXPECT_EQ(d["equip"]["1"].get<int>() + d["equip"]["2"].get<int>() + d["equip"]["4"].get<int>(), 0);
    EXPECT_EQ(d["food"], 1);
    // Coins counts the piles and gold adds up their worth: one pile of 7 gives 1 and 7.
    EXPECT_EQ(d["coins"], 1);
    EXPECT_EQ(d["gold"], 7);
    EXPECT_TRUE(s["deaths"].empty());
}

TEST(sim, a_dead_hero_ends_the_run_unless_it_is_revived_with_diamonds) {
    struct row {
        bool revive;
        int dia;
        const char* ended;
        int revives;
        int diaAfter;
    };
    // Rows two and three sit on either side of the price of a revival: 49 diamonds are left
    // untouched, 50 are spent down to 0.
    const row rows[] = {
        {false, 100, "death", 0, 100}, // stops at the death even with diamonds
        {true, 49, "death", 0, 49},    // too few to revive
        {true, 50, "time", 1, 0},      // revived on the game-over screen, plays on
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.revive ? "--revive" : "no --revive") + " with " + std::to_string(r.dia));
        run_settings args = settings(5);
        args.revive = r.revive;
        double diedAt = 0;
        const auto s = sim(args, [&](long i, double end) {
            // The diamonds are there from the first frame, well before the death on frame 30.
            if (i == 0) DataBase::dia(r.dia);
            if (i == 30) {
                player()->death(nullptr);
                diedAt = end;
            }
        });
        EXPECT_EQ(s["ended"], r.ended);
        ASSERT_EQ(s["deaths"].size(), 1u);
        EXPECT_NEAR(s["deaths"][0].get<double>(), diedAt, 1e-6);
        EXPECT_EQ(s["revives"], r.revives);
        EXPECT_EQ(s["dia"], r.diaAfter);
        EXPECT_EQ(s["player"]["dead"], r.revives == 0);
        // Stopped with the frame of the death, or played on for all 300 frames of the five seconds.
        EXPECT_NEAR(s["seconds"].get<double>(), r.revives == 0 ? diedAt : diedAt - 31 * frame + 5, 1e-6);
    }
}

// The disk fills during a farming run: the run stops with the reason, the player was told on screen, and
// everything the game shows as owned is in the save file.
TEST(sim, a_write_the_disk_cannot_take_stops_the_run_and_loses_nothing_shown) {
    kolva_test::temp_dir dir;
    run_settings o = settings(60);
    o.map = "dungeon1";
    o.autoplay = true;
    o.seed = 3;
    o.data_dir = dir.path();
    // Sends the run's database through the layer whose writes can be made to fail; it is installed
    // before any run opens its store.
    o.store_layer = engine::store_faults::vfs_name;
    engine::store_faults& faults = engine::store_faults::install();
    // Lifts the failure however the test ends, even when an ASSERT returns early, so that it does
    // not reach later tests.
    struct clear_at_end {
        engine::store_faults& f;
        ~clear_at_end() { f.clear(); }
    } cleared{faults};
    std::map<std::string, int> shown;
    int shownGold = 0;
    {
        kolva_test::log_capture log;
        game_run run(o, nullptr, false);
        long framesRun = 0, fullFrom = -1;
        try {
            // The disk fills once the first gold is in the purse.
            simulate(run, o, [&](long i) {
                framesRun = i;
                // The negative start value makes this fire once, on the first frame that finds
                // gold in the purse, so there is progress to lose when writes begin to fail.
                if (fullFrom < 0 && DataBase::gold() > 0) {
                    fullFrom = i;
                    faults.write_failure = SQLITE_FULL;
                }
            });
            ADD_FAILURE() << "the run went on with a full disk";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("progress cannot be saved: the disk is full"), std::string::npos)
                << e.what();
        }
        // Above zero means the gold was earned during play, not owned at the start.
        EXPECT_GT(fullFrom, 0);
        // At least one more frame began after the disk filled; the run was not ended from within
        // the hook.
        EXPECT_GT(framesRun, fullFrom);
        ASSERT_NE(pop_message::instance, nullptr);
        EXPECT_TRUE(pop_message::instance->isOpen);
        EXPECT_EQ(pop_message::instance->message, localStr::getStr("msg_saveDiskFull"));
        // Copies what the game holds in memory while the stopped run still exists, to compare with
        // what the next start loads from the file.
        for (const auto& part : DataBase::ar_equip)
            for (const auto& e : part) shown[e->defName] = e->count;
        for (const auto& f : DataBase::ar_food) shown[f->defName] = f->count;
        shownGold = DataBase::gold();
        // Lifted before the run is destroyed at the end of this block, so a write made while it
        // closes is not refused.
        faults.clear();
    }
    // What was shown is what the next start finds.
    kolva_test::log_capture log;
    // The second start opens the same folder through the ordinary store.
    o.store_layer.clear();
    game_run next(o, nullptr, false);
    EXPECT_EQ(DataBase::gold(), shownGold);
    int owned = 0;
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) {
            // A name that was not shown reads as 0 from the map, so an item found only in the save
            // fails here too.
            EXPECT_EQ(e->count, shown[e->defName]) << e->defName;
            owned += e->count;
        }
    for (const auto& f : DataBase::ar_food) EXPECT_EQ(f->count, shown[f->defName]) << f->defName;
    // Guards against an empty pass: with nothing owned, all the comparisons above would be 0
    // against 0.
    EXPECT_GT(owned + shownGold, 0) << "the run picked nothing up before the disk filled";
}
