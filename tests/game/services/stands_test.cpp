// The free-chest stands: their daily uses and refill on the wall clock, their caption, and a touch that
// plays an ad and opens a chest.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/services/ads_manager.h"
#include "game/services/free_chest.h"
#include "game/services/item_adReward.h"
#include "services_world.h"

namespace {

using kolva::item_adReward;
using services_test::noon;
constexpr engine::ticks day = engine::ticks_per_day;

// Every test gets a new world with its clock at noon and one stand that has already run a frame.
// The caption sits on a child object, and the stand writes to it through tx.
struct stands_test : ::testing::Test {
    services_test::world w;
    item_adReward* stand = nullptr;
    engine::text_element* caption = nullptr;

    void SetUp() override {
        auto& o = w.scene().create("adReward_equip");
        auto& label = w.scene().create("label", &o);
        caption = &label.add_component<engine::text_element>();
        stand = &o.add_component<item_adReward>();
        stand->title = "adReward_equip";
        stand->saveCode = "adReward_equip";
        stand->tx = caption;
        // In this frame the stand stores its start, so the tests find the period already begun at
        // noon.
        w.frame();
    }
    // Read from the table, so the expected captions follow the language in use instead of
    // repeating its words.
    std::string title() const { return kolva::localStr::getStr("adReward_equip"); }
};

TEST_F(stands_test, a_new_stand_starts_its_period_now_with_every_use) {
    EXPECT_EQ(stand->leftCount(), 5);
    EXPECT_EQ(w.prefs().get_string("adReward_equip_lastTime"), engine::ticks_text(noon));
    EXPECT_EQ(caption->text, title() + " (5/5)");
}

// The refill falls exactly on the full day: one tick earlier the stand still has no uses, and at
// noon + day it has five.
TEST_F(stands_test, with_no_uses_it_counts_down_and_reads_5_of_5_a_day_after_its_start) {
    stand->setLeftCount(0);
    w.clock.set(noon + 3 * engine::ticks_per_hour + 25 * engine::ticks_per_minute + 10 * engine::ticks_per_second);
    w.frame();
    // One day less 3:25:10, plus the second the count shows.
    EXPECT_EQ(caption->text, title() + "\n(20:34:51)");
    w.clock.set(noon + day - 1);
    w.frame();
    EXPECT_EQ(stand->leftCount(), 0);
    w.clock.set(noon + day);
    w.frame();
    EXPECT_EQ(stand->leftCount(), 5);
    EXPECT_EQ(caption->text, title() + " (5/5)");
}

// The start advances by whole days only: 3.5 days after noon it becomes noon + 3 days, not the
// present time, so the next refill is half a day away. Three elapsed periods still give five uses,
// not fifteen.
TEST_F(stands_test, a_period_started_three_and_a_half_days_ago_moves_on_three_days_and_refills_once) {
    stand->setLeftCount(1);
    w.clock.set(noon + 3 * day + day / 2);
    w.frame();
    EXPECT_EQ(stand->leftCount(), 5);
    EXPECT_EQ(w.prefs().get_string("adReward_equip_lastTime"), engine::ticks_text(noon + 3 * day));
    // A count below five makes a second refill visible: it would turn the 2 back into 5.
    stand->setLeftCount(2);
    w.frame();
    EXPECT_EQ(stand->leftCount(), 2); // the same period: no second refill
}

TEST_F(stands_test, an_unreadable_start_is_long_past_and_a_start_in_the_future_is_now) {
    stand->setLeftCount(0);
    w.prefs().set_string("adReward_equip_lastTime", "not a time");
    w.frame();
    EXPECT_EQ(stand->leftCount(), 5);
    // The period moved on by whole days from the earliest time, keeping its phase (midnight).
    const engine::ticks start = *engine::parse_ticks(w.prefs().get_string("adReward_equip_lastTime"));
    EXPECT_EQ(start % day, 0);
    // With whole days added to a midnight, the latest start not after noon is that day's midnight,
    // 12 hours back and so within the limit.
    EXPECT_LE(noon - start, day);

    stand->setLeftCount(0);
    // A start ten days ahead would keep the stand empty for eleven days. It is replaced by the
    // present time, so a full day remains, shown as 24:00:01 with the extra second, and the uses
    // stay at 0.
    w.prefs().set_string("adReward_equip_lastTime", engine::ticks_text(noon + 10 * day));
    w.frame();
    EXPECT_EQ(w.prefs().get_string("adReward_equip_lastTime"), engine::ticks_text(noon));
    EXPECT_EQ(caption->text, title() + "\n(24:00:01)");
}

TEST_F(stands_test, the_reward_takes_one_use_and_grants_a_chest_of_its_parts) {
    // The database with the shipped tables, for the draw.
    auto& g = w.scene().create("game");
    g.add_component<kolva::game>();
    g.add_component<kolva::util>();
    auto& db = g.add_component<kolva::DataBase>();
    // One label for each arena step from 1 to maxArenaStep, all in place before the next frame
    // runs.
    for (int i = 1; i <= kolva::DataBase::maxArenaStep; ++i)
        db.ar_arenaStepLabel.push_back("arenaStep" + std::to_string(i));
    w.frame();
    // Restricts the draw to head pieces, which the check on the part below relies on.
    stand->ar_equipPart = {kolva::equip::en_part::head};
    for (int i = 0; i < 3; ++i) {
        stand->reward();
        // The last chest's name and count are static and the next chest overwrites them, so they
        // are read right after each reward.
        const auto e = kolva::DataBase::findEquip(kolva::free_chest::lastDefName);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->part, kolva::equip::en_part::head);
        // At least, not equal: a piece drawn in an earlier round already has a count, and the new
        // ones add to it.
        EXPECT_GE(e->count, kolva::free_chest::lastCount);
        // Granted and saved at once.
        const engine::record saved = kolva::storage::data().get_record(e->defName);
        // Fatal on purpose, because at() below throws when the field is absent.
        ASSERT_TRUE(saved.count("count")) << e->defName;
        EXPECT_EQ(std::get<std::int64_t>(saved.at("count")), e->count);
    }
    EXPECT_EQ(stand->leftCount(), 2);

    // Food goes through the same reward call and also costs a use: three chests took the stand
    // from 5 to 2, this one takes it to 1.
    stand->type = item_adReward::en_type::food;
    stand->reward();
    EXPECT_EQ(kolva::free_chest::lastCount, 15);
    EXPECT_EQ(stand->leftCount(), 1);
}

TEST_F(stands_test, touching_it_offline_says_cantAd_and_keeps_the_uses) {
    // Switched off before the ads manager exists, so all 180 frames of the run below are offline
    // for it.
    w.net.online = false;
    auto& ads = w.scene().create("ads").add_component<kolva::ads_manager>();
    (void)ads;
    // The toucher only needs to be the player's hero; kept asleep, it needs no game around it.
    auto& heroObj = w.scene().create("hero-player");
    heroObj.set_active(false);
    kolva::game::playerHero = &heroObj;
    auto& h = heroObj.add_component<kolva::hero>();
    w.run(3);
    stand->use(h);
    EXPECT_EQ(w.popup->message, kolva::localStr::getStr("cantAd"));
    EXPECT_EQ(stand->leftCount(), 5);
    // playerHero is static and outlives the test, so it is cleared before the scene with its hero
    // goes.
    kolva::game::playerHero.reset();
}

} // namespace
