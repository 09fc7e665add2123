// The town's pet chick: its first apple, its reactions to a bump, its gold, and its walk against a wall.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/rigidbody.h"
#include "game/core/item_equip.h"
#include "game/core/item_gold.h"
#include "game/data/food.h"
#include "game/flow/chick.h"
#include "game/util/verse.h"
#include "town_world.h"

namespace {

using kolva::chick;
using kolva_test::town_world;

// Returns a reference, so a town without a chick throws here and fails the test with a clear
// message instead of crashing at first use.
chick& chickOf(town_world& w) {
    engine::game_object* o = w.node("chick");
    if (!o || !o->get_component<chick>()) throw std::runtime_error("the town has no chick");
    return *o->get_component<chick>();
}

// The food pointers belong to objects in the town's scene, so use them only while the town_world
// is alive and the items still lie there.
struct drops {
    std::vector<const kolva::item_equip*> foods;
    std::vector<int> coins;
};

// Lists everything lying in the dungeon now, not what the last bump added, so a caller that wants
// only new drops must subtract the earlier ones. Empty references are skipped.
drops dropsOn(const kolva::dungeon& d) {
    drops out;
    for (const engine::object_ref& r : d.ar_item) {
        if (!r) continue;
        if (const auto* f = r->get_component<kolva::item_equip>()) out.foods.push_back(f);
        if (const auto* g = r->get_component<kolva::item_gold>()) out.coins.push_back(g->getAmount());
    }
    return out;
}

TEST(Chick, TheFirstBumpOnAFreshSaveGivesTheFirstAppleThenFoodIsRare) {
    town_world w;
    chick& c = chickOf(w);
    // The first bump gives the apple only while this flag is unset, so the test depends on a fresh
    // save.
    ASSERT_FALSE(kolva::DataBase::chickFirstApple());
    c.use();
    EXPECT_TRUE(kolva::DataBase::chickFirstApple());
    drops first = dropsOn(w.dungeon());
    ASSERT_EQ(first.foods.size(), 1u);
    ASSERT_TRUE(first.foods[0]->carriedFood());
    EXPECT_EQ(first.foods[0]->carriedFood()->grade, kolva::DataBase::playerGradeByArenaStep());

    // 0.018 a bump from now on: about 36 in 2000.
    for (int i = 0; i < 2000; ++i) c.use();
    // Takes off the first apple, which is still lying there. The bounds are wide because the drops
    // are random: the spread around 36 is about 6.
    const auto foods = dropsOn(w.dungeon()).foods.size() - 1;
    EXPECT_GT(foods, 15u);
    EXPECT_LT(foods, 60u);
}

TEST(Chick, GoldGrowsWithTheArenaStepInPairsOfSteps) {
    struct row {
        int arenaStep;
        int least, most; // LvGoldData[(step - 1) / 2] × [0.5, 1.5], randomly rounded
    };
    // Integer division pairs the steps: 1 and 2 both give index 0, while 19 and 20 both give 9.
    // Testing both steps of a pair shows that they share a range.
    for (const row r : {row{1, 1, 2}, {2, 1, 2}, {19, 4, 13}, {20, 4, 13}}) {
        SCOPED_TRACE(r.arenaStep);
        town_world w;
        kolva::DataBase::arenaStep(r.arenaStep);
        chick& c = chickOf(w);
        for (int i = 0; i < 400; ++i) c.use();
        const std::vector<int> coins = dropsOn(w.dungeon()).coins;
        // 0.1 a bump: about 40 in 400 (fewer at the low steps, where some amounts round to nothing).
        EXPECT_GT(coins.size(), 15u);
        EXPECT_LT(coins.size(), 70u);
        std::set<int> seen(coins.begin(), coins.end());
        for (int amount : coins) {
            // An amount rounded down to nothing must leave no coin at all, not a coin worth 0.
            EXPECT_GT(amount, 0);
            EXPECT_GE(amount, r.least);
            EXPECT_LE(amount, r.most);
        }
        // Steps 1 and 2 allow only the amounts 1 and 2, so variety can be asked only of the higher
        // steps.
        if (r.arenaStep > 2) {
            EXPECT_GT(seen.size(), 3u) << "the random factor spreads the amounts";
        }
    }
}

TEST(Chick, ABumpMakesItRunOffOrSpinAtOnce) {
    town_world w;
    chick& c = chickOf(w);
    const auto* anim = c.object().get_component_in_children<engine::animator>();
    ASSERT_NE(anim, nullptr);
    const std::set<std::string> moving{"Run", "Bounce", "Swim/Fly", "Jump"};
    int runs = 0, spins = 0;
    // No frame is stepped between bumps, so the state and speed read here are those that use() set
    // by itself.
    for (int i = 0; i < 200; ++i) {
        c.use();
        if (c.moving()) {
            ++runs;
            EXPECT_FLOAT_EQ(c.stepLength(), 0.1f);
            EXPECT_FLOAT_EQ(anim->get_float("speed"), 2);
            EXPECT_TRUE(moving.count(anim->current_state())) << anim->current_state();
        } else {
            ++spins;
            EXPECT_EQ(anim->current_state(), "Spin/Splash");
            EXPECT_FLOAT_EQ(anim->get_float("speed"), 1);
        }
    }
    // 0.95 run away: about 190 runs and 10 spins.
    EXPECT_GT(runs, 170);
    // The mean is 10 spins, so the bound leaves room for chance while still failing if spinning
    // never happens.
    EXPECT_GT(spins, 2);
}

TEST(Chick, WalksAStepAFrameAndTurnsAwayFromAWall) {
    town_world w;
    chick& c = chickOf(w);
    c.use(); // running, so it is moving now
    ASSERT_TRUE(c.moving());
    const engine::vec2 start = c.pos();
    w.step();
    ASSERT_TRUE(c.moving());
    // One frame covers one whole step length, whichever way the chick is heading.
    EXPECT_NEAR(engine::distance(c.pos(), start), c.stepLength(), 1e-3f);
    const engine::vec2 heading = c.heading();
    EXPECT_NEAR(heading.length(), 1, 1e-4f);

    // A wall right in front: it presses against it and picks a new heading on a following frame.
    const engine::vec2 ahead = c.pos() + heading * 0.6f;
    // The centre lies 0.6 ahead and the box is 0.4 thick, so with the wall turned to the heading
    // its near face is 0.4 away, within a few steps of 0.1. The closing check measures from the
    // same centre: a negative dot product means the chick is still on the near side.
    auto& wall = w.scene().create("wall", w.map());
    wall.set_layer(14);
    wall.set_position({ahead.x, ahead.y, 0});
    wall.set_world_angle(kolva::verse::ToDirAngle(heading));
    wall.add_component<engine::box_collider>().size = {6, 0.4f};
    bool turned = false;
    // Stops at the first new heading, when the chick comes to rest, or after ten frames.
    for (int i = 0; i < 10 && !turned && c.moving(); ++i) {
        w.step();
        turned = engine::distance(c.heading(), heading) > 1e-3f;
        // It never drifts: the body's velocity is cleared every frame.
        EXPECT_EQ(c.object().get_component<engine::rigidbody>()->velocity(), engine::vec2{});
    }
    EXPECT_TRUE(turned);
    // It did not pass through.
    EXPECT_LT(engine::dot(c.pos() - ahead, heading), 0);
}

TEST(Chick, WandersAMinuteWithoutLeavingTheTown) {
    town_world w;
    chick& c = chickOf(w);
    // Holds at most true and false, so a size of 2 means that frames with and without movement
    // both occurred.
    std::set<bool> moved;
    engine::vec2 last = c.pos();
    // A minute at 50 frames a second. The bounds are asserted in every frame, so the first step
    // outside ends the test and names its frame.
    for (int i = 0; i < 3000; ++i) {
        w.step();
        moved.insert(engine::distance(c.pos(), last) > 1e-4f);
        last = c.pos();
        ASSERT_LT(std::abs(c.pos().x), 12.0f) << "frame " << i;
        ASSERT_LT(std::abs(c.pos().y), 16.0f) << "frame " << i;
    }
    EXPECT_EQ(moved.size(), 2u) << "it both walks and rests";
}

TEST(Chick, TheHerosBumpReachesIt) {
    town_world w;
    chick& c = chickOf(w);
    // Walks the hero there instead of calling use(), so this covers the way from contact to
    // reaction that the other tests bypass.
    w.walkOnto(c.pos());
    EXPECT_TRUE(kolva::DataBase::chickFirstApple());
    EXPECT_EQ(dropsOn(w.dungeon()).foods.size(), 1u);
}

} // namespace
