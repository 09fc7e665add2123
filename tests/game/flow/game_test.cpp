// The game controller: the first frame and the first-run screens, map moves, hit-stop, revives and the arena
// victory.
#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/flow/world_scene.h"

using world_test::world;

namespace {
// Reads the saved number directly, past the DataBase accessors, which may limit what they return:
// a stored arena step of 21 is read back as 20.
int stored(const std::string& key) { return kolva::storage::data().get_int(key); }
} // namespace

TEST(game_start, a_fresh_save_opens_the_look_then_the_name_screen_and_nothing_once_named) {
    world w;
    w.frame();
    ASSERT_NE(w.player(), nullptr);
    EXPECT_EQ(w.player()->object().name(), "hero-player");
    EXPECT_EQ(kolva::game::currentMapName, "lobby");
    EXPECT_EQ(w.map().type, kolva::dungeon::en_type::lobby);
    EXPECT_TRUE(w.ui().asked("open setChar"));
    EXPECT_FALSE(w.ui().asked("open setName"));

    // The test plays the part of the look screen by writing the step itself; the controller picks
    // the change up on the next frame.
    kolva::DataBase::startSettingStep(1); // a look was chosen
    w.frame();
    EXPECT_TRUE(w.ui().asked("open setName"));

    kolva::DataBase::startSettingStep(2); // the name was confirmed
    w.frame();
    // Comparing the number of requests catches a repeated screen as well as a new one, which
    // asking for a name would miss.
    const std::size_t asked = w.ui().calls.size();
    w.run(0.5);
    EXPECT_EQ(w.ui().calls.size(), asked) << "the routine ends once the step is 2";
}

TEST(game_start, a_returning_save_sees_no_first_run_screen) {
    // The callback prepares the save before the first frame, so the start routine already finds
    // the step at 2.
    world w([] { kolva::DataBase::startSettingStep(2); });
    w.run(0.5);
    EXPECT_FALSE(w.ui().asked("open setChar"));
    EXPECT_FALSE(w.ui().asked("open setName"));
    EXPECT_FALSE(w.ui().shown("basic/gameOver"));
    ASSERT_NE(w.player(), nullptr);
}

TEST(game_start, field_sounds_are_heard_from_the_players_hero_when_no_camera_follows_it) {
    world w([] { kolva::DataBase::startSettingStep(2); });
    w.frame();
    ASSERT_NE(w.player(), nullptr);
    w.player()->object().set_position({5, 3, 0});
    engine::vec2 at;
    float zoom = 0;
    // The listener reports through its two arguments and returns true when there is something to
    // hear from; without a camera the zoom is 1.
    ASSERT_TRUE(kolva::sound_manager::listener(at, zoom));
    EXPECT_EQ(at, (engine::vec2{5, 3}));
    EXPECT_EQ(zoom, 1);
}

TEST(game_moveMap, places_the_hero_at_the_entrance_and_the_town_resets_it) {
    world w;
    w.frame();
    kolva::hero& h = *w.player();
    // Both values are set in town so that the move has something to act on: the farm must bring
    // automatic play back and set the revive count to 0.
    w.control().autoChecked = true;
    kolva::game::reviveCount = 3;

    w.go("dungeon3", 2, 1);
    engine::game_object* farm = w.controller().currentMap();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->name(), "dungeon3");
    EXPECT_EQ(w.map().floor, 2);
    EXPECT_EQ(h.position().xy(), (engine::vec2{-100, 100}));
    EXPECT_EQ(kolva::game::reviveCount, 0);
    EXPECT_TRUE(w.ui().shown("basic/tg_auto"));
    EXPECT_TRUE(w.ui().shown("basic/bt_exit"));
    EXPECT_TRUE(w.control().useAuto) << "the player's last choice comes back on a farm";

    // A higher level and 1 hit point make the reset visible, since a fresh hero would pass the
    // checks on level and health anyway.
    h.setup(5);
    h.hp(1);
    kolva::game::reviveCount = 2;
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    const engine::object_ref old = farm;
    // The move is called directly, without a frame after it, to show that the hero is placed
    // within the call while the old map goes by the next frame.
    w.controller().moveMap("lobby", 1, -1);
    EXPECT_EQ(h.position().xy(), (engine::vec2{0, -3}));
    w.frame();
    EXPECT_FALSE(old) << "the farm went with everything on it";
    EXPECT_EQ(h.scaleLv(), 1);
    EXPECT_FLOAT_EQ(h.hp(), h.maxHp);
    // Arriving on the farm set this count to 0, but the move to the town leaves it as it was.
    EXPECT_EQ(kolva::game::reviveCount, 2);
    EXPECT_FALSE(w.ui().shown("basic/tg_auto"));
    EXPECT_FALSE(w.ui().shown("basic/bt_exit"));
    EXPECT_FALSE(w.control().useAuto);
}

TEST(game_moveMap, a_code_without_a_template_is_logged_and_the_map_stays) {
    world w;
    w.frame();
    engine::game_object* lobby = w.controller().currentMap();
    kolva_test::log_capture log;
    EXPECT_FALSE(w.controller().moveMap("dungeon99", 1, 0));
    w.frame();
    EXPECT_TRUE(log.contains("map/dungeon99.json"));
    // The same pointer proves that the current map was not torn down and rebuilt when the template
    // could not be found.
    EXPECT_EQ(w.controller().currentMap(), lobby);
    EXPECT_EQ(kolva::game::currentMapName, "lobby");
}

