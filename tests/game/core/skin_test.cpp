/*
 * Runs unit and hero skins on the shipped content and checks what they show: facing, animator
 * parameters, the hit moment of a swing, body and weapon choice, and sounds. Most tests build a
 * skin_world, place a monster or a hero rig, change the unit and then run frames, since a skin
 * picks up many changes only on its next frame. Sounds are caught through skinSpeaker::output, a
 * static hook that has to be cleared before whatever it captures goes away. The MonsterTemplates
 * tests check the unit templates themselves, including the error for a missing component.
 */
#include "game/core/unitSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/content_error.h"
#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"
#include "game/ai/ai_unit.h"
#include "game/core/animationEventListener.h"
#include "game/core/animationEventListener_smith.h"
#include "game/core/hero.h"
#include "game/core/heroSkin.h"
#include "game/core/skinSpeaker.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "support/game_world.h"
#include "support/test_support.h"

namespace {

using engine::vec2;
using engine::vec3;
using kolva::heroSkin;
using kolva::unit;
using kolva::unitSkin;

// Which of the node's children are active, as a string of 0 and 1.
std::string actives(const engine::game_object& node) {
    // One character per child in child order, so "101" means that the first and third are on. It
    // reads each child's own flag, whatever the state of its parents.
    std::string out;
    for (const engine::game_object* c : node.children()) out += c->active_self() ? '1' : '0';
    return out;
}

// The shipped content with the game controller (level tables), the toolbox and the database, on a fresh save
// store; no map, so nothing falls and nothing drops.
struct skin_world : kolva_test::game_world {
    std::vector<std::string> played; // what the speakers played, "clip@maxDistance"

