/*
 * Checks the level tables that the game controller builds when it is added to a scene, and the
 * formulas behind them. The tables are read through static accessors that depend on the live
 * controller: once it is gone, instance is null and reading a table throws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "game/flow/game.h"
#include "game/util/verse.h"

namespace {

using kolva::game;

TEST(LvTables, BuiltWhenTheControllerIsCreated) {
    engine::scene scene;
    // Set to another value first, so that the 60 below can only come from creating the controller.
    scene.clock().target_frame_rate = 30;
    auto& o = scene.create("game");
    auto& g = o.add_component<game>();
    EXPECT_EQ(game::instance, &g);
    EXPECT_EQ(scene.clock().target_frame_rate, 60);

    const auto& rows = game::scaleLvData();
    ASSERT_EQ(rows.size(), 20u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].lv, int(i) + 1);
    EXPECT_EQ(rows[0].hp, 1);
    EXPECT_EQ(rows[0].hpRegen, 1);
    EXPECT_EQ(rows[0].scale, 1);
    EXPECT_EQ(rows[0].dmg, 1);
    EXPECT_EQ(rows[0].xp, 50);
    // xpGet is 2.5 to the power of the level itself, so level 1 already gives 2.5 and level 3
    // gives 15.625. The other columns use the level minus one and start at their base value.
    EXPECT_EQ(rows[0].xpGet, 2.5f);
    // Scale level 8 reads row 7.
    EXPECT_EQ(rows[7].xp, 50 * std::pow(3.0f, 7.0f));
    EXPECT_FLOAT_EQ(rows[7].xp, 109350);
    EXPECT_FLOAT_EQ(rows[2].hp, 2.89f);
    EXPECT_FLOAT_EQ(rows[2].hpRegen, 1.8225f);
    EXPECT_FLOAT_EQ(rows[2].xpGet, 15.625f);
    EXPECT_FLOAT_EQ(rows[2].scale, 1.44f);
    EXPECT_FLOAT_EQ(rows[2].dmg, 2.1025f);

    const auto& stat = game::LvStatData();
    const auto& gold = game::LvGoldData();
    ASSERT_EQ(stat.size(), 30u);
    ASSERT_EQ(gold.size(), 30u);
    EXPECT_EQ(stat[0], 1);
    // The stat doubles with each index: 2^29 at index 29, which a float holds exactly.
    EXPECT_EQ(stat[29], 536870912.0f);
    EXPECT_EQ(gold[0], 1);
    EXPECT_FLOAT_EQ(gold[3], 1.26f * 1.26f * 1.26f);
    // A rival's fractional level reads halfway between 2 and 4.
    EXPECT_EQ(kolva::verse::floatIndex(stat, 1.5f), 3);

    o.destroy();
    // The test advances one frame after destroy() before it expects the controller to be gone.
    scene.advance(0.02);
    EXPECT_EQ(game::instance, nullptr);
    EXPECT_THROW(game::LvStatData(), std::logic_error);
}

TEST(LvTables, CalculatorsArePowersOfTheLevelBelow) {
    EXPECT_EQ(game::calHpScale(1), 1);
    EXPECT_FLOAT_EQ(game::calHpScale(2), 1.7f);
    EXPECT_FLOAT_EQ(game::calXp(3), 450);
    EXPECT_FLOAT_EQ(game::calXpGet(2), 6.25f);
    EXPECT_FLOAT_EQ(game::calDmgScale(2), 1.45f);
    EXPECT_FLOAT_EQ(game::calScale(4), 1.728f);
    EXPECT_FLOAT_EQ(game::calHpRegenScale(2), 1.35f);
}

TEST(LvTables, ANewControllerBuildsFreshTables) {
    engine::scene first;
    first.create("game").add_component<game>();
    {
        engine::scene second;
        auto& g2 = second.create("game").add_component<game>();
        EXPECT_EQ(game::instance, &g2);
        EXPECT_EQ(game::scaleLvData().size(), 20u);
    }
    // The newer controller took over instance, and its end leaves null: the first one, still
    // alive, is not put back.
    EXPECT_EQ(game::instance, nullptr);
}

} // namespace