TEST(game_hitStop, four_frames_stand_still_and_the_fifth_runs) {
    world w;
    w.run(0.1);
    kolva::game::leftFreezeTick = kolva::game::freezeTickOnHit; // the player's hero landed a blow
    w.frame();                                                  // the blow's own frame still ran at time scale 1
    int still = 0;
    // The loop stops at the first frame that moves the clock. Its limit of 6 lets a freeze that is
    // too long fail the count of 4 instead of running forever.
    for (int i = 0; i < 6; ++i) {
        const double before = w.scene().clock().time;
        w.frame();
        if (w.scene().clock().time == before)
            ++still;
        else
            break;
    }
    EXPECT_EQ(still, 4);
    EXPECT_EQ(w.scene().clock().time_scale, 1);
}

TEST(game_revive, diamonds_pay_for_a_revive_only_when_there_are_fifty) {
    struct row {
        int dia;
        bool revived;
        int diaAfter;
    };
    // The two rows sit on either side of the price: 49 diamonds stay 49 and the hero stays dead,
    // 50 become 0 and it lives.
    for (const row r : {row{49, false, 49}, row{50, true, 0}}) {
        SCOPED_TRACE(r.dia);
        world w([&] { kolva::DataBase::dia(r.dia); });
        w.frame();
        w.go("dungeon3", 1, 0);
        kolva::hero& h = *w.player();
        h.death(nullptr);
        // The game-over screen does not come at the moment of death, so the test waits for it
        // before trying to pay.
        w.run(2);
        EXPECT_TRUE(w.ui().shown("basic/gameOver"));
        w.controller().tryReviveWithDia();
        EXPECT_EQ(kolva::DataBase::dia(), r.diaAfter);
        EXPECT_EQ(h.isDead, !r.revived);
        EXPECT_EQ(kolva::game::reviveCount, r.revived ? 1 : 0);
        EXPECT_EQ(w.ui().shown("basic/gameOver"), !r.revived);
        EXPECT_EQ(kolva::pop_message::instance->isOpen, !r.revived);
        if (!r.revived) {
            EXPECT_EQ(kolva::pop_message::instance->message, kolva::localStr::getStr("msg_noDia"));
        }
    }
}

TEST(game_arenaVictory, pays_the_reward_fixed_at_map_creation_once_and_raises_the_step) {
    struct row {
        int step, reward, storedAfter, readAfter;
    };
    // The second row is the top step: the save goes on to 21 while the reading stays at 20, so
    // both values are checked.
    for (const row r : {row{18, 450, 19, 19}, row{20, 600, 21, 20}}) {
        SCOPED_TRACE(r.step);
        world w([&] {
            kolva::DataBase::startSettingStep(2);
            kolva::DataBase::arenaStep(r.step);
        });
        w.frame();
        w.go("arena20", 1, -1);
        // The reward is read before the victory, because the victory raises the step and the
        // payment must still be this amount.
        EXPECT_EQ(w.map().rewardCount, r.reward);
        w.run(2);
        EXPECT_EQ(kolva::DataBase::dia(), 0) << "no victory below the top level";
        w.player()->setup(kolva::game::arenaVictoryLv);
        // The player drags the stick as the victory comes.
        w.pointer(engine::pointer_action::down, {360, 900});
        w.frame();
        w.pointer(engine::pointer_action::move, {400, 900});
        w.frame();
        // Without this check a stick that never moved would satisfy the later expectation that the
        // victory let go of it.
        ASSERT_GT(w.control().stickAmount().x, 0.1f);
        w.run(1.1);
        EXPECT_EQ(kolva::DataBase::dia(), r.reward);
        EXPECT_EQ(stored("arenaStep"), r.storedAfter);
        EXPECT_EQ(kolva::DataBase::arenaStep(), r.readAfter);
        EXPECT_EQ(w.control().stickAmount(), (engine::vec2{0, 0})) << "the victory lets go of the stick";
        EXPECT_TRUE(w.map().arenaVictoryGranted());
        EXPECT_TRUE(kolva::pop_message::instance->isOpen);

        w.controller().OnArenaVictoryBt(0); // stay
        // The hero is still at the victory level during these three seconds, so a grant that
        // repeated would show up as more diamonds.
        w.run(3);
        EXPECT_EQ(kolva::DataBase::dia(), r.reward) << "staying grants nothing more";
        EXPECT_EQ(kolva::game::currentMapName, "arena20");
        w.controller().OnArenaVictoryBt(1);
        w.frame();
        EXPECT_EQ(kolva::game::currentMapName, "lobby");
        EXPECT_FALSE(kolva::pop_message::instance->isOpen);
    }
}

TEST(game_exit, only_the_second_answer_leaves_the_map) {
    world w;
    w.frame();
    w.go("dungeon3", 1, 0);
    w.controller().openExitToLobbyPopup();
    EXPECT_TRUE(kolva::pop_message::instance->isOpen);
    // The answer is handed straight to the controller: 0 stays and 1 leaves. The frame after it
    // gives a wrong move the chance to show.
    w.controller().OnOpenExitToLobbyPopup(0);
    w.frame();
    EXPECT_EQ(kolva::game::currentMapName, "dungeon3");
    w.controller().OnOpenExitToLobbyPopup(1);
    w.frame();
    EXPECT_EQ(kolva::game::currentMapName, "lobby");
}