    // Hooks the speakers' output before the first frame runs, so sounds made during start-up are
    // recorded too. The hook is static and captures this, so two of these worlds must not be alive
    // at the same time.
    skin_world() : game_world(kolva_test::options([](kolva_test::world_options& o) { o.database = true; })) {
        kolva::skinSpeaker::output = [this](const kolva::skinSpeaker& s, const std::string& clip) {
            played.push_back(clip + "@" + std::to_string(static_cast<int>(s.maxDistance)));
        };
        run(0.02);
    }
    // The hook holds a pointer to this world, so it must not outlive it.
    ~skin_world() { kolva::skinSpeaker::output = nullptr; }
    // Hides the base version to make 25 ms the default frame; the frame counts and time windows in
    // the tests below are worked out for that step.
    void run(double seconds, double dt = 0.025) { game_world::run(seconds, dt); }
    // The skins' hero rig; the player's hero when asked, so its skin reads the saved choice and the weapon.
    kolva::hero& hero(bool player) {
        // Loaded once and shared by all worlds in the process.
        static const engine::content_library fixtures{KOLVA_FIXTURES};
        auto& o = scene().instantiate_node(fixtures.json("skins/hero_rig"), "", nullptr);
        // Set before the caller runs the first frame, which is when the hero's skin decides
        // between the saved choice and a random body.
        if (player) kolva::game::playerHero = &o;
        auto* h = o.get_component<kolva::hero>();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    unit& monster(const std::string& kind, vec2 at) {
        auto& o = scene().instantiate("unit/" + kind, {at.x, at.y, 0});
        // These tests steer the monsters themselves: their brains stay off.
        if (auto* brain = o.get_component<kolva::ai_unit>()) brain->set_enabled(false);
        unit* u = o.get_component<unit>();
        EXPECT_NE(u, nullptr) << kind;
        return *u;
    }
};

// Both rules are static functions, so they are checked without a world. Above two attacks a second
// the swing speed is attacks per second minus one: a cool-down of 0.4 s gives 2.5 - 1 = 1.5 and
// 0.25 s gives 4 - 1 = 3. At 0.5 s this gives 2 - 1 = 1, so the two ranges meet without a jump.
TEST(UnitSkin, AttackAndMoveParameterRules) {
    struct row {
        float attackCool;
        float attack;
    };
    // Below two attacks a second the swing plays at speed 1; faster attackers swing faster.
    // A unit not set up yet has a cool-down of 0: no endless swing speed.
    for (const row r : {row{1.3f, 1}, row{1, 1}, row{0.5f, 1}, row{0.4f, 1.5f}, row{0.25f, 3}, row{0, 1}})
        EXPECT_FLOAT_EQ(unitSkin::attackParam(r.attackCool), r.attack) << r.attackCool;

    struct move_row {
        vec2 velocity;
        float scale;
        float move;
    };
    // A moving unit gets its squared speed × 0.01 ÷ scale + 0.5: velocity (3, 4) at scale 2 gives
    // 25 × 0.01 ÷ 2 + 0.5 = 0.625. Standing still is a case of its own and gives 0, not 0.5.
    for (const move_row r : {move_row{{0, 0}, 1, 0}, move_row{{5, 0}, 1, 0.75f}, move_row{{0, -5}, 1, 0.75f},
                             move_row{{3, 4}, 2, 0.625f}, move_row{{1, 0}, 0.5f, 0.52f}})
        EXPECT_FLOAT_EQ(unitSkin::moveParam(r.velocity, r.scale), r.move) << r.velocity.x << "," << r.velocity.y;
}

TEST(UnitSkin, FacingAngles) {
    skin_world w;
    unit& u = w.monster("slime", {0, 0});
    unitSkin& skin = *u.skin;
    const engine::game_object* anchor = skin.object().find_child("skin");
    ASSERT_NE(anchor, nullptr);
    struct row {
        vec2 dir;
        float angle;
    };
    // The angle is 0 along +y and grows counter-clockwise, so +x is -90 and -x is 90. Only the
    // direction counts, not its length: (3, 3) gives -45.
    for (const row r : {row{{1, 0}, -90}, row{{0, -1}, 180}, row{{-1, 0}, 90}, row{{0, 1}, 0}, row{{3, 3}, -45},
                        row{{-0.5f, -0.5f}, 135}}) {
        skin.setDir(r.dir);
        EXPECT_NEAR(skin.angle(), r.angle, 1e-4) << r.dir.x << "," << r.dir.y;
        // The turn is applied to the "skin" child and about z alone.
        EXPECT_EQ(anchor->local_euler, (vec3{0, 0, skin.angle()}));
    }
    // headTo faces a field point from where the skin stands.
    u.object().set_position({2, 2, 0});
    // From (2, 2) to (2, 7) the direction is (0, 5), angle 0; to (-1, 2) it is (-3, 0), angle 90.
    // Taking the point itself as the direction would give other angles.
    skin.headTo({2, 7});
    EXPECT_NEAR(skin.angle(), 0, 1e-4);
    skin.headTo({-1, 2});
    EXPECT_NEAR(skin.angle(), 90, 1e-4);
}

TEST(UnitSkin, DrivesTheAnimatorFromTheUnit) {
    skin_world w;
    unit& u = w.monster("slime", {0, 0});
    engine::animator* ani = u.skin->ani();
    ASSERT_NE(ani, nullptr);
    // box_skin is the model node that carries the animator; the hit shake and the spin offset
    // tested below move this same node.
    EXPECT_EQ(u.skin->box_skin(), &ani->object());

    w.run(0.05);
    EXPECT_FLOAT_EQ(ani->get_float("move"), 0) << "standing still";
    EXPECT_FLOAT_EQ(ani->get_float("attack"), 1) << "the slime attacks slower than twice a second";

    // Walking: the squared speed × 0.01 ÷ scale + 0.5, and the walk state once above 0.25.
    for (int i = 0; i < 4; ++i) {
        // move is asked for again before each step because it does not last: once the calls stop,
        // the parameter falls back to 0.
        u.move({1, 0});
        w.run(0.02, 0.02);
    }
    const float speed = u.moveSpeed();
    EXPECT_NEAR(ani->get_float("move"), speed * speed * 0.01f / u.scale + 0.5f, 1e-4);
    EXPECT_TRUE(ani->is_in_state("move", 0));
    EXPECT_NEAR(u.skin->angle(), -90, 1e-3) << "moving right turns the skin to face right";

    w.run(0.05);
    EXPECT_FLOAT_EQ(ani->get_float("move"), 0) << "nobody moves it, so it stops";

    u.attackCool = 0.25f;
    // One frame is enough for the skin to read the changed cool-down and pass it on as 4 - 1 = 3.
    w.run(0.025);
    EXPECT_FLOAT_EQ(ani->get_float("attack"), 3);

    // Setting the flag alone is enough: the skin reads it while the frames run and switches the
    // animator to the death state.
    u.isDead = true;
    w.run(0.05);
    EXPECT_TRUE(ani->get_bool("death"));
    EXPECT_TRUE(u.skin->isCurrentAni("death", 0));
}

TEST(UnitSkin, SwingLandsAtItsHitMomentAndFacesTheTarget) {
    // A swing of 0.5 s ÷ "attack" lands at 0.45 of it: 0.225 s at speed 1, 0.075 s for a cool-down of 0.25.
    struct row {
        float attackCool;
        double before, after;
    };
    // A cool-down of 0 in a row means that the slime keeps its own. The two times bracket the hit
    // moment: 0.2 and 0.25 s around 0.225 s, and 0.05 and 0.1 s around 0.075 s.
    for (const row r : {row{0, 0.2, 0.25}, row{0.25f, 0.05, 0.1}}) {
        SCOPED_TRACE(r.attackCool);
        skin_world w;
        unit& a = w.monster("slime", {0, 0});
        unit& b = w.monster("slime", {1.2f, 0});
        w.run(0.025); // both start up
        if (r.attackCool > 0) a.attackCool = r.attackCool;
        w.run(0.025); // the skin passes the cool-down on to the animator
        const float full = b.hp();
        a.attack(&b);
        // The swing counts as playing straight after the call, before another frame has run.
        EXPECT_TRUE(a.nowAttackAni());
        w.run(r.before);
        EXPECT_FLOAT_EQ(b.hp(), full) << "before the hit moment";
        EXPECT_NEAR(a.skin->angle(), -90, 1e-3) << "the swing faces its target";
        // Runs only the difference, because the time before the hit moment has already passed.
        w.run(r.after - r.before);
        EXPECT_LT(b.hp(), full) << "after the hit moment";
    }
}

TEST(UnitSkin, TurnsToEachNewDirectionBitForBit) {
    // setDir keeps the last direction's angle; every direction that differs in any bit, a zero's sign
    // included, is turned anew.
    skin_world w;
    unitSkin& skin = *w.monster("slime", {0, 0}).skin;
    // The list holds repeats, which may reuse the kept angle, and neighbours such as (0, 1) and
    // (-0, 1), which compare equal as floats but differ in the sign bit. A cache that compared
    // with == would keep the old angle there.
    const vec2 dirs[] = {{1, 0}, {1, 0}, {0, 1}, {-0.0f, 1}, {0, 1}, {0, 0}, {3, 4}, {3, 4}, {-3, -4}, {1, 0}};
    for (const vec2 d : dirs) {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y);
        skin.setDir(d);
        // Compares the raw bits, since a floating-point comparison would take 0 and -0 for the
        // same angle. dirAngle works the angle out without any kept state and so serves as the
        // reference.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(skin.angle()), std::bit_cast<std::uint32_t>(unitSkin::dirAngle(d)));
    }
}

TEST(UnitSkin, FacesItsTargetOnlyWhileTheSwingPlaysWhateverTheController) {
    // The skin knows the swing by its place in the model's controller, found once per controller: with the
    // action layer's states the other way round, only the swing still turns it to its target.
    constexpr const char* reordered = R"({
      "parameters": [ { "name": "attack", "type": "float", "default": 1 }, { "name": "move", "type": "float" },
                      { "name": "death", "type": "bool" } ],
      "layers": [
        { "name": "body", "default": "idle",
          "states": [ { "name": "idle", "loop": true }, { "name": "move", "loop": true }, { "name": "death" } ] },
        { "name": "action", "default": "none",
          "states": [ { "name": "attack", "length": 0.5 }, { "name": "none", "loop": true } ],
          "transitions": [ { "from": "attack", "to": "none", "exit_time": 1 } ] } ] })";
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "reordered controller" : "shipped controller");
        skin_world w;
        unit& a = w.monster("slime", {0, 0});
        unit& b = w.monster("slime", {1.2f, 0});
        w.run(0.025);
        // The swap comes after a frame on the shipped controller, so the places found for that one
        // are out of date and must be looked up again. A skin that kept them would take "none" for
        // the swing and turn to the target at the wrong time.
        if (swapped)
            a.skin->ani()->set_controller(std::make_shared<const engine::anim_controller>(
                engine::anim_controller::from_json(nlohmann::json::parse(reordered))));
        // Sets the angle directly as a number, giving a known starting point that differs from the
        // -90 expected during the swing.
        a.skin->setDir(0.0f);
        w.run(0.025);
        EXPECT_FALSE(a.nowAttackAni());
        EXPECT_NEAR(a.skin->angle(), 0, 1e-3) << "no swing, no turn";
        a.attack(&b);
        w.run(0.025);
        EXPECT_TRUE(a.nowAttackAni());
        EXPECT_NEAR(a.skin->angle(), -90, 1e-3) << "the swing faces its target";
    }
}

