/*
 * Checks the simulated player that measures game balance, from the choice of where to play next to
 * the report drawn from finished careers. The plan tests feed outcomes to a plain object, while
 * the town tests start a game on a fresh save and let the policy functions act on the static
 * DataBase tables. Those tests write counts, gold or dia straight into DataBase, call the policy,
 * then read the same tables back, so the order of calls within a test matters. The report tests
 * need no game: they build small career records by hand and search the generated text for exact
 * rows. The last test plays a real career of 70 seconds and checks the record it returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <nlohmann/json.hpp>

#include "game/balance/balance_career.h"
#include "game/balance/balance_report.h"
#include "game/data/DataBase.h"
#include "game/flow/balance_policy.h"
#include "game/flow/career_plan.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"

using namespace kolva;
using kolva::balance_report;

namespace {

using plan = career_plan;
constexpr auto dungeon = plan::en_kind::dungeon;
constexpr auto arena = plan::en_kind::arena;

} // namespace

TEST(career_plan, farms_the_deepest_dungeon_it_survives_and_tries_the_arena_when_stronger) {
    // Each row: an outcome fed to the plan, then the place it picks next.
    struct step {
        const char* what;
        int farmed; // a farm session in this dungeon (0: none)
        // Read only when farmed is not 0; an arena row is always fed to the plan as a loss.
        bool died;
        int arenaLost; // an arena try lost at this step (0: none)
        int arenaStep;
        float power;
        // True rules the arena out for this choice, which lets a row look at the dungeon choice
        // alone.
        bool lastWasArena;
        plan::choice expected;
    };
    // The rows share one plan and build on each other, so they can't be reordered or tested
    // singly. The loss at power 1 in the third row is why the arena returns only at power 2, and
    // the death in dungeon 2 at power 2 is why that dungeon returns only at power 3.
    const step steps[] = {
        {"a fresh player tries the first arena step", 0, false, 0, 1, 1, false, {arena, 1}},
        {"not twice in a row", 0, false, 0, 1, 1, true, {dungeon, 1}},
        {"lost there: farm, not again at the same power", 0, false, 1, 1, 1, false, {dungeon, 1}},
        {"survived dungeon 1: dungeon 2 opens", 1, false, 0, 1, 1, true, {dungeon, 2}},
        {"stronger than at the loss: the arena again", 0, false, 0, 1, 2, false, {arena, 1}},
        {"died in dungeon 2: back to 1 at that power", 2, true, 0, 1, 2, true, {dungeon, 1}},
        {"still back at the same power", 0, false, 0, 1, 2, true, {dungeon, 1}},
        {"stronger: dungeon 2 again", 0, false, 0, 1, 3, true, {dungeon, 2}},
        {"the ladder done: only the farm", 2, false, 0, 21, 3, false, {dungeon, 3}},
    };
    // Ten dungeons and twenty arena steps, so step 21 in the last row lies past the ladder and
    // leaves only farming.
    plan p(10, 20);
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        // Outcomes go in before next() is asked, since the expected choice already takes them into
        // account.
        if (s.farmed) p.farmed(s.farmed, s.died, s.power);
        if (s.arenaLost) p.arenaTried(s.arenaLost, false, s.power);
        EXPECT_EQ(p.next(s.arenaStep, s.power, s.lastWasArena), s.expected);
    }
    // Dungeon 3 was chosen by the last row but never farmed, so it doesn't count as survived.
    EXPECT_EQ(p.deepestSurvived(), 2);
}

// Surviving dungeon 3 of 3 would open a fourth, and dying in dungeon 1 would send the player to 0;
// both results are held within 1 to 3.
TEST(career_plan, never_goes_past_the_last_dungeon_nor_below_the_first) {
    plan p(3, 20);
    for (int d = 1; d <= 3; ++d) p.farmed(d, false, 1);
    EXPECT_EQ(p.dungeonFor(1), 3);
    plan q(3, 20);
    q.farmed(1, true, 5);
    EXPECT_EQ(q.dungeonFor(1), 1);
}

namespace {

// The town of a fresh save, its database and screens live.
class town : public ::testing::Test {
protected:
    // The content folder has to be set before the game is built, because the constructor already
    // receives these settings.
    void SetUp() override {
        o.content_dir = KOLVA_CONTENT;
        run = std::make_unique<game_run>(o, nullptr, true);
        run->start_play(o);
    }
    // Returns the shared items themselves, not duplicates, so a test that sets count on one
    // changes what the policy sees. The callers' at(0) throws and fails the test if the grade has
    // no item.
    static std::vector<std::shared_ptr<equip>> ofGrade(equip::en_part part, int grade) {
        std::vector<std::shared_ptr<equip>> out;
        for (const auto& e : DataBase::ar_equip[static_cast<std::size_t>(part)])
            if (e->grade == grade) out.push_back(e);
        return out;
    }
    // Counts loose copies only; a crafted item shows in reinforceLv and adds nothing here.
    static int copies(const std::vector<std::shared_ptr<equip>>& list) {
        return std::accumulate(list.begin(), list.end(), 0, [](int n, const auto& e) { return n + e->count; });
    }
    run_settings o;
    // Declared after the settings, so it is destroyed before them.
    std::unique_ptr<game_run> run;
};

} // namespace

TEST_F(town, crafts_what_it_has_copies_for_and_wears_the_strongest) {
    const auto body = ofGrade(equip::en_part::body, 1).at(0);
    body->count = 1; // a first body armour: one copy crafts it
    const auto head2 = ofGrade(equip::en_part::head, 2).at(0);
    head2->count = 14; // one short of crafting a grade 2 helmet
    EXPECT_EQ(balance_policy::craftAll(), 1);
    EXPECT_EQ(body->reinforceLv, 1);
    // Level 0 means not crafted, and crafting raises an item to level 1.
    EXPECT_EQ(head2->reinforceLv, 0);
    EXPECT_EQ(balance_policy::equipBest(), 1);
    EXPECT_EQ(DataBase::ar_useEquip[static_cast<std::size_t>(equip::en_part::body)], body);
    EXPECT_GT(balance_policy::power(), 1.0f);
    // The table of worn names has to follow the table of worn items.
    EXPECT_EQ(DataBase::ar_useEquipDefName_get()[static_cast<std::size_t>(equip::en_part::body)], body->defName);
}

TEST_F(town, reinforces_what_it_wears_while_copies_and_gold_last) {
    const auto hammer = DataBase::ar_useEquip[static_cast<std::size_t>(equip::en_part::weapon)];
    ASSERT_TRUE(hammer);
    const int lv0 = hammer->reinforceLv;
    hammer->count = 3 + 4; // exactly the copies of the next two levels
    // Price of the first of the two levels, taken before the level moves. Spending strictly more
    // than this shows that the second level was paid for too.
    const int price = hammer->reinforcePriceGold();
    DataBase::gold(1000000);
    EXPECT_EQ(balance_policy::reinforceWorn(), 2);
    EXPECT_EQ(hammer->reinforceLv, lv0 + 2);
    EXPECT_EQ(hammer->count, 0);
    EXPECT_LT(DataBase::gold(), 1000000 - price);

    hammer->count = 100; // copies aplenty, gold for one level only
    DataBase::gold(hammer->reinforcePriceGold());
    EXPECT_EQ(balance_policy::reinforceWorn(), 1);
    EXPECT_EQ(DataBase::gold(), 0);
}

TEST_F(town, combines_only_the_copies_of_items_it_has_outgrown) {
    const auto spare = ofGrade(equip::en_part::foot, 1);
    // Stops the test before spare[0] is read from an empty list.
    ASSERT_GE(spare.size(), 1u);
    const auto better = ofGrade(equip::en_part::foot, 2).at(0);
    better->count = 15;
    ASSERT_EQ(balance_policy::craftAll(), 1);
    ASSERT_EQ(balance_policy::equipBest(), 1); // a grade 2 boot now worn
    spare[0]->count = 45;                      // copies of a grade 1 boot never crafted
    const auto hammer = DataBase::ar_useEquip[static_cast<std::size_t>(equip::en_part::weapon)];
    hammer->count = 40; // the worn hammer keeps its copies for reinforcing

    const auto grade2 = ofGrade(equip::en_part::foot, 2);
    // Taken after crafting has used up its 15 copies, so the difference comes from combining
    // alone. Summing the whole grade avoids relying on which grade 2 boot comes out.
    const int before = copies(grade2);
    // Twenty copies make one item of the next grade: 45 give two and leave 5.
    EXPECT_EQ(balance_policy::combineOutgrown(), 2);
    EXPECT_EQ(spare[0]->count, 5);
    EXPECT_EQ(copies(grade2), before + 2);
    EXPECT_EQ(hammer->count, 40);
}

TEST_F(town, opens_chests_for_the_weakest_part_and_keeps_a_revive) {
    DataBase::dia(1000);
    const int reserve = 50;
    int before = 0;
    for (const auto& list : DataBase::ar_equip) before += copies(list);
    const int opened = balance_policy::openChests(run->world(), reserve);
    EXPECT_GE(opened, 3);
    EXPECT_GE(DataBase::dia(), reserve);
    // With 250 left, a chest at 200 could still be bought and leave the reserve of 50, so the loop
    // must end below that.
    EXPECT_LT(DataBase::dia(), reserve + 200); // the cheapest chest no longer affordable
    int after = 0;
    for (const auto& list : DataBase::ar_equip) after += copies(list);
    EXPECT_GT(after, before);
}

TEST(balance_report, quantiles_interpolate_between_sorted_values) {
    struct row {
        std::vector<double> values;
        double q, expected;
    };
    // The position is q times (n - 1) in the sorted values: for 1, 2, 3, 4 at 0.5 it is 1.5,
    // halfway between 2 and 3. An empty list gives 0, and unsorted input is accepted.
    const row rows[] = {
        {{}, 0.5, 0},
        {{4}, 0.1, 4},
        {{3, 1, 2}, 0.5, 2},
        {{1, 2, 3, 4}, 0.5, 2.5},
        {{0, 10}, 0.1, 1},
        {{0, 10}, 0.9, 9},
        {{5, 1, 9, 3, 7, 2, 8, 4, 6, 0, 10}, 0.9, 9},
    };
    for (const row& r : rows) EXPECT_DOUBLE_EQ(balance_report::quantile(r.values, r.q), r.expected);
}

namespace {

// Builds one career record; a negative step2At stands for a career that never got past arena step
// 1, and the win, the best level and the final step follow from it.
nlohmann::json careerRecord(double step2At, int deaths, long long goldEarned) {
    nlohmann::json c;
    c["seed"] = 1;
    c["seconds"] = 7200;
    c["sessions"] = 10;
    c["dungeon_first"] = {{"1", 0}, {"2", 1800}};
    c["arena_reached"] = {{"1", 0}};
    if (step2At >= 0) c["arena_reached"]["2"] = step2At;
    c["hours"] = nlohmann::json::array(
        {{{"gold_earned", goldEarned}, {"gold_spent", 10}, {"dia_earned", 25}, {"dia_spent", 0}}});
    c["drops"] = {{"dungeon1", {{"seconds", 3600}, {"grades", {6, 2, 0, 0}}}}};
    // Set even when there are no deaths, so the record holds an empty array rather than lacking
    // the key.
    c["deaths"] = nlohmann::json::array();
    for (int i = 0; i < deaths; ++i)
        c["deaths"].push_back({{"t", 100 * i}, {"map", "dungeon2"}, {"cause", "rat"}});
    // Over the three careers of the next test the best levels sort to 3, 8, 8; the 0.1 quantile
    // sits at position 0.2, giving 3 + 0.2 * 5 = 4.0.
    c["arena_tries"] = nlohmann::json::array({{{"t", 0},
                                               {"step", 1},
                                               {"won", step2At >= 0},
                                               {"seconds", 60},
                                               {"best_lv", step2At >= 0 ? 8 : 3},
                                               {"power", 3}}});
    c["samples"] = nlohmann::json::array(
        {{{"t", 60}, {"scale_lv", 2}, {"grade", 0.5}, {"power", 3}, {"arena_step", 1}, {"gold", 5}, {"dia", 0}}});
    c["final"] = {{"arena_step", step2At >= 0 ? 2 : 1},
                  {"deepest_dungeon", 1},
                  {"power", 3},
                  {"grade", 0.5},
                  {"gold", 5},
                  {"dia", 0}};
    return c;
}

// A missing file gives an empty string, which makes a search for an expected row fail.
std::string fileOf(const balance_report& r, const std::string& name) {
    for (const auto& [n, text] : r.files())
        if (n == name) return text;
    return {};
}

} // namespace

TEST(balance_report, gathers_the_careers_into_bands_counts_and_rates) {
    // The bands are the 0.1, 0.5 and 0.9 quantiles: 1 h and 2 h give 1.1, 1.5 and 1.9.
    const balance_report r({careerRecord(3600, 1, 100), careerRecord(7200, 0, 300), careerRecord(-1, 2, 200)}, 2,
                           1);
    // Only the two careers that reached step 2 count for its time: 1 h and 2 h.
    EXPECT_NE(fileOf(r, "arena_steps.csv").find("\n2,2,3,1.100,1.500,1.900\n"), std::string::npos);
    // A step nobody reached keeps its row, with empty cells instead of a misleading time of 0.
    EXPECT_NE(fileOf(r, "arena_steps.csv").find("\n3,0,3,,,\n"), std::string::npos);
    EXPECT_NE(fileOf(r, "dungeons.csv").find("\n2,3,3,0.500,0.500,0.500\n"), std::string::npos);
    // Gold earned sorts to 100, 200, 300, so the low band is 100 + 0.2 * 100 = 120.
    EXPECT_NE(fileOf(r, "currency.csv").find("\n1,120.0,200.0,280.0,10.0,10.0,10.0,"), std::string::npos);
    // Three careers an hour each in dungeon 1: 18 common and 6 grade 2 drops over 3 hours.
    EXPECT_NE(fileOf(r, "drops.csv").find("dungeon1,1,18,3.000,6.00\ndungeon1,2,6,3.000,2.00\n"),
              std::string::npos);
    EXPECT_NE(fileOf(r, "deaths.csv").find("dungeon2,rat,3,1.000\n"), std::string::npos);
    // Three tries of step 1, two won at level 8, one lost at level 3.
    EXPECT_NE(fileOf(r, "arena_tries.csv").find("\n1,3,2,4.0,8.0,8.0,60.0,60.0,60.0\n"), std::string::npos);
    const std::string html = fileOf(r, "report.html");
    // Also proves that the page exists, without which the two absence checks below would pass on
    // an empty string.
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos); // nothing fetched
}

TEST(balance_report, the_same_careers_give_the_same_files) {
    // Builds a new report on each call, so equal output can't come from reusing one object.
    const auto make = [] { return balance_report({careerRecord(3600, 1, 100), careerRecord(-1, 2, 7)}, 2, 5); };
    const auto a = make().files(), b = make().files();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << a[i].first;
    EXPECT_EQ(make().table(), make().table());
}

TEST_F(town, spends_gold_on_the_cheapest_step_up_the_shop_sells) {
    // A fresh save wears the hammer alone: gold buys a first item for the cheapest empty part.
    const float power0 = balance_policy::power();
    DataBase::gold(100);
    EXPECT_EQ(balance_policy::buyWithGold(), 1);
    EXPECT_EQ(balance_policy::equipBest(), 1);
    EXPECT_EQ(DataBase::gold(), 0);
    EXPECT_GT(balance_policy::power(), power0);
    int worn = 0;
    // A part with nothing worn holds a null pointer.
    for (const auto& w : DataBase::ar_useEquip) worn += w ? 1 : 0;
    EXPECT_EQ(worn, 2);
    // Items sold only past an arena step the player has not reached are never bought.
    DataBase::gold(10000000);
    balance_policy::buyWithGold();
    for (const auto& list : DataBase::ar_equip)
        for (const auto& e : list)
            if (e->needArenaStepForBuy > DataBase::arenaStep()) {
                // A bought copy may already have been crafted, so both the copies and the level
                // must be 0.
                EXPECT_EQ(e->count + e->reinforceLv, 0) << e->defName;
            }
}

TEST(balance_career, a_fresh_career_tries_the_arena_first_then_farms_and_samples_each_minute) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    // The length is given in hours; 70 seconds leaves room for one sample at 60 and ends before
    // the next at 120.
    balance_career career(o, 11, 70.0 / 3600.0);
    std::vector<double> heard;
    const nlohmann::ordered_json r = career.play(nullptr, [&](double s) { heard.push_back(s); });
    EXPECT_EQ(r["seed"], 11u);
    EXPECT_EQ(r["seconds"], 70);
    EXPECT_EQ(heard, (std::vector<double>{60}));
    // Guards the [0] below, since indexing past the end of a const JSON array is undefined.
    ASSERT_EQ(r["samples"].size(), 1u);
    EXPECT_EQ(r["samples"][0]["t"], 60);
    ASSERT_GE(r["arena_tries"].size(), 1u);
    EXPECT_EQ(r["arena_tries"][0]["t"], 0);
    EXPECT_EQ(r["arena_tries"][0]["step"], 1);
    EXPECT_EQ(r["arena_reached"]["1"], 0);
    // Lost within the time, the next run is on a farm: dungeon 1, entered once the arena try ended.
    if (!r["arena_tries"][0]["won"].get<bool>() && r["arena_tries"][0]["seconds"].get<int>() < 69) {
        ASSERT_TRUE(r["dungeon_first"].contains("1"));
        EXPECT_GE(r["dungeon_first"]["1"].get<double>(), r["arena_tries"][0]["seconds"].get<double>());
    }
    // A career shorter than an hour still gets an entry for the hour it started.
    EXPECT_EQ(r["hours"].size(), 1u);
}
