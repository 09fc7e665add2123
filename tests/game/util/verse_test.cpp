/*
 * Checks the helper functions of verse: text formatting, conversions, angles, random rounding and
 * picking, weights, curves, indexing and searches among child objects. The tests stand alone, but
 * some touch state shared by the whole program: the text table, and the shared random source.
 * Tests that count random results reseed that source first, so their counts repeat from run to
 * run, and compare them with the expected share within a tolerance.
 */
#include "game/util/verse.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ranges>

#include "engine/scene/scene.h"
#include "game/core/dmg.h"
#include "game/local/localStr.h"
#include "support/test_support.h"

namespace {

using kolva::verse;

TEST(Verse, ParamFillsUpToSixArguments) {
    EXPECT_EQ(verse::Param("dungeon{0}", 3), "dungeon3");
    EXPECT_EQ(verse::Param("{0}_{1}", "dungeon2", 1), "dungeon2_1");
    // 2.25 is exact in binary, so this is a true tie, and it goes up to 2.3 rather than to the
    // even 2.2.
    EXPECT_EQ(verse::Param("{0:0.#}s", 2.25f), "2.3s");
    EXPECT_EQ(verse::Param("{5}{4}{3}{2}{1}{0}", 1, 2, 3, 4, 5, 6), "654321");
    // A placeholder whose number has no argument stays in the text as written, and arguments
    // without a placeholder are ignored.
    EXPECT_EQ(verse::Param("{0}{7}", "a", "b", "c"), "a{7}");
}

TEST(Verse, TranslateGoesThroughTheTable) {
    kolva::localStr::setTable({{"ok", "OK"}});
    EXPECT_EQ(verse::Translate("ok"), "OK");
    EXPECT_EQ(verse::Translate("nothing"), "#none");
}

TEST(Verse, Conversions) {
    EXPECT_EQ(verse::ToInt(true), 1);
    EXPECT_EQ(verse::ToInt(false), 0);
    EXPECT_TRUE(verse::ToBool(1));
    EXPECT_FALSE(verse::ToBool(0));
    // Only 1 converts to true; other non-zero numbers do not, unlike in C++ itself.
    EXPECT_FALSE(verse::ToBool(2));
    EXPECT_FALSE(verse::ToBool(-1));
    // Degrees here count counter-clockwise from the x axis, so 90 points up. ToDirAngle, tested
    // below, counts from up instead, so the two are not inverses.
    const engine::vec2 up = verse::DegreeToVector2(90);
    EXPECT_NEAR(up.x, 0, 1e-6);
    EXPECT_NEAR(up.y, 1, 1e-6);
    const engine::vec2 v = verse::RadianToVector2(std::acos(-1.0f));
    EXPECT_NEAR(v.x, -1, 1e-6);
}

TEST(Verse, DirAngleIsMeasuredFromUpCounterClockwise) {
    const struct {
        engine::vec2 v;
        float degrees;
    } cases[] = {
        {{0, 1}, 0},    {{-1, 0}, 90},      {{1, 0}, -90},
        {{0, -1}, 180}, {{-0.0f, -1}, 180}, {{0, 0}, 0},
        {{1, 1}, -45},  {{-1, -1}, 135},    {{0.5f, -3}, -170.53767f},
    };
    for (const auto& c : cases) EXPECT_NEAR(verse::ToDirAngle(c.v), c.degrees, 1e-4) << c.v.x << "," << c.v.y;
    // Straight down must be +180 for both signs of zero in x; atan2 alone returns plus or minus pi
    // depending on that sign.
    EXPECT_EQ(verse::ToDirAngle({0, -1}), 180.0f);
    EXPECT_EQ(verse::ToDirAngle({-0.0f, -2}), 180.0f);
}

TEST(Verse, ToIntFRoundsAtRandomByTheFraction) {
    engine::shared_random().reseed(21);
    int down = 0, threes = 0;
    for (int i = 0; i < 20000; ++i) {
        // A whole number has no fraction to round up, so it must come back unchanged on each draw.
        ASSERT_EQ(verse::toIntF(5.0f), 5);
        // The float 5.99f is 5.98999977, so 990 of the 1000 draws round it up.
        const int r = verse::toIntF(5.99f);
        ASSERT_TRUE(r == 5 || r == 6);
        down += r == 5;
        threes += verse::toIntF(2.3f) == 3;
    }
    // 10 of 1000 draws leave 5.99 at 5, so 20000 × 0.01 = 200 are expected; 2.3 goes up to 3 in
    // three draws of ten, so 20000 × 0.3 = 6000.
    EXPECT_NEAR(down, 200, 45);
    EXPECT_NEAR(threes, 6000, 300);
}

TEST(Verse, PercentTexts) {
    // The share is multiplied by 100. The second argument puts a plus before zero and positive
    // values, while a negative one keeps just its minus; the last argument decides whether "%" is
    // added.
    EXPECT_EQ(verse::toStringPercent(0, true, "0", true), "+0%");
    EXPECT_EQ(verse::toStringPercent(0.25f, false, "0.#", true), "25%");
    EXPECT_EQ(verse::toStringPercent(-0.1f, true, "0", true), "-10%");
    EXPECT_EQ(verse::toStringPercent(0.123f, true, "0.0", false), "+12.3");

    // With fixed at 0 the number of decimals follows the size of the share: 0.25 needs none, 0.005
    // one and 0.000001 four. Another fixed value sets the count itself, so 0.0004 with 3 becomes
    // "0.040%".
    const struct {
        float per;
        bool plus;
        int fixed;
        const char* expected;
    } cases[] = {
        {0.25f, false, 0, "25%"},      {0.5f, true, 0, "+50%"},
        {0.0004f, false, 0, "0.04%"}, // two decimals: 0.0001 <= 0.0004 after two steps
        {0.005f, false, 0, "0.5%"},    {0.000001f, false, 0, "0.0001%"},
        {0.25f, false, 2, "25.00%"},   {0.0004f, false, 2, "0.04%"},
        {0.0004f, false, 3, "0.040%"}, {0, false, 0, "0.0%"}, // a share that is not positive stops at one decimal
        {0, true, 2, "+0.00%"},        {-0.01f, false, 0, "-1.0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verse::toStringPercentAuto(c.per, c.plus, c.fixed, true), c.expected) << c.per << " " << c.fixed;
    EXPECT_EQ(verse::toStringPercentAuto(0.25f, true, 0, false), "+25");
}

TEST(Verse, SumsAndShares) {
    EXPECT_EQ(verse::sum({}), 0);
    EXPECT_EQ(verse::sum({1, 2, 3.5f}), 6.5f);
    // The weights add up to 4, so the shares of 100 are 1/4 and 3/4 of it.
    EXPECT_EQ(verse::weightToPer({1, 3}, 100), (std::vector<float>{25, 75}));
    // Weights that add up to zero give 0 / 0, which is not-a-number and no exception, so a caller
    // with such weights has to check for it.
    EXPECT_TRUE(std::isnan(verse::weightToPer({0, 0}, 1)[0]));
}

TEST(Verse, RandomWeightIndex) {
    engine::shared_random().reseed(22);
    EXPECT_EQ(verse::randomWeightIndex({}), -1);
    int counts[3] = {};
    for (int i = 0; i < 8000; ++i) {
        // Index 1 has weight 0 and must never be drawn. Index 0 holds 1 of the total 4, so about
        // 8000 / 4 = 2000 draws fall on it.
        const int k = verse::randomWeightIndex({1, 0, 3});
        ASSERT_TRUE(k == 0 || k == 2) << k;
        ++counts[k];
    }
    EXPECT_NEAR(counts[0], 2000, 150);
    // A zero weight at the very start is the edge case: even the lowest draw must pass over it.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(verse::randomWeightIndex({0, 5}), 1);
}

TEST(Verse, PeakedCurve) {
    using style = verse::en_graphStyle;
    // The type of the first argument selects the form: an int is a count and gives the values at
    // 0, 1, 2 and so on, a float gives the value at that point, and a vector gives one value per
    // element. Here the values are 100 / 1, 100 / 4 and 100 / 9.
    const auto g = verse::funcGraph(3, style::centerClosed, 1, 0, 100);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_FLOAT_EQ(g[0], 100);
    EXPECT_FLOAT_EQ(g[1], 25);
    EXPECT_FLOAT_EQ(g[2], 100.0f / 9);
    EXPECT_TRUE(verse::funcGraph(0, style::centerClosed, 1, 0, 100).empty());
    EXPECT_TRUE(verse::funcGraph(-2, style::centerClosed, 1, 0, 100).empty());
    // Symmetric about offsetX; a larger spread is flatter.
    EXPECT_FLOAT_EQ(verse::funcGraph(1.0f, style::centerClosed, 2, 3, 10),
                    verse::funcGraph(5.0f, style::centerClosed, 2, 3, 10));
    // At offsetX itself the curve reaches its full height, the last argument, whatever the spread.
    EXPECT_FLOAT_EQ(verse::funcGraph(3.0f, style::centerClosed, 2, 3, 10), 10);
    EXPECT_GT(verse::funcGraph(5.0f, style::centerClosed, 4, 3, 10),
              verse::funcGraph(5.0f, style::centerClosed, 2, 3, 10));
    EXPECT_EQ(verse::funcGraph(std::vector<float>{0, -1, 2.5f}, style::centerClosed, 1, 0, 100),
              (std::vector<float>{100, 25, verse::funcGraph(2.5f, style::centerClosed, 1, 0, 100)}));
    // A style outside the enumeration gives 0 instead of failing.
    EXPECT_EQ(verse::funcGraph(0.0f, static_cast<style>(7), 1, 0, 100), 0);
}

TEST(Verse, FloatIndexInterpolatesAndReadsTheNextElement) {
    const std::vector<float> ar{1, 3, 7};
    // Index 1.5 lies halfway between 3 and 7, hence 5; 0.25 lies a quarter of the way from 1 to 3,
    // hence 1.5.
    EXPECT_EQ(verse::floatIndex(ar, 1.5f), 5);
    EXPECT_EQ(verse::floatIndex(ar, 0), 1);
    EXPECT_EQ(verse::floatIndex(ar, 0.25f), 1.5f);
    // Index 2 is the last element, yet the call throws because the element after it is read even
    // when the fraction is zero. A usable index is therefore at least 0 and below size - 1, and a
    // list of one element has none.
    EXPECT_THROW(verse::floatIndex(ar, 2), std::out_of_range);
    EXPECT_THROW(verse::floatIndex(ar, -0.5f), std::out_of_range);
    EXPECT_THROW(verse::floatIndex({4}, 0), std::out_of_range);
}

TEST(Verse, GetRandomPicksUniformly) {
    engine::shared_random().reseed(23);
    EXPECT_EQ(verse::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(verse::GetRandom(std::vector<std::string>{}), "");
    const std::vector<int> ar{10, 20, 30};
    int counts[3] = {};
    // Dividing by 10 and subtracting 1 turns the picks 10, 20 and 30 into the counters 0, 1 and 2.
    for (int i = 0; i < 6000; ++i) ++counts[verse::GetRandom(ar) / 10 - 1];
    for (int c : counts) EXPECT_NEAR(c, 2000, 150);

    // A filter view has no size known in advance, so picking must also work on a range that can
    // only be walked. If nothing passes the filter, the result is the default value, as for an
    // empty vector.
    std::vector<int> grades{1, 2, 3, 4, 2, 2};
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(verse::GetRandom(grades | std::views::filter([](int g) { return g == 2; })), 2);
    EXPECT_EQ(verse::GetRandom(grades | std::views::filter([](int g) { return g > 9; })), 0);
    const int arr[] = {7, 8};
    for (int i = 0; i < 50; ++i) {
        const int v = verse::getRandom(arr);
        ASSERT_TRUE(v == 7 || v == 8);
    }
}

TEST(Verse, RandomEnumValueUsesItsOwnGenerator) {
    using kolva::dmg;
    engine::shared_random().reseed(24);
    // A separate generator with the same seed gives the number the shared source would produce
    // first. If the 400 picks below drew from the shared source, its next number would no longer
    // match.
    const std::uint64_t expected = engine::random_source(24).next_u64();
    bool seen[4] = {};
    for (int i = 0; i < 400; ++i) seen[static_cast<int>(verse::RandomEnumValue<dmg::en_type>())] = true;
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(verse::RandomEnumValue<verse::en_graphStyle>(), verse::en_graphStyle::centerClosed);
    // The shared source was not touched.
    EXPECT_EQ(engine::shared_random().next_u64(), expected);
}

TEST(Verse, IntNeFallsBackWithAWarning) {
    kolva_test::log_capture log;
    EXPECT_EQ(verse::int_ne(std::any(5), -1), 5);
    EXPECT_TRUE(log.lines().empty());
    // An empty value, a string and a float all fall back, so the stored type must be int and
    // nothing is converted. Each case has its own fallback to show that the one passed in is
    // returned, and each logs one line.
    EXPECT_EQ(verse::int_ne(std::any(), -1), -1);
    EXPECT_EQ(verse::int_ne(std::any(std::string("5")), -2), -2);
    EXPECT_EQ(verse::int_ne(std::any(5.0f), -3), -3);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("int_ne"));
}

TEST(Verse, ChildrenByIndexAndByName) {
    engine::scene scene;
    auto& root = scene.create("hero");
    auto& body = scene.create("body", &root);
    auto& arm = scene.create("arm", &body);
    auto& deepHand = scene.create("Hand_R", &arm);
    auto& directHand = scene.create("Hand_R", &root);

    // A match deep inside an earlier child wins over a later direct child.
    EXPECT_EQ(verse::FindInAllChild(root, "Hand_R"), &deepHand);
    EXPECT_EQ(verse::FindInAllChild(root, "arm"), &arm);
    EXPECT_EQ(verse::FindInAllChild(root, "tail"), nullptr);
    EXPECT_EQ(verse::FindInAllChild(directHand, "Hand_R"), nullptr); // the root itself is never compared

    kolva_test::log_capture log;
    // The index counts direct children in the order they were created, so "arm" and the deeper
    // hand do not count. The root has two children, which makes 2 the first index out of range; it
    // gives null and a log line, as -1 does.
    EXPECT_EQ(verse::getChildGbj_ne(root, 1), &directHand);
    EXPECT_EQ(verse::getChildGbj_ne(root, 0), &body);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(verse::getChildGbj_ne(root, 2), nullptr);
    EXPECT_EQ(verse::getChildGbj_ne(root, -1), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