TEST(UnitSkin, HitShakeOffsetsTheModelAndSettles) {
    skin_world w;
    unit& u = w.monster("slime", {0, 0});
    engine::game_object* box = u.skin->box_skin();
    ASSERT_NE(box, nullptr);
    u.skin->getHitEffect();
    // Eight offsets of at most 0.8, 0.7, ... 0.1, each held 0.03 s (two frames of 0.025 s here); the shake
    // moves the model after the frame steps, so it shows on the frames its waits end.
    float early = 0;
    // Sixteen frames cover the eight offsets at two frames each. By frame 8 four of them are over,
    // so the limit has come down from 0.8 to 0.4.
    for (int frame = 0; frame < 16; ++frame) {
        w.run(0.025);
        const float off = box->local_position.length();
        EXPECT_LE(off, 0.8f);
        // Keeps the largest early offset; without the check that it is above zero, a shake that
        // never moved the model would pass the test.
        if (frame < 4) early = std::max(early, off);
        if (frame >= 8) {
            EXPECT_LE(off, 0.4f) << "the shake dies down, frame " << frame;
        }
    }
    EXPECT_GT(early, 0);
    w.run(0.05);
    EXPECT_EQ(box->local_position, (vec3{})) << "the frame step puts the model back";
}

TEST(UnitSkin, SoundsGoThroughTheSpeaker) {
    skin_world w;
    unit& u = w.monster("slime", {0, 0});
    u.skin->soundDeath(true);
    EXPECT_TRUE(w.played.empty()) << "a plain unit's skin has no death sound";
    EXPECT_FLOAT_EQ(u.skin->object().get_component<kolva::skinSpeaker>()->maxDistance, 100);
    u.skin->playSound("sound/hit1");
    // The part after the @ is the speaker's maxDistance, added by the hook in skin_world.
    EXPECT_EQ(w.played, (std::vector<std::string>{"sound/hit1@100"}));
}

