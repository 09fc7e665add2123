/*
 * Strikes breakable obstacles with heroes of chosen levels and checks the damage, the feedback to
 * the player, the rise out of the floor and the break into xp orbs. The obstacle tests each build
 * a new field_scene, make the obstacle through its dungeon, hit it with affactDmg and advance time
 * with run. The player's hero, the freeze counter and the camera shake are statics rather than
 * part of the scene, so what one blow sets stays until something resets it. The last test loads
 * faulty templates and reads the error text.
 */
#include "game/core/obstacle.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/tween/tween_runner.h"
#include "field_scene.h"
#include "game/core/hero.h"
#include "game/core/item_xp.h"
#include "game/flow/heroCam.h"

namespace {

using kolva::game;
using kolva::obstacle;
using kolva_test::field_scene;

// An attacker that is only read: its level, its place and whether it is the player's hero. Kept inactive, so
// it never needs a body.
kolva::hero& attacker(field_scene& f, int lv, engine::vec2 at, bool player) {
    auto& o = f.scene().create("attacker");
    o.set_active(false);
    o.local_position = {at.x, at.y, 0};
    auto& h = o.add_component<kolva::hero>();
    h.setLv(lv);
    if (player) game::playerHero = &o;
    return h;
}

obstacle& house(field_scene& f, int lv, engine::vec2 at = {}) {
    obstacle* ob = f.dungeon->makeObstacle("house0", lv, at);
    EXPECT_NE(ob, nullptr);
    return *ob;
}

// A scene that has no tween runner counts as zero tweens.
std::size_t tweensOn(field_scene& f, const engine::game_object& o) {
    const auto* runner = engine::tween_runner::find(f.scene());
    return runner ? runner->count_on(o.id()) : 0;
}

TEST(Obstacle, BlowsToBreakFollowTheLevelGap) {
    struct row {
        int heroLv, obstacleLv;
        std::vector<int> hpAfterEachBlow;
    };
    // The obstacle starts with 3 hp. From equal levels up, a blow here takes the level gap plus
    // one: level 3 against 2 takes 2, so 3 falls to 1 and then to -1, which shows that hp is not
    // clamped at zero.
    const row rows[] = {
        {2, 2, {2, 1, 0}}, // same level: 3 blows
        {3, 2, {1, -1}},   // one level higher: 2 damage, then 2 more
        {4, 2, {0}},       // two levels higher: one blow
        {1, 2, {3, 3, 3}}, // too weak: nothing, however often
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "hero " << r.heroLv << " vs obstacle " << r.obstacleLv);
        field_scene f;
        obstacle& ob = house(f, r.obstacleLv);
        auto& h = attacker(f, r.heroLv, {-2, 0}, false);
        for (std::size_t i = 0; i < r.hpAfterEachBlow.size(); ++i) {
            ob.affactDmg(h);
            EXPECT_EQ(ob.hp, r.hpAfterEachBlow[i]) << "blow " << i + 1;
            EXPECT_EQ(ob.isDead, ob.hp <= 0);
        }
    }
}

TEST(Obstacle, ATooWeakPlayerFreezesAndShakesTheCameraButLeavesItAlone) {
    field_scene f;
    obstacle& ob = house(f, 2);
    // The rise must be over first, because a tween still running on the obstacle would spoil the
    // counts below.
    f.run(2.1); // the rise is over
    ASSERT_EQ(tweensOn(f, ob.object()), 0u);
    kolva::heroCam::resetShake();

    auto& rival = attacker(f, 1, {-2, 0}, false);
    ob.affactDmg(rival);
    EXPECT_EQ(game::leftFreezeTick, 0);
    EXPECT_EQ(kolva::heroCam::currentShake(), 0);

    auto& player = attacker(f, 1, {-2, 0}, true);
    ob.affactDmg(player);
    EXPECT_EQ(game::leftFreezeTick, 4);
    EXPECT_FLOAT_EQ(kolva::heroCam::currentShake(), 0.2f);
    EXPECT_EQ(ob.hp, 3);
    EXPECT_EQ(tweensOn(f, ob.object()), 0u) << "no shake of the obstacle";
    EXPECT_TRUE(f.sounds.empty()) << "no hit sound";

    // Cleared so that the 4 read below can only come from the next blow.
    game::leftFreezeTick = 0;
    auto& strong = attacker(f, 2, {-2, 0}, true);
    ob.affactDmg(strong);
    EXPECT_EQ(ob.hp, 2);
    EXPECT_EQ(game::leftFreezeTick, 4);
    EXPECT_EQ(tweensOn(f, ob.object()), 2u) << "rotation and scale shakes";
    ASSERT_EQ(f.sounds.size(), 1u);
    EXPECT_TRUE(f.sounds[0] == "hit1" || f.sounds[0] == "hit2") << f.sounds[0];
}

