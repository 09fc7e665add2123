/*
 * Checks the game's definition tables from two sides. The first suite loads the shipped tables and
 * tests the balance rules the game data must keep: grades, prices, arena gates, food slots, drop
 * weights and localised names. The second copies the tables to a temporary folder, breaks one at a
 * time and checks the start of the error text. Both go through DataBase::defSetup, which fills
 * static lists, so tests read DataBase directly after setup. The broken-table test also checks
 * that a failed setup leaves the food list as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBase.h"
#include "game/game_classes.h"
#include "shipped_defs.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kolva::DataBase;

// The base fixture reloads the tables before each test, so every test starts from freshly read
// records.
class ShippedTables : public kolva_test::shipped_defs {
protected:
    // Every record: the six part lists, the foods, the currencies.
    static std::vector<const kolva::def*> everything() {
        // The pointers are borrowed from the DataBase lists and must not be kept past the next
        // defSetup.
        std::vector<const kolva::def*> all;
        for (const auto& part : DataBase::ar_equip)
            for (const auto& e : part) all.push_back(e.get());
        for (const auto& f : DataBase::ar_food) all.push_back(f.get());
        for (const auto& c : DataBase::ar_common) all.push_back(c.get());
        return all;
    }
};

TEST_F(ShippedTables, EveryPartHasThreeOrMoreItemsOfEachGrade) {
    ASSERT_EQ(DataBase::ar_equip.size(), 6u);
    for (int p = 0; p < DataBase::partCount; ++p) {
        std::map<int, int> byGrade;
        // Counting through operator[] means a grade with no items reads as 0 below and fails the
        // check.
        for (const auto& e : DataBase::ar_equip[p]) ++byGrade[e->grade];
        for (int g = 1; g <= DataBase::gradeCount; ++g) EXPECT_GE(byGrade[g], 3) << "part " << p << " grade " << g;
    }
}

TEST_F(ShippedTables, StatsGrowWithGradeAlongEachLine) {
    // Names read equip_<part>_<line>_<grade>: the same line at a higher grade is stronger in every stat
    // both grades carry.
    for (const auto& part : DataBase::ar_equip) {
        std::map<std::string, std::map<int, const kolva::equip*>> lines;
        for (const auto& e : part) {
            // For equip_hammer_01_01 the last underscore splits the name into the line
            // equip_hammer_01 and the grade text 01, which must equal the record's own grade 1.
            const auto last = e->defName.rfind('_');
            ASSERT_NE(last, std::string::npos) << e->defName;
            EXPECT_EQ(std::stoi(e->defName.substr(last + 1)), e->grade) << e->defName;
            lines[e->defName.substr(0, last)][e->grade] = e.get();
            bool any = false;
            // stats_fields lists pointers to members, so a stat added to that list is covered here
            // without a change.
            for (const auto& f : kolva::stats_fields) any |= e->stats.*f.member > 0;
            EXPECT_TRUE(any) << e->defName << " gives nothing";
        }
        for (const auto& [line, grades] : lines)
            for (const auto& [g, e] : grades) {
                // Compares neighbouring grades only; the top grade of a line has no successor and
                // is passed over.
                auto next = grades.find(g + 1);
                if (next == grades.end()) continue;
                for (const auto& f : kolva::stats_fields) {
                    // A stat that is zero in either grade is left out, so a line may gain or lose
                    // a stat between grades, but a shared one must strictly rise.
                    if (e->stats.*f.member > 0 && next->second->stats.*f.member > 0) {
                        EXPECT_GT(next->second->stats.*f.member, e->stats.*f.member) << line << " " << f.name;
                    }
                }
            }
    }
}

TEST_F(ShippedTables, PricesAndArenaGates) {
    std::vector<const kolva::def*> sold;
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) sold.push_back(e.get());
    for (const auto& f : DataBase::ar_food) sold.push_back(f.get());
    std::map<int, std::pair<int, int>> gates; // grade → lowest and highest gate of what is sold
    for (const auto* d : sold) {
        EXPECT_FALSE(d->priceGold > 0 && d->priceDia > 0) << d->defName << " has two prices";
        EXPECT_GE(d->priceGold, 0);
        EXPECT_GE(d->priceDia, 0);
        EXPECT_LE(d->needArenaStepForBuy, DataBase::maxArenaStep) << d->defName << " can never be bought";
        // No price at all means the record is not for sale. It must not widen the gate range of
        // its grade, though the checks above still hold for it.
        if (d->priceGold <= 0 && d->priceDia <= 0) continue;
        if (d->type() == kolva::def::en_type::equip && d->grade == 1) {
            EXPECT_GT(d->priceGold, 0) << d->defName;
        }
        if (d->grade > 1) {
            EXPECT_GT(d->needArenaStepForBuy, 1) << d->defName << " is not behind a gate";
        }
        // The first record of a grade sets both ends and later ones widen them: gates 5, 3 and 7
        // would give {3, 7}.
        auto [it, fresh] = gates.try_emplace(d->grade, d->needArenaStepForBuy, d->needArenaStepForBuy);
        it->second.first = std::min(it->second.first, d->needArenaStepForBuy);
        it->second.second = std::max(it->second.second, d->needArenaStepForBuy);
    }
    // The ranges may not touch: if grade 1 ends at step 4, grade 2 must start at 5 or later. A
    // higher grade with nothing for sale reads as {0, 0}, so it fails against any gate of zero or
    // more below it.
    for (int g = 1; g < DataBase::gradeCount; ++g)
        EXPECT_LT(gates[g].second, gates[g + 1].first) << "a better grade opens later: grade " << g;
}

TEST_F(ShippedTables, OnlyTheStartingHammerIsOwned) {
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) {
            EXPECT_EQ(e->count, 0) << e->defName;
            // Ownership shows in the reinforce level, not the count: the starting hammer has level
            // 1 and still a count of 0.
            EXPECT_EQ(e->reinforceLv, e->defName == "equip_hammer_01_01" ? 1 : 0) << e->defName;
        }
}

TEST_F(ShippedTables, FoodsFillEverySlotOfEveryGrade) {
    ASSERT_TRUE(std::any_of(DataBase::ar_food.begin(), DataBase::ar_food.end(),
                            [](const auto& f) { return f->defName == "food_apple_01"; }));
    for (int g = 1; g <= DataBase::gradeCount; ++g) {
        std::set<int> slots;
        bool goldOnly = false, diaOnly = false;
        for (const auto& f : DataBase::ar_food) {
            if (f->grade != g) continue;
            slots.insert(f->slot);
            // Each grade needs one food sold for gold alone and another for dia alone; a food with
            // both prices or none sets neither flag.
            goldOnly |= f->priceGold > 0 && f->priceDia <= 0;
            diaOnly |= f->priceGold <= 0 && f->priceDia > 0;
            EXPECT_GT(f->duration, 1) << f->defName;
            // Cool time equal to the duration passes; a shorter one would let a player renew the
            // buff before it ends.
            EXPECT_GE(f->coolTime, f->duration) << f->defName << " could be kept up for ever";
            bool any = false;
            for (const auto& field : kolva::stats_fields) any |= (*f->stats).*field.member > 0;
            EXPECT_TRUE(any) << f->defName << " gives no buff";
        }
        // Set equality fails for a missing slot as well as for one outside 0 to 3.
        EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3})) << "grade " << g;
        EXPECT_TRUE(goldOnly) << "grade " << g;
        EXPECT_TRUE(diaOnly) << "grade " << g;
    }
}

TEST_F(ShippedTables, DropWeightsDriftTowardsBetterGrades) {
    const auto rows = kolva::CSVReader::ReadFloat(content(), "equipDropPer");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(DataBase::dungeonCount));
    // Below any possible share, so the first dungeon passes and only sets the mark for the next.
    float lastBest = -1;
    for (std::size_t d = 0; d < rows.size(); ++d) {
        float total = 0;
        for (const char* g : {"1", "2", "3", "4"}) {
            ASSERT_TRUE(rows[d].count(g)) << "dungeon " << d + 1 << " column " << g;
            EXPECT_GE(rows[d].at(g), 0);
            total += rows[d].at(g);
        }
        // Only the share matters, so a row need not add up to a fixed total: weights 70, 20, 8 and
        // 2 give 0.02, and so do 35, 10, 4 and 1. Equal shares in neighbouring dungeons are
        // allowed.
        const float best = rows[d].at("4") / total;
        EXPECT_GE(best, lastBest) << "dungeon " << d + 1;
        lastBest = best;
    }
    EXPECT_GT(lastBest, 0.05f) << "the deepest dungeon gives grade 4 for real";
}

TEST_F(ShippedTables, EveryNameHasALocalisedText) {
    const auto table = kolva::CSVReader::Read(content(), "local/localStr");
    ASSERT_FALSE(table.empty());
    // The first row is keyed by text code, so it is enough to tell which names exist. This looks
    // for the key and does not check that the text is filled in.
    for (const auto* d : everything()) EXPECT_TRUE(table[0].count(d->nameCode())) << d->defName;
    for (int step = 1; step <= DataBase::maxArenaStep; ++step)
        EXPECT_TRUE(table[0].count("arenaStep" + std::to_string(step))) << step;
}

// A content folder holding copies of the shipped tables, one of them replaced.
class BadTables : public ::testing::Test {
protected:
    // Works on a copy because the tests overwrite and delete tables, which must not touch the
    // shipped folder.
    void SetUp() override {
        kolva::register_game_classes();
        fs::copy(KOLVA_CONTENT "/data", fs::path(dir.path()) / "data");
    }
    void write(const std::string& table, const std::string& text) {
        std::ofstream(fs::path(dir.path()) / "data" / (table + ".xml"), std::ios::trunc) << text;
    }
    kolva_test::temp_dir dir;
};

TEST_F(BadTables, NameTheirFileAndLine) {
    struct bad_case {
        const char* table;
        std::string text; // empty: the file is missing
        const char* error;
    };
    const bad_case cases[] = {
        {"food", "", "data/food.xml: "},
        {"equip_head", "not a table", "data/equip_head.xml:1: not well-formed"},
        {"equip_body", "<root>\n  <equip>\n    <strength>3</strength>\n  </equip>\n</root>\n",
         "data/equip_body.xml:3: <equip> has no field \"strength\""},
        {"equip_foot", "<root>\n<equip>\n<defName>x</defName>\n<priceGold>ten</priceGold>\n</equip>\n</root>",
         "data/equip_foot.xml:4: <priceGold> of <equip>: expected a whole number"},
        {"equip_acc",
         "<root>\n<equip><defName>a</defName><grade>1</grade></equip>\n<equip>\n<defName>b</defName>\n<grade>5</"
         "grade>\n</equip>\n</root>",
         "data/equip_acc.xml:3: grade 5 of b is outside 1 to 4"},
        {"food", "<root>\n<food>\n<defName>f</defName>\n<slot>4</slot>\n</food>\n</root>",
         "data/food.xml:2: slot 4 of f is outside 0 to 3"},
        {"common", "<root>\n<saveableDef><defName>gold</defName></saveableDef>\n</root>",
         "data/common.xml: needs at least two records"},
        {"equip_hand", "<root>\n<shield>\n<defName>s</defName>\n</shield>\n</root>",
         "data/equip_hand.xml:2: unknown record class <shield>"},
    };
    const engine::content_library good(KOLVA_CONTENT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Puts back every table the previous case replaced or removed, so each round has exactly
        // one bad table. Without overwrite_existing the copy would fail on files already there.
        fs::copy(KOLVA_CONTENT "/data", fs::path(dir.path()) / "data",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        if (c.text.empty())
            fs::remove(fs::path(dir.path()) / "data" / (std::string(c.table) + ".xml"));
        else
            write(c.table, c.text);

        // A good setup first gives the failing one something to lose. The list copied next shares
        // its records, so the comparison at the end also fails if equal records were built anew.
        DataBase::defSetup(good);
        const auto foods = DataBase::ar_food;
        const engine::content_library bad(dir.path());
        try {
            DataBase::defSetup(bad);
            ADD_FAILURE() << "no error";
        } catch (const engine::content_error& e) {
            // Compares only as many characters as the expectation has; the full message is printed
            // on a mismatch.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.error).size()), c.error) << e.what();
        }
        EXPECT_EQ(DataBase::ar_food, foods) << "a failed setup keeps the lists it had";
    }
}

} // namespace