// Needs no skin_world: a bare scene with a speaker and the listener is enough, so this test sets
// and clears the output hook by itself.
TEST(UnitSkin, SmithHammersWithItsSpeakersClip) {
    engine::scene s;
    auto& smith = s.create("smith");
    // Stays inactive until both components and the clip are in place, so activation finds a
    // finished object.
    smith.set_active(false);
    auto& speaker = smith.add_component<kolva::skinSpeaker>();
    speaker.clip = "sound/smith_hit";
    smith.add_component<kolva::animationEventListener_smith>();
    smith.set_active(true);
    std::vector<std::string> played;
    kolva::skinSpeaker::output = [&](const kolva::skinSpeaker&, const std::string& clip) {
        played.push_back(clip);
    };
    smith.invoke("hit"); // as the hammer animation's event calls it
    // Cleared at once because the lambda refers to the local list.
    kolva::skinSpeaker::output = nullptr;
    EXPECT_EQ(played, (std::vector<std::string>{"sound/smith_hit"}));
}

TEST(HeroSkin, SetupShowsOneBodyAndLeavesTheRig) {
    struct row {
        int skinNum;
        const char* children; // rig, body0, body1
        bool error;
    };
    // 2 is one past the last body and is reported as an error, while -1 hides both bodies without
    // a message. The rig stays active in all four cases.
    for (const row r : {row{0, "110", false}, row{1, "101", false}, row{2, "100", true}, row{-1, "100", false}}) {
        SCOPED_TRACE(r.skinNum);
        skin_world w;
        kolva::hero& h = w.hero(false);
        w.run(0.025); // a rival picks body 0 or 1 at random on its first frame
        auto* skin = static_cast<heroSkin*>(h.skin.get());
        // Confirms through the engine's own type information that the static_cast above was right,
        // before the pointer is used further.
        ASSERT_TRUE(skin->desc().is_a(heroSkin::static_desc()));
        // substr(1) drops the rig's digit, so a remaining 1 must stand for a body.
        EXPECT_EQ(actives(*skin->box_skin()).substr(1).find('1') != std::string::npos, true)
            << "a rival shows a body";
        // Capture starts after the first frame, so only messages from this setup call are looked
        // at.
        kolva_test::log_capture log;
        skin->setup(r.skinNum);
        // The requested number is kept even when no body exists for it.
        EXPECT_EQ(skin->skinN(), r.skinNum);
        EXPECT_EQ(actives(*skin->box_skin()), r.children);
        // The Korean text says that the target skin number exceeds the maximum.
        EXPECT_EQ(log.contains("목표 스킨번호가 최대값을 초과"), r.error);
    }
}

