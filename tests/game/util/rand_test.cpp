#include "game/util/rand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"

namespace {

using kolva::rand;

int successes(float chance, int draws) {
    int n = 0;
    for (int i = 0; i < draws; ++i) n += rand::chance(chance);
    return n;
}

TEST(Rand, ChanceMovesInStepsOfOneThousandth) {
    engine::shared_random().reseed(5);
    EXPECT_EQ(successes(1, 5000), 5000);
    EXPECT_EQ(successes(0, 5000), 0);
    EXPECT_EQ(successes(-0.5f, 2000), 0);
    // 0.0005 × 1000 = 0.5 beats only the draw 0: once in a thousand.
    EXPECT_NEAR(successes(0.0005f, 200000), 200, 60);
    EXPECT_NEAR(successes(0.25f, 20000), 5000, 250);
    EXPECT_EQ(successes(0.9999f, 5000) + successes(0.999f, 5000) > 9950, true);
}

TEST(Rand, RandomStaysWithinBothEnds) {
    engine::shared_random().reseed(6);
    double total = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = rand::random(2, 3);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 3);
        total += v;
    }
    EXPECT_NEAR(total / 5000, 2.5, 0.02);
    EXPECT_EQ(rand::random(4, 4), 4);
}

TEST(Rand, CenterClosedShapes) {
    engine::shared_random().reseed(7);
    int crowded = 0;
    for (int i = 0; i < 5000; ++i) {
        const float a = rand::centerClosed(0, 1, 3); // negative results are mirrored
        ASSERT_GE(a, 0);
        ASSERT_LE(a, 3);
        const float b = rand::centerClosed(0.5f, 0.2f, 0.2f);
        ASSERT_GE(b, 0.3f - 1e-6f);
        ASSERT_LE(b, 0.7f + 1e-6f);
        // x^5 within ±0.25 for |x| up to 0.25^(1/5) ≈ 0.758: three in four land near the centre.
        crowded += b >= 0.45f && b <= 0.55f;
    }
    EXPECT_NEAR(crowded / 5000.0, 0.758, 0.03);
    // Other spreads keep the sign of x instead of giving not-a-number.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(std::isnan(rand::centerClosed(5, 0.5f, 1)));
}

TEST(Rand, CenterClosedIntRoundsHalvesToEven) {
    // With scale 0 the value is exactly the centre.
    EXPECT_EQ(rand::centerClosedInt(0.5f, 1, 0), 0);
    EXPECT_EQ(rand::centerClosedInt(1.5f, 1, 0), 2);
    EXPECT_EQ(rand::centerClosedInt(2.5f, 1, 0), 2);
    EXPECT_EQ(rand::centerClosedInt(2.6f, 1, 0), 3);
    EXPECT_EQ(rand::centerClosedInt(3.4f, 1, 0), 3);
    engine::shared_random().reseed(8);
    int seen[5] = {};
    for (int i = 0; i < 4000; ++i) {
        const int v = rand::centerClosedInt(2, 1, 3); // the rival level rule: centre 2, spread 1, scale 3
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        if (v < 5) ++seen[v];
    }
    for (int v = 0; v < 5; ++v) EXPECT_GT(seen[v], 0) << v;
}

} // namespace