TEST(Obstacle, RisesOutOfTheFloorInTwoSeconds) {
    field_scene f;
    obstacle& ob = house(f, 1, {3, 4});
    engine::game_object& visual = *ob.object().child(0);
    EXPECT_EQ(visual.local_position.z, 2);
    f.run(1.0);
    EXPECT_LT(visual.local_position.z, 2);
    EXPECT_NE(visual.local_position.z, 0);
    // Makes 2.04 s in all, a little past the two seconds, so the step that ends the rise is
    // included.
    f.run(1.04);
    EXPECT_EQ(visual.local_position.z, 0);
    // Only the visual child moves; the obstacle's own object stays where it was placed.
    EXPECT_EQ(ob.object().position().xy(), (engine::vec2{3, 4}));
}

TEST(Obstacle, BreaksIntoOrbsOfItsLevelAndFliesAwayFromTheBlow) {
    field_scene f;
    obstacle& ob = house(f, 3, {0, 0});
    EXPECT_FLOAT_EQ(ob.object().local_scale.x, 1.44f);
    EXPECT_EQ(ob.deathDropXpNum, 2) << "the hut's template";
    // Turns false once the object is removed, so the end of the obstacle can be checked without
    // touching ob.
    const engine::object_ref obRef(&ob.object());
    // Level 5 against 3 is a gap of two, so this blow takes all 3 hp.
    auto& h = attacker(f, 5, {-3, 0}, false); // from the left, 3 levels higher: one blow
    ob.affactDmg(h);
    ASSERT_TRUE(ob.isDead);
    EXPECT_EQ(ob.object().get_component<engine::collider>(), nullptr) << "nothing touches it any more";

    ASSERT_EQ(f.dungeon->ar_item.size(), 2u) << "one orb for each it was configured to spill";
    engine::game_object& orb = *f.dungeon->ar_item[0];
    auto* xp = orb.get_component<kolva::item_xp>();
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->scaleLv(), 3);
    EXPECT_FLOAT_EQ(orb.local_scale.x, 1.44f);
    // Made 1.44 above the floor, then jittered by at most half that.
    EXPECT_NEAR(orb.position().z, -1.44f, 0.72f + 1e-4f);

    // At 0.26 s the broken obstacle is still within its last 0.3 s; the next 0.06 s brings it to
    // 0.32 s, past the removal.
    f.run(0.26);
    ASSERT_TRUE(obRef);
    EXPECT_GT(obRef->position().x, 5) << "flung to the right, away from the blow";
    EXPECT_NEAR(obRef->position().y, 0, 1e-4f);
    f.run(0.06);
    EXPECT_FALSE(obRef) << "removed after 0.3 s";
    f.run(0.4);
    EXPECT_FLOAT_EQ(orb.position().z, -0.5f) << "the orb lies on the floor";
}

} // namespace

namespace {

TEST(FieldTemplates, AValueOfTheWrongTypeNamesTheFileAndLine) {
    kolva::register_game_classes();
    engine::content_library content{KOLVA_FIXTURES "/field"};
    engine::scene s(&content);
    struct row {
        const char* path;
        const char* where;
        const char* what;
    };
    const row rows[] = {
        {"obstacle/bad_hp", "obstacle/bad_hp.json:6", "hp"},
        {"obstacle/bad_drops", "obstacle/bad_drops.json:4", "whole number"},
        {"obstacle/bad_destroy_time", "obstacle/bad_destroy_time.json:5", "destroyTime"},
    };
    for (const row& r : rows) {
        try {
            s.instantiate(r.path);
            // Records the failure without ending the test, so the remaining templates are still
            // tried.
            ADD_FAILURE() << r.path << " loaded";
        } catch (const engine::content_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.where), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.what), std::string::npos) << e.what();
        }
    }
    // A load that throws must leave no half-built object behind in the scene.
    EXPECT_EQ(s.object_count(), 0u);
}

} // namespace