TEST(HeroSkin, PlayersBodyIsTheSavedChoice) {
    skin_world w;
    // Saved before the hero exists, so the first frame finds body 1 as the player's choice.
    kolva::DataBase::selectedChar(1);
    kolva::hero& h = w.hero(true);
    w.run(0.025);
    auto* skin = static_cast<heroSkin*>(h.skin.get());
    EXPECT_EQ(skin->skinN(), 1);
    EXPECT_EQ(actives(*skin->box_skin()), "101");
    skin->setup(0);
    // For the player's hero, setup also writes the number back to the database.
    EXPECT_EQ(kolva::DataBase::selectedChar(), 0) << "the player's choice is saved";
}

TEST(HeroSkin, OneOrbPerDamageTypeDealt) {
    skin_world w;
    kolva::hero& h = w.hero(false);
    // The first frame moves the weapon under the hand, after which this path no longer leads to
    // it. The pointer stays good because the node changes its parent and is not made anew.
    const engine::game_object* orbs = h.object().find("visual/weapon/orbs"); // before the weapon goes to the hand
    ASSERT_NE(orbs, nullptr);
    w.run(0.025);
    // The four orbs stand for physical, fire, water and air, in that order.
    EXPECT_EQ(actives(*orbs), "1010") << "physical and water";

    // A new stats value that names only fire and air, so the physical and water orbs have to go
    // out as well: "1010" becomes "0101".
    kolva::stats fire;
    fire.hp = 100;
    fire.dmg_fire = 3;
    fire.dmg_air = 3;
    h.setBaseStats(fire);
    // Makes the hero work its stats out again from the new base before the skin reads them on the
    // next frame.
    h.checkStats();
    w.run(0.025);
    EXPECT_EQ(actives(*orbs), "0101");
}

