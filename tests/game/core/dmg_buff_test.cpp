/*
 * Checks the two small value types of combat on their own, without a scene: a damage record that
 * rolls its critical anew on each read, and a timed buff that holds a block of stats.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/core/buff.h"
#include "game/core/dmg.h"

namespace {

using kolva::buff;
using kolva::dmg;

TEST(Dmg, CriticalRollOnEveryRead) {
    // A fixed seed makes the count of criticals below repeatable.
    engine::shared_random().reseed(11);
    const dmg never(10, dmg::en_type::fire, 0, 1);
    const dmg always(10, dmg::en_type::air, 1, 1);
    // Three in ten reads give 10 × (1 + 0.5) = 15, the others 10.
    const dmg sometimes(10, dmg::en_type::phy, 0.3f, 0.5f);
    int crits = 0;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(never.amountCalCrit(), 10);
        ASSERT_EQ(always.amountCalCrit(), 20);
        const float a = sometimes.amountCalCrit();
        ASSERT_TRUE(a == 10 || a == 15) << a;
        crits += a == 15;
    }
    EXPECT_NEAR(crits, 3000, 200);
}

TEST(Dmg, IsCritFollowsTheMultiplier) {
    // The chance plays no part: a certain critical with multiplier 0 adds nothing and doesn't
    // count as one.
    EXPECT_FALSE(dmg(5, dmg::en_type::phy, 1, 0).isCrit());
    EXPECT_TRUE(dmg(5, dmg::en_type::phy, 0, 0.5f).isCrit());
    EXPECT_EQ(static_cast<int>(dmg::en_type::water), 2);
    EXPECT_EQ(engine::enum_name(dmg::en_type::air), "air");
}

TEST(Buff, TimesOutAtZero) {
    buff b;
    EXPECT_EQ(b.leftTime, 1);
    EXPECT_FALSE(b.isTimeOut());
    b.leftTime = 0.001f;
    EXPECT_FALSE(b.isTimeOut());
    b.leftTime = 0;
    EXPECT_TRUE(b.isTimeOut());
    b.leftTime = -0.5f;
    EXPECT_TRUE(b.isTimeOut());
}

TEST(Buff, SharesOrCopiesItsBlock) {
    auto food = std::make_shared<kolva::stats>();
    food->hp = 5;
    const buff shared(food, 3);
    EXPECT_EQ(shared.stats.get(), food.get());
    EXPECT_EQ(shared.leftTime, 3);
    // Passing the block by reference copies it, while the shared pointer above keeps the same
    // block.
    const buff own(*food, 2);
    EXPECT_NE(own.stats.get(), food.get());
    EXPECT_EQ(own.stats->hp, 5);
}

} // namespace
