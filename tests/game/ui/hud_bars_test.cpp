// The HUD's additions: the experience bar, the arena standings, the run summary of the defeat screen and the
// townsman's line of the dialog.
#include <gtest/gtest.h>

#include "game/flow/runRecord.h"
#include "game/local/localStr.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_gameOver.h"
#include "game/ui/ui_standings.h"
#include "game/ui/ui_xpBar.h"

namespace {

using kolva::ui_standings;

// The fill is xp / maxXp held between 0 and 1, with two cases that ignore the ratio: a maxXp of 0
// gives a full bar instead of a division by zero, and level 8 is full even at 40 of 100.
TEST(xp_bar, FillsTowardsTheNextLevelAndIsFullAtTheTop) {
    struct row {
        float xp, maxXp;
        int lv;
        float fill;
    };
    for (const row r : {row{0, 100, 1, 0},
                        {25, 100, 1, 0.25f},
                        {150, 100, 3, 1},
                        {-5, 100, 2, 0},
                        {10, 0, 2, 1},
                        {40, 100, 8, 1}}) {
        SCOPED_TRACE(::testing::Message() << r.xp << "/" << r.maxXp << " at " << r.lv);
        EXPECT_FLOAT_EQ(kolva::ui_xpBar::fillOf(r.xp, r.maxXp, r.lv), r.fill);
    }
}

// Level decides before the bar: Bee's 0.9 at level 2 loses to Cat's 0.7 at level 3. Rook shares
// Cat's level but has the emptier bar, so the cut to three drops him.
TEST(standings, TheThreeHighestLevelsFirstTheFullerBarAmongEqualsThePlayerInItsColour) {
    const auto ranked = ui_standings::rank({{"Rook", 3, 0.2f, false},
                                            {"me", 5, 0.1f, true},
                                            {"Ace", 5, 0.6f, false},
                                            {"Bee", 2, 0.9f, false},
                                            {"Cat", 3, 0.7f, false}});
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].name, "Ace");
    EXPECT_EQ(ranked[1].name, "me");
    EXPECT_EQ(ranked[2].name, "Cat");
    // The colour tag wraps the player's whole line, its place number included, and line breaks
    // stand only between entries.
    EXPECT_EQ(ui_standings::textOf(ranked), "1. Ace  LV.5\n<color=#FFD54AFF>2. me  LV.5</color>\n3. Cat  LV.3");
    // A tie of level and bar goes to the player.
    const auto tie = ui_standings::rank({{"Ace", 4, 0.5f, false}, {"me", 4, 0.5f, true}});
    EXPECT_TRUE(tie[0].isPlayer);
    // Among equal others the first met stands first.
    const auto same = ui_standings::rank({{"Bee", 4, 0.5f, false}, {"Ace", 4, 0.5f, false}, {"Cat", 6, 0, false}});
    ASSERT_EQ(same.size(), 3u);
    EXPECT_EQ(same[0].name + same[1].name + same[2].name, "CatBeeAce");
    EXPECT_EQ(ui_standings::textOf({}), "");
}

// Time is cut to whole seconds, so 125.9 gives 2:05, while experience is rounded, so 1249.6 gives
// 1250. The text table is shared state and is emptied again afterwards.
TEST(run_summary, TellsTimeKillsGoldAndExperience) {
    kolva::localStr::setTable({{"duration", "Time"}, {"killCount", "Kills"}, {"gold", "Gold"}, {"xp", "XP"}});
    EXPECT_EQ(kolva::ui_gameOver::summaryText(125.9, 12, 340, 1249.6),
              "Time : 2:05\nKills : 12\n<sprite name=gold> Gold : +340\nXP : +1250");
    kolva::localStr::setTable({});
    // Hours appear only once there are some: 3661 seconds give 1:01:01. Negative time reads as
    // zero.
    EXPECT_EQ(kolva::runRecord::clockText(0), "0:00");
    EXPECT_EQ(kolva::runRecord::clockText(59.99), "0:59");
    EXPECT_EQ(kolva::runRecord::clockText(3600 + 61), "1:01:01");
    EXPECT_EQ(kolva::runRecord::clockText(-3), "0:00");

    // The first argument is the starting time, so at 70 the run has lasted 60 seconds, and a time
    // before the start counts as 0.
    kolva::runRecord::start(10, 500);
    kolva::runRecord::addXp(30);
    kolva::runRecord::addXp(-5); // nothing is taken back
    EXPECT_DOUBLE_EQ(kolva::runRecord::xp(), 30);
    EXPECT_DOUBLE_EQ(kolva::runRecord::seconds(70), 60);
    EXPECT_DOUBLE_EQ(kolva::runRecord::seconds(5), 0);
    // A new start drops the 30 experience gathered above; the record is static and would otherwise
    // carry over.
    kolva::runRecord::start(0, 0);
    EXPECT_DOUBLE_EQ(kolva::runRecord::xp(), 0);
}

// The prefix "npc_" is exchanged for "say_". A code with nothing after the prefix, or without the
// prefix, gives an empty string.
TEST(townsman_line, IsTheSayCodeOfTheTownsmansCode) {
    EXPECT_EQ(kolva::ui_dialog::sayCodeOf("npc_smith"), "say_smith");
    EXPECT_EQ(kolva::ui_dialog::sayCodeOf("npc_arena"), "say_arena");
    EXPECT_EQ(kolva::ui_dialog::sayCodeOf("npc_"), "");
    EXPECT_EQ(kolva::ui_dialog::sayCodeOf("portal"), "");
}

} // namespace