TEST(HeroSkin, PlayersWeaponLookFollowsTheEquippedGrade) {
    skin_world w;
    kolva::hero& h = w.hero(true);
    // These nodes are looked up before the first frame, while the weapon still hangs under
    // "visual".
    const engine::game_object* looks = h.object().find("visual/weapon/looks");
    const engine::game_object* glow = h.object().find("visual/weapon/glow");
    const engine::game_object* trail = h.object().find("visual/weapon/trail");
    ASSERT_TRUE(looks && glow && trail);
    kolva::DataBase::ar_useEquipDefName_set(0, ""); // a fresh save may wear a starting weapon
    w.run(0.025);
    EXPECT_EQ(actives(*looks), "0000") << "no weapon equipped";
    EXPECT_FALSE(glow->active_self());
    EXPECT_FALSE(trail->active_self());

    std::string grade3;
    // Takes the first grade-3 entry from list 0, the same slot number that is used for equipping
    // it, so the test does not depend on an item's name.
    for (const auto& e : kolva::DataBase::ar_equip.at(0))
        if (e->grade == 3) {
            grade3 = e->defName;
            break;
        }
    ASSERT_FALSE(grade3.empty()) << "the tables hold a grade-3 weapon";
    kolva::DataBase::ar_useEquipDefName_set(0, grade3);
    EXPECT_EQ(actives(*looks), "0000") << "the look changes on the next frame";
    w.run(0.025);
    // The third look is on for grade 3, so grade n uses child n - 1.
    EXPECT_EQ(actives(*looks), "0010");
    EXPECT_TRUE(glow->active_self());
    EXPECT_TRUE(trail->active_self());

    kolva::DataBase::ar_useEquipDefName_set(0, "");
    w.run(0.025);
    EXPECT_EQ(actives(*looks), "0000");
    EXPECT_FALSE(glow->active_self());
}

TEST(HeroSkin, RivalsKeepTheWeaponTheyAreGiven) {
    skin_world w;
    kolva::hero& h = w.hero(false);
    auto* skin = static_cast<heroSkin*>(h.skin.get());
    const engine::game_object* looks = h.object().find("visual/weapon/looks");
    const engine::game_object* glow = h.object().find("visual/weapon/glow");
    ASSERT_TRUE(looks && glow);
    w.run(0.025);
    // The number is the child's index from 0: 3 turns on the fourth look.
    skin->setWeapon(3);
    // Four frames, so a per-frame update that applied the player's equipped weapon to rivals would
    // show up here.
    w.run(0.1);
    EXPECT_EQ(actives(*looks), "0001");
    EXPECT_TRUE(glow->active_self());
}

TEST(HeroSkin, WeaponSitsInTheHandAndMovesToTheSpinSlot) {
    skin_world w;
    kolva::hero& h = w.hero(false);
    auto* skin = static_cast<heroSkin*>(h.skin.get());
    // All three nodes are fetched by path before the first frame changes the weapon's parent.
    engine::game_object* weapon = h.object().find("visual/weapon");
    engine::game_object* hand = h.object().find("visual/skin/model/rig/arm/Hand_R");
    engine::game_object* spin = h.object().find("visual/skin/spin");
    ASSERT_TRUE(weapon && hand && spin);
    w.run(0.025);
    EXPECT_EQ(skin->slot_handWeapon(), hand);
    EXPECT_EQ(weapon->parent(), hand);
    // Exact values: the skin writes these local offsets when it puts the weapon into the hand,
    // replacing whatever the rig had.
    EXPECT_EQ(weapon->local_position, (vec3{0.174f, 0.012f, 0.21f}));
    EXPECT_EQ(weapon->local_euler, (vec3{-86.1f, 0, 19.6f}));
    EXPECT_EQ(weapon->local_scale, (vec3{1, 1, 1}));

    h.startSpin();
    w.run(0.05);
    ASSERT_TRUE(h.isSpin());
    EXPECT_EQ(weapon->parent(), spin);
    // In the spin slot the weapon's position and angles are zero, so it follows the slot exactly.
    EXPECT_EQ(weapon->local_position, (vec3{}));
    EXPECT_EQ(weapon->local_euler, (vec3{}));
    // During the spin the model itself is shifted by -0.3 along y; this must be undone at the end,
    // as checked below.
    EXPECT_EQ(skin->box_skin()->local_position, (vec3{0, -0.3f, 0}));
    EXPECT_TRUE(skin->ani()->get_bool("spin"));
    EXPECT_TRUE(skin->isCurrentAni("spin", 1));

    // 80 steps of 0.02 s make 1.6 s, so the spin ends well within these 2 s and the weapon goes
    // back to the hand.
    w.run(2); // 80 physics steps of 0.02 s, and some
    ASSERT_FALSE(h.isSpin());
    EXPECT_EQ(weapon->parent(), hand);
    EXPECT_EQ(skin->box_skin()->local_position, (vec3{}));
    EXPECT_FALSE(skin->ani()->get_bool("spin"));
}

