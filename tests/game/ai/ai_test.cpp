// The field brains: stance thresholds, action choice, chasing, targets of each brain, the orb finder and fall
// prevention, on a small fixture field with fixed seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../core/unit_world.h"
#include "engine/core/content_error.h"
#include "game/ai/ai_hero.h"
#include "game/ai/ai_heroFarming.h"
#include "game/ai/ai_unit.h"
#include "game/core/item.h"

namespace {

using engine::vec2;
using kolva::ai_base;
using kolva::hero;
using kolva::unit;
using stance = ai_base::en_stance;
using action = ai_base::en_action;

// The fixture field: "unit/brute" is a monster with its brain, "unit/champion" a hero without one.
struct ai_field : kolva_test::unit_world {
    // The default seed of 5 gives tests that name none the same random draws on every run;
    // fightAfter passes its own.
    explicit ai_field(std::uint64_t seed = 5) : unit_world(std::string(KOLVA_FIXTURES) + "/ai", seed) {}

    unit& brute(vec2 at) { return spawn("unit/brute", at); }
    hero& champion(vec2 at) { return spawn<hero>("unit/champion", at); }
    template <class B> B& brain(hero& h) { return h.object().add_component<B>(); }
    // The kind completes the content path, so "xp" loads "item/xp", which must carry a kolva::obj
    // because the pointer is used unchecked. The level is set after loading and so replaces
    // whatever the file gave.
    kolva::obj& orb(const std::string& kind, vec2 at, int lv) {
        auto& o = scene().instantiate("item/" + kind, {at.x, at.y, 0});
        kolva::obj* it = kolva::obj::of(&o);
        it->setLv(lv);
        return *it;
    }
    // Runs frame by frame until the condition holds or the seconds are up; whether it held.
    template <class F> bool runUntil(double seconds, F&& done) {
        // Counts 0.02 s per frame, so a limit of 1 allows about 50 frames. The condition is tested
        // after a frame, so one that already holds still costs a frame.
        for (double t = 0; t < seconds; t += 0.02) {
            frame();
            if (done()) return true;
        }
        return false;
    }
};

// The lookup is dereferenced unchecked, so the unit must already have a brain: a brute does, a
// champion does not until brain() adds one.
kolva::ai_unit& brainOf(unit& u) { return *u.object().get_component<kolva::ai_unit>(); }

// Height is left out: two units at the same x and y are at distance 0 whatever their z.
float planar(const kolva::obj& a, const kolva::obj& b) {
    const vec2 d = a.position().xy() - b.position().xy();
    return std::hypot(d.x, d.y);
}

TEST(ai_unit, smart_is_held_to_its_range_and_at_one_plays_without_error_on_exact_thresholds) {
    ai_field w;
    unit& m = w.brute({0, 0});
    kolva::ai_unit& ai = brainOf(m);
    // Values outside 0 to 1 are pulled to the nearer end, so -1 becomes 0 and 3 becomes 1, while
    // 0.3 passes through.
    for (const auto& [given, held] : {std::pair{-1.0f, 0.0f}, {3.0f, 1.0f}, {0.3f, 0.3f}}) {
        ai.setup(given);
        EXPECT_FLOAT_EQ(ai.smart, held) << given;
    }
    // The same limits must hold when the value comes from a content file rather than from a call
    // to setup.
    for (const auto& [path, held] : {std::pair{"unit/overclever", 1.0f}, {"unit/hopeless", 0.0f}})
        EXPECT_FLOAT_EQ(w.scene().instantiate(path).get_component<kolva::ai_unit>()->smart, held) << path;
    ai.setup(1);
    hero& h = w.champion({4, 0});
    // Five seconds outlast the longest gap between draws, so the values checked next were drawn at
    // smart 1 and are not left over from before setup.
    w.run(5); // the error is drawn again every 0.5 to 3 s
    EXPECT_EQ(ai.errorPlayChance, 0);
    EXPECT_EQ(ai.errorPlayReverseChance, 1);
    EXPECT_EQ(ai.errorPlayMultiplyFactor, 1);
    EXPECT_EQ(ai.errorPlayDir, (vec2{0, 0}));

    ai.set_enabled(false);
    const float d = h.threat() - m.threat(); // the strongest threat around against its own
    struct row {
        float aggression;
        stance expected;
    };
    // With x = aggression − d, the borders lie at x = 0.3, −0.5 and −1. They are probed 0.01 to
    // either side, so d + 0.31 is offensive and d + 0.29 is normal. A value exactly on a border is
    // left unpinned, since float rounding could tip it either way.
    const row rows[] = {
        {d + 0.31f, stance::offensive}, {d + 0.29f, stance::normal},  {d - 0.49f, stance::normal},
        {d - 0.51f, stance::careful},   {d - 0.99f, stance::careful}, {d - 1.01f, stance::fear},
    };
    for (const row& r : rows) {
        ai.aggression = r.aggression;
        ai.thinkStance();
        EXPECT_EQ(ai.stance, r.expected) << "aggression − d = " << r.aggression - d;
    }
}

TEST(ai_unit, a_monster_of_middling_skill_plays_with_an_error_of_a_quarter_to_a_half) {
    ai_field w;
    kolva::ai_unit& ai = brainOf(w.brute({0, 0})); // smart 0.5
    // The samples lie 1.5 s apart while a draw can last up to 3 s, so neighbouring samples may
    // read the same error; nine seconds still cover several draws.
    for (int i = 0; i < 6; ++i) {
        w.run(1.5);
        const float e = ai.errorPlayChance;
        EXPECT_GE(e, 0.25f);
        EXPECT_LE(e, 0.5f);
        EXPECT_FLOAT_EQ(ai.errorPlayReverseChance, 1 - e);
        // The sign of the error is open, so both results are accepted: e = 0.3 may give a factor
        // of 1.3 or 0.7.
        EXPECT_TRUE(std::abs(ai.errorPlayMultiplyFactor - (1 + e)) < 1e-6f ||
                    std::abs(ai.errorPlayMultiplyFactor - (1 - e)) < 1e-6f)
            << ai.errorPlayMultiplyFactor;
        // The direction error is a vector whose length is e; its angle is not checked.
        EXPECT_NEAR(std::hypot(ai.errorPlayDir.x, ai.errorPlayDir.y), e, 1e-4f);
    }
}

// Where everything stands after a seeded fight of two monsters and two rivals.
std::vector<float> fightAfter(std::uint64_t seed) {
    ai_field w(seed);
    std::vector<unit*> all{&w.brute({-3, 0}), &w.brute({0, 3})};
    for (const vec2 at : {vec2{3, 0}, vec2{0, -3}}) {
        hero& h = w.champion(at);
        w.brain<kolva::ai_hero>(h).setup(0.4f);
        all.push_back(&h);
    }
    w.run(6);
    // Twelve floats come out: x, y and hit points of four fighters, in the order they were
    // spawned. That order must stay fixed for two runs to be comparable.
    std::vector<float> out;
    for (const unit* u : all) {
        out.push_back(u->position().x);
        out.push_back(u->position().y);
        out.push_back(u->hp());
    }
    return out;
}

TEST(ai_unit, a_seeded_fight_repeats_exactly_and_another_seed_plays_another) {
    // Two worlds are built one after the other in the same process and compared exactly, so this
    // also fails if the first leaves behind state that alters the second.
    EXPECT_EQ(fightAfter(3), fightAfter(3));
    EXPECT_NE(fightAfter(3), fightAfter(4));
}

TEST(ai_unit, alone_it_is_offensive_and_explores_in_ninety_nine_of_a_hundred_thinks) {
    ai_field w;
    kolva::ai_unit& ai = brainOf(w.brute({0, 0}));
    w.champion({30, 0}); // out of its sensing circle
    w.frame();
    ai.set_enabled(false);
    ai.thinkStance();
    EXPECT_EQ(ai.stance, stance::offensive);
    int stops = 0;
    // At one stop in a hundred, 4000 thinks give 40 stops on average with a standard deviation of
    // about 6.3. The bounds below accept 16 to 69, roughly four deviations either way, so changing
    // the count means changing them too.
    for (int i = 0; i < 4000; ++i) {
        ai.thinkAction();
        EXPECT_EQ(ai.currentTarget(), nullptr);
        ASSERT_TRUE(ai.action == action::explore || ai.action == action::stop);
        stops += ai.action == action::stop;
    }
    EXPECT_GT(stops, 15);
    EXPECT_LT(stops, 70);
}

TEST(ai_unit, a_careful_monster_explores_among_three_heroes_on_roll_r_and_else_runs) {
    struct row {
        int heroes;
        float r;
        action expected;
    };
    // The first two rows differ only in the roll, the first and third only in the head count.
    // Exploring therefore needs both three heroes and a successful roll; two heroes with r = 1
    // still make it run.
    for (const row& r : {row{3, 1, action::explore}, row{3, 0, action::run}, row{2, 1, action::run}}) {
        ai_field w;
        kolva::ai_unit& ai = brainOf(w.brute({0, 0}));
        // The heroes stand at x = 3, 6 and 9. All must lie inside the sensing circle, or the count
        // of three is not reached.
        for (int i = 0; i < r.heroes; ++i) w.champion({3.0f * static_cast<float>(i + 1), 2});
        w.frame();
        ai.set_enabled(false);
        for (int i = 0; i < 20; ++i) {
            // Stance and chance are set again before each think, so all twenty start alike
            // whatever the last one left behind. With r at 1 or 0 the roll is certain, and a
            // single deviating result is a failure.
            ai.stance = stance::careful;
            ai.errorPlayReverseChance = r.r;
            ai.thinkAction();
            EXPECT_EQ(ai.action, r.expected) << r.heroes << " heroes, r " << r.r;
            ASSERT_NE(ai.currentTarget(), nullptr) << "the strongest hero is the one it acts about";
        }
    }
}

TEST(ai_unit, a_chase_stops_inside_attack_range_and_resumes_after_the_next_think) {
    ai_field w;
    unit& m = w.brute({0, 0});
    kolva::ai_unit& ai = brainOf(m);
    ai.setup(1);
    hero& h = w.champion({7, 0});
    ASSERT_TRUE(w.runUntil(1, [&] { return ai.action == action::kill; }));
    EXPECT_EQ(ai.currentTarget(), &h);
    ASSERT_TRUE(w.runUntil(6, [&] { return ai.action == action::stop; })) << "it reaches the hero";
    // The stop must come more than 0.2 inside attack range, so the target is not left right at the
    // rim.
    EXPECT_LT(planar(m, h), m.attackRange - 0.2f);
    EXPECT_EQ(ai.move_dir, (vec2{0, 0}));
    // The hero steps away; the monster stands until its next action think (the kill decision holds that
    // routine 3 to 5 s), which turns stop back into kill, and the chase closes in again.
    const vec2 stood = m.position().xy();
    h.object().set_position({m.position().x - 6, m.position().y, 0});
    w.frame();
    EXPECT_EQ(ai.action, action::stop);
    // The limit of 6 s outlasts the longest hold of 5 s, so the next action think is sure to fall
    // inside it.
    ASSERT_TRUE(w.runUntil(6, [&] { return ai.action == action::kill; }));
    const vec2 moved = m.position().xy() - stood;
    // A little movement is tolerated because kill is noticed after the frame that set it, and that
    // frame may already have taken a step.
    EXPECT_LT(std::hypot(moved.x, moved.y), 0.2f) << "it stood while stopped";
    EXPECT_EQ(ai.currentTarget(), &h);
    ASSERT_TRUE(w.runUntil(3, [&] { return ai.action == action::stop; }));
    EXPECT_LT(planar(m, h), m.attackRange - 0.2f);
}

TEST(ai_unit, a_dead_target_is_kept_while_no_other_hero_is_near_and_replaced_by_one_that_comes) {
    ai_field w;
    unit& m = w.brute({0, 0});
    kolva::ai_unit& ai = brainOf(m);
    ai.setup(1);
    hero& a = w.champion({9, 0});
    ASSERT_TRUE(w.runUntil(1, [&] { return ai.action == action::kill && ai.currentTarget() == &a; }));
    w.run(0.2);
    // Death is set through the flag alone, without damage, so the test isolates how the brain
    // treats a dead target.
    a.isDead = true;
    const vec2 heading = ai.move_dir;
    const vec2 before = m.position().xy();
    w.run(1);
    EXPECT_EQ(ai.currentTarget(), &a);
    EXPECT_EQ(ai.action, action::kill);
    // The comparison is exact: the heading has to be frozen, not recomputed to nearly the same
    // value.
    EXPECT_EQ(ai.move_dir, heading) << "it keeps walking its last way";
    EXPECT_GT(m.position().x, before.x + 1);

    hero& b = w.champion({m.position().x, 4});
    // At most about 1.7 s have passed since the kill was seen, less than the shortest hold of 3 s.
    // The new target must therefore be taken without waiting for the next action think.
    ASSERT_TRUE(w.runUntil(0.5, [&] { return ai.currentTarget() == &b; }));
    EXPECT_EQ(ai.action, action::kill);
}

TEST(ai_unit, the_strongest_hero_is_chosen_and_the_first_reported_on_equal_threat) {
    ai_field w;
    kolva::ai_unit& ai = brainOf(w.brute({0, 0}));
    hero& a = w.champion({2, 0});
    hero& b = w.champion({-2, 0});
    w.frame();
    ai.set_enabled(false);
    ASSERT_FLOAT_EQ(a.threat(), b.threat());
    // One perceived list serves all the calls below, so the order that decides ties cannot change
    // between them.
    const std::vector<kolva::obj*> seen = ai.perceive();
    kolva::obj* first = nullptr;
    // The order in which the two heroes are reported is not assumed but read from the list,
    // skipping anything else in it.
    for (kolva::obj* o : seen)
        if (o == &a || o == &b) {
            first = o;
            break;
        }
    ASSERT_NE(first, nullptr);
    // A limit of -1 stands for no limit; taken literally it would leave out every threat of zero
    // or more.
    EXPECT_EQ(ai.findTarget_enemy(seen, -1), first);
    EXPECT_EQ(ai.getEnemyCount(seen), 2);

    hero& other = first == &a ? b : a;
    // The raised threat goes to the hero reported second, so being chosen now can come only from
    // strength and not from list order.
    other.threatBase = 2;
    EXPECT_EQ(ai.findTarget_enemy(seen, -1), &other);
    // The limit equals the stronger hero's own threat and the comparison is strict, so that hero
    // drops out and the weaker one is returned.
    EXPECT_EQ(ai.findTarget_enemy(seen, other.threat()), first) << "a limit leaves out threats at or above it";
}

TEST(ai_hero, a_rival_ignores_monsters_and_hunts_heroes) {
    ai_field w;
    hero& rival = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_hero>(rival);
    ai.setup(1);
    // Three strong monsters stand two units away; if they were weighed at all, their threat of 50
    // would push the stance away from offensive.
    for (const vec2 at : {vec2{2, 0}, vec2{-2, 0}, vec2{0, 2}}) w.brute(at).threatBase = 50;
    w.frame();
    ai.set_enabled(false);
    ai.thinkStance();
    EXPECT_EQ(ai.stance, stance::offensive) << "monsters are no threat to weigh";
    // Thinking involves rolls, so it is repeated to catch a branch that would pick a monster only
    // now and then.
    for (int i = 0; i < 20; ++i) {
        ai.thinkAction();
        EXPECT_EQ(ai.currentTarget(), nullptr);
    }
    hero& other = w.champion({0, -3});
    w.frame();
    ai.thinkAction();
    EXPECT_EQ(ai.currentTarget(), &other);
    EXPECT_EQ(ai.action, action::kill);
}

TEST(ai_hero, a_rival_next_to_a_hero_keeps_walking_into_it_and_spins) {
    ai_field w;
    hero& rival = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_hero>(rival);
    ai.setup(1);
    hero& other = w.champion({2, 0});
    ASSERT_TRUE(w.runUntil(1, [&] { return ai.action == action::kill; }));
    EXPECT_EQ(ai.currentTarget(), &other);
    bool spun = false;
    for (int i = 0; i < 150; ++i) {
        w.frame();
        EXPECT_NE(ai.action, action::stop) << "a rival never stops at attack range";
        // The flag is latched, since a spin may begin and end within the 150 frames, which are
        // three seconds.
        spun = spun || rival.isSpin();
    }
    EXPECT_TRUE(spun) << "roll 0.4 near the target starts a spin";
}

TEST(ai_hero, items_of_its_level_or_one_below_are_sought_highest_then_nearest) {
    ai_field w;
    hero& rival = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_hero>(rival);
    ai.setup(1);
    kolva::obj& low = w.orb("xp", {1, 0}, 1); // two levels below: never
    w.frame();
    rival.setLv(3);
    ai.set_enabled(false);
    ai.target.reset(); // whatever it chose at level 1
    ai.action = action::explore;
    ai.stance = stance::normal; // its item branch rolls 1 and r
    ai.thinkAction();
    EXPECT_NE(ai.action, action::item);
    EXPECT_EQ(ai.currentTarget(), nullptr);

    // Both orbs are level 2, one below the rival's 3, so distance decides: 3 units beat 4. No
    // frame runs before the think, so the finder has to see freshly placed orbs.
    kolva::obj& far2 = w.orb("gold", {0, 4}, 2);
    kolva::obj& near2 = w.orb("xp", {-3, 0}, 2);
    ai.thinkAction();
    EXPECT_EQ(ai.action, action::item);
    EXPECT_EQ(ai.currentTarget(), &near2);
    // At level 4 and about 7.1 units away this orb beats the level 2 orb at 3 units: level comes
    // before distance, and an orb above the rival's own level is allowed.
    kolva::obj& top = w.orb("gold", {5, 5}, 4);
    ai.thinkAction();
    EXPECT_EQ(ai.currentTarget(), &top);
    (void)low;
    (void)far2;
}

TEST(ai_heroFarming, only_experience_orbs_with_a_clear_line_of_a_hundred_units_are_sought) {
    ai_field w;
    hero& h = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_heroFarming>(h);
    ai.set_enabled(false);
    // No setup call is made here: these values come with the farming brain itself. Aggression 999
    // keeps the margin over any ordinary threat far above the 0.3 needed for offensive.
    EXPECT_EQ(ai.smart, 1);
    EXPECT_EQ(ai.aggression, 999);
    w.orb("gold", {1, 0}, 1);
    w.orb("xp", {2, 0}, 1);
    // The orb is 2 units away and the box 40, so the test fails if the line is checked only as far
    // as the orb.
    w.box("obstacle", {40, 0}, {1, 1}); // far behind the nearer orb, on its line
    w.frame();
    ai.stance = stance::normal;
    ai.thinkAction();
    EXPECT_EQ(ai.currentTarget(), nullptr) << "gold is never sought, the orb's line is blocked";

    kolva::obj& clear = w.orb("xp", {0, 5}, 1);
    w.champion({0, -2}); // a rival beside it changes nothing
    w.frame();
    for (int i = 0; i < 10; ++i) {
        ai.stance = stance::normal;
        ai.thinkAction();
        EXPECT_EQ(ai.currentTarget(), &clear);
        EXPECT_EQ(ai.action, action::item);
    }
}

TEST(ai_heroFarming, it_waits_while_disabled_and_once_enabled_runs_straight_at_a_monster_spinning) {
    ai_field w;
    hero& h = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_heroFarming>(h);
    ai.set_enabled(false);
    unit& m = w.brute({4, 0});
    w.champion({0, -3}); // another hero: neither threat nor target
    // With its brain off, the monster does not chase or flee, so any approach is the hero's doing.
    brainOf(m).set_enabled(false);
    w.run(1);
    EXPECT_EQ(ai.stance, stance::normal) << "a disabled brain does not think";
    EXPECT_EQ(ai.currentTarget(), nullptr);

    ai.set_enabled(true);
    ASSERT_TRUE(w.runUntil(1, [&] { return h.isSpin(); }));
    EXPECT_EQ(ai.stance, stance::offensive);
    EXPECT_EQ(ai.currentTarget(), &m);
    EXPECT_EQ(ai.action, action::kill);
}

TEST(ai_hero, fall_prevention_turns_a_rival_from_the_edge_and_never_runs_for_monsters) {
    ai_field w;
    // The size is given as half extents: the floor reaches 16 units from the centre each way,
    // which is the bound checked at the end.
    w.box("floor", {0, 0}, {16, 16}, true);
    hero& rival = w.champion({12, 0});
    auto& ai = w.brain<kolva::ai_hero>(rival);
    unit& m = w.brute({-12, 0});
    kolva::ai_unit& mon = brainOf(m);
    ai.move_dir = {1, 0}; // heading off the floor
    // A running timer shows that the brain has turned the hero. The hero starts 4 units from the
    // edge, and the turn must come within about ten frames.
    ASSERT_TRUE(w.runUntil(0.2, [&] { return ai.fallPreventTimer > 0; }));
    EXPECT_TRUE(kolva::util::calGrounded(ai.getTpos())) << "the new heading has floor ahead";
    float maxFromCentre = 0;
    for (int i = 0; i < 500; ++i) {
        w.frame();
        // The larger of |x| and |y| is tracked because the floor is square; a corner position such
        // as (15, 15) is still on it.
        maxFromCentre = std::max({maxFromCentre, std::abs(rival.position().x), std::abs(rival.position().y)});
        // The monster's timer must stay at 0 throughout, which shows that the check is not run for
        // it at all.
        EXPECT_EQ(mon.fallPreventTimer, 0);
    }
    EXPECT_LT(maxFromCentre, 16) << "ten seconds of play without leaving the floor";
}

TEST(ai_unit, an_aggression_that_is_not_a_number_is_a_content_error_with_its_place) {
    ai_field w;
    try {
        w.scene().instantiate("unit/bad_aggression");
        // Without this line a file that loads without an error would let the test pass.
        ADD_FAILURE() << "loaded";
    } catch (const engine::content_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad_aggression.json:6"), std::string::npos) << what;
        EXPECT_NE(what.find("aggression"), std::string::npos) << what;
    }
}

} // namespace

