// The ads in the running game with the sandbox service: the arena's "Revive (Ad)" button, watched to the
// end or closed early, and a free-chest stand touched in the town.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/widgets/button.h"
#include "game/core/hero.h"
#include "game/flow/game.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"
#include "game/services/ads_manager.h"
#include "game/services/item_adReward.h"
#include "game/services/ui_testAd.h"
#include "game/ui/pop_gacha.h"
#include "game/ui/ui_manager.h"

using namespace kolva;

namespace {

hero* player() { return game::playerHero ? game::playerHero->get_component<hero>() : nullptr; }

struct ads_play : ::testing::Test {
    std::unique_ptr<game_run> run;
    void SetUp() override {
        run_settings o;
        o.content_dir = KOLVA_CONTENT;
        o.ads = "sandbox";
        o.map = "arena1";
        run = std::make_unique<game_run>(o, nullptr, true);
        run->start_play(o);
        frames(2.5); // the sandbox has loaded both kinds
        ASSERT_TRUE(ads_manager::instance && ads_manager::instance->rewardAdIsReady());
    }
    void TearDown() override { run.reset(); }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) run->world().advance(1.0 / 60);
    }
    ui_testAd* overlay() {
        engine::game_object* o = run->world().find("testAd");
        return o ? o->get_component<ui_testAd>() : nullptr;
    }
    void dieAndPressReviveAd() {
        player()->death(nullptr);
        frames(2); // the game-over screen opens
        ASSERT_TRUE(ui_manager::isOpen("basic/gameOver/box/revive/bt_reviveAd"));
        ui_manager::getGbj("basic/gameOver/box/revive/bt_reviveAd")->get_component<engine::button>()->click();
        frames(0.2);
        ASSERT_NE(overlay(), nullptr);
    }
};

TEST_F(ads_play, revive_by_ad_watched_to_the_end_plays_on) {
    dieAndPressReviveAd();
    frames(5.2);
    overlay()->close();
    frames(0.2);
    EXPECT_FALSE(player()->isDead);
    EXPECT_EQ(game::reviveCount, 1);
    EXPECT_FALSE(ui_manager::isOpen("basic/gameOver"));
}

TEST_F(ads_play, revive_by_ad_closed_early_stays_dead) {
    dieAndPressReviveAd();
    frames(2);
    overlay()->close();
    frames(0.5);
    EXPECT_TRUE(player()->isDead);
    EXPECT_EQ(game::reviveCount, 0);
    EXPECT_TRUE(ui_manager::isOpen("basic/gameOver"));
}

TEST_F(ads_play, a_stand_touched_in_town_plays_an_ad_and_opens_a_chest) {
    game::instance->moveMap("lobby", 1, -1);
    frames(3); // the interstitial on arrival is not shown on the first one, and the ads reload
    ASSERT_EQ(overlay(), nullptr);
    engine::game_object* stand = run->world().find("lobby/adReward_food");
    ASSERT_NE(stand, nullptr);
    auto* reward = stand->get_component<item_adReward>();
    ASSERT_EQ(reward->leftCount(), 5);
    // Walk the hero up onto it.
    const engine::vec3 at = stand->position();
    player()->object().set_position({at.x, at.y - 2.5f, 0});
    for (int i = 0; i < 120 && !overlay(); ++i) {
        player()->move({0, 1});
        run->world().advance(1.0 / 60);
    }
    ASSERT_NE(overlay(), nullptr);
    frames(5.2);
    overlay()->close();
    frames(0.3);
    EXPECT_EQ(reward->leftCount(), 4);
    // The chest opens in the gacha pop-up, its food already granted.
    ASSERT_NE(pop_gacha::instance, nullptr);
    EXPECT_NE(pop_gacha::instance->state, pop_gacha::en_state::none);
    ASSERT_EQ(pop_gacha::instance->ar_def.size(), 1u);
    ASSERT_EQ(pop_gacha::instance->ar_def[0].size(), 1u);
    EXPECT_GE(pop_gacha::instance->ar_def[0][0]->count, 15);
    engine::game_object* label = stand->find("label");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->get_component<engine::text_element>()->text.find("(4/5)"), std::string::npos);
}

} // namespace