TEST(HeroSkin, DeathSoundPerBody) {
    struct row {
        int skinNum;
        const char* base; // "" for none
    };
    for (const row r : {row{0, "sound/male0_death"}, row{1, "sound/female0_death"}, row{2, ""}}) {
        SCOPED_TRACE(r.skinNum);
        skin_world w;
        kolva::hero& h = w.hero(false);
        w.run(0.025);
        auto* skin = static_cast<heroSkin*>(h.skin.get());
        {
            // The inner scope ends the capture right after setup, so later messages are not
            // swallowed.
            kolva_test::log_capture quiet; // setup(2) reports the missing body
            skin->setup(r.skinNum);
        }
        std::set<std::string> heard;
        // Thirty calls give each of the three numbered clips room to turn up, and both argument
        // values are used. The set then drops repeats, so neither order nor frequency matters.
        for (int i = 0; i < 30; ++i) skin->soundDeath(i % 2 == 0);
        heard.insert(w.played.begin(), w.played.end());
        EXPECT_FLOAT_EQ(skin->object().get_component<kolva::skinSpeaker>()->maxDistance, 100);
        if (*r.base == 0) {
            EXPECT_TRUE(heard.empty()) << "a body without a death sound stays silent";
            continue;
        }
        const std::string b = r.base;
        EXPECT_EQ(heard, (std::set<std::string>{b + "0@100", b + "1@100", b + "2@100"}));
    }
}