TEST(ai_heroFarming, an_orb_it_cannot_reach_is_given_up_and_left_alone_for_a_while) {
    ai_field w;
    hero& h = w.champion({0, 0});
    auto& ai = w.brain<kolva::ai_heroFarming>(h);
    w.box("floor", {0, 0}, {30, 30}, true);
    w.box("wall", {0, 2}, {3, 0.5f});              // a wall between the hero and the orb: the finder sees through
    kolva::obj& stuck = w.orb("xp", {0, 3.2f}, 1); // walls, so the orb is chosen and never reached
    ASSERT_TRUE(w.runUntil(1, [&] { return ai.currentTarget() == &stuck; }));
    const double chosenAt = w.scene().clock().time;
    ASSERT_TRUE(w.runUntil(4, [&] { return ai.currentTarget() != &stuck; })) << "pushed at the wall for good";
    // Measured on the scene clock from the moment of choice, so the time before the orb was chosen
    // does not count.
    EXPECT_LT(w.scene().clock().time - chosenAt, 3.5);
    // For some seconds it is not chosen again, so the hero gets away from the wall.
    const vec2 gaveUpAt = h.position().xy();
    for (int i = 0; i < 100; ++i) {
        w.frame();
        EXPECT_NE(ai.currentTarget(), &stuck);
    }
    const vec2 moved = h.position().xy() - gaveUpAt;
    // Dropping the target is not enough: within the two seconds above the hero must also have left
    // the place where it was stuck.
    EXPECT_GT(std::hypot(moved.x, moved.y), 1.0f);
}

TEST(ai_unit, a_monster_fighting_at_its_target_is_never_taken_for_stuck) {
    ai_field w;
    hero& target = w.champion({0, 0});
    unit& m = w.brute({1.2f, 0});
    kolva::ai_unit& ai = brainOf(m);
    w.run(0.5);
    ASSERT_EQ(ai.currentTarget(), &target);
    // Six seconds exceed the 3.5 s within which the blocked orb above is given up. A monster that
    // barely moves because it is already at its target would lose it here if the same rule
    // applied.
    for (int i = 0; i < 300; ++i) {
        w.frame();
        EXPECT_EQ(ai.currentTarget(), &target) << "frame " << i;
    }
}