// Goes through the unit templates except the hero, checks each one's parts and numbers, and
// gathers sets over all kinds. The checks after the loop then ask whether the kinds together cover
// the damage types and the dungeon floors.
TEST(MonsterTemplates, EveryKindIsCompleteAndDistinct) {
    skin_world w;
    const engine::layer_table& layers = w.content().layers();
    // Turns a layer name into its bit, for testing against the units' 16-bit layer masks.
    const auto bit = [&](const char* name) { return static_cast<std::uint16_t>(1u << layers.find(name)); };
    std::set<std::string> signatures;             // damage types / immunities
    std::set<int> dealt, immune;                  // damage types across all kinds
    std::map<std::string, std::string> floorKind; // "dungeonN floor F" -> kind
    int kinds = 0;
    for (const std::string& path : w.content().list("unit", ".json")) {
        if (path == "unit/hero") continue;
        SCOPED_TRACE(path);
        ++kinds;
        // substr(5) cuts off "unit/", which monster adds again. The kinds stand 10 apart along x,
        // so they stay clear of one another in the one shared world.
        unit& u = w.monster(path.substr(5), {10.0f * static_cast<float>(kinds), 0});
        EXPECT_TRUE(u.isMon);
        EXPECT_EQ(u.object().tag(), "unit");
        EXPECT_EQ(u.object().layer(), layers.find("unit"));
        EXPECT_TRUE(u.rigid && u.coll && u.skin);
        ASSERT_NE(u.skin->ani(), nullptr);
        EXPECT_EQ(u.skin->ani()->controller_path(), "anim/monster");
        EXPECT_NE(u.skin->box_skin()->get_component<kolva::animationEventListener>(), nullptr)
            << "the swing's hit moment needs a receiver beside the animator";
        EXPECT_NE(u.layer_attack & bit("hero"), 0) << "monsters hurt heroes only, so they must search for them";
        EXPECT_NE(u.layer_block & bit("wall"), 0);
        EXPECT_NE(u.coll->mask & bit("weapon"), 0) << "the spinning weapon must reach it";
        EXPECT_GT(u.threatBase, 0);
        EXPECT_GE(u.deathDropXpNum, 1);
        EXPECT_GT(u.coll->radius, 0);

        const kolva::stats& b = u.baseStats();
        EXPECT_GT(b.hp, 0);
        // Both arrays use the order physical, fire, water, air, because the index t stands for the
        // same type in each and becomes a digit of the signature.
        const float dmg[4] = {b.dmg_phy, b.dmg_fire, b.dmg_water, b.dmg_air};
        const float resist[4] = {b.resist_phy, b.resist_fire, b.resist_water, b.resist_air};
        std::string sig;
        int open = 0;
        for (int t = 0; t < 4; ++t) {
            // The signature lists the types dealt, a slash, then the types resisted: a kind that
            // deals fire and air and resists water gets "13/2".
            if (dmg[t] > 0) dealt.insert(t), sig += static_cast<char>('0' + t);
            if (resist[t] > 0) immune.insert(t);
            // A type counts as open when its own resistance and resist_all together are not above
            // zero. A kind with no open type could not be hurt at all.
            if (!(resist[t] + b.resist_all > 0)) ++open;
        }
        sig += "/";
        for (int t = 0; t < 4; ++t)
            if (resist[t] > 0) sig += static_cast<char>('0' + t);
        // A slash at position 0 would mean that no damage digit came before it.
        EXPECT_GT(sig.find('/'), 0u) << "it deals some damage";
        EXPECT_GT(open, 0) << "some damage type must get through";
        signatures.insert(sig);

        // What the window draws (a body look with its shadow), and where the maps use it.
        const engine::json_doc& doc = w.content().json(path);
        const engine::look* body =
            u.skin->box_skin() ? u.skin->box_skin()->get_component<engine::look>() : nullptr;
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->shadow);
        EXPECT_FALSE(body->shapes.empty());
        for (const auto& f : doc.root.at("note").at("floors")) {
            // emplace leaves an existing entry alone, so a floor claimed twice keeps its first
            // kind, and the message can name it.
            const auto [it, fresh] = floorKind.emplace(f.get<std::string>(), path);
            EXPECT_TRUE(fresh) << f << " is also " << it->second;
        }
    }
    EXPECT_GE(kinds, 10);
    // Some kinds may share a signature; only eight different ones are asked for.
    EXPECT_GE(signatures.size(), 8u) << "kinds differ in what they deal and what they shrug off";
    EXPECT_EQ(dealt, (std::set<int>{0, 1, 2, 3})) << "every damage type is dealt by some kind";
    EXPECT_EQ(immune, (std::set<int>{0, 1, 2, 3})) << "every damage type is shrugged off by some kind";
    // Looks up all 30 pairs of 10 dungeons and 3 floors. The keys must match the text in the
    // templates' notes to the letter, for example "dungeon4 floor 2".
    for (int d = 1; d <= 10; ++d)
        for (int f = 1; f <= 3; ++f)
            EXPECT_EQ(floorKind.count("dungeon" + std::to_string(d) + " floor " + std::to_string(f)), 1u)
                << "dungeon " << d << " floor " << f << " has a monster";
}

// Each fixture is a monster that lacks one component it needs. Building it has to throw a
// content_error whose text holds both the object's name and the type of the missing part.
TEST(MonsterTemplates, MissingPartIsAnErrorNamingTheObject) {
    struct row {
        const char* fixture;
        const char* name;
        const char* part;
    };
    const engine::content_library fixtures{KOLVA_FIXTURES};
    for (const row r : {row{"skins/no_skin", "mon_without_skin", "unitSkin"},
                        row{"skins/no_body", "mon_without_body", "rigidbody"},
                        row{"skins/no_collider", "mon_without_collider", "circle_collider"}}) {
        SCOPED_TRACE(r.fixture);
        // A new world for each fixture, so nothing left from one failed build can affect the next.
        skin_world w;
        try {
            w.scene().instantiate_node(fixtures.json(r.fixture), "", nullptr);
            // Reached only when the build did not throw; the failure is recorded and the other
            // fixtures are still tried.
            ADD_FAILURE() << "no error";
        } catch (const engine::content_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(r.name), std::string::npos) << what;
            EXPECT_NE(what.find(r.part), std::string::npos) << what;
        }
    }
}

} // namespace
