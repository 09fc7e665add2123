// The ad manager over a scripted service (intervals, retries, rewards, "noads", the first arrival) and the
// sandbox service (its countdown, the reward only at its end, the game held while it shows).
#include <gtest/gtest.h>

#include "engine/device/install_id.h"
#include "engine/scene/game_object.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/null_audio.h"
#include "game/services/ads_manager.h"
#include "game/services/sandbox_ad_provider.h"
#include "game/services/ui_testAd.h"
#include "services_world.h"

namespace {

using kolva::ad_kind;
using kolva::ads_manager;
using services_test::noon;

// Receives rewards by name, as the game controller's "revive" does.
class reward_target : public engine::component {
public:
    static const engine::class_desc& static_desc() {
        static const engine::class_desc d = engine::describe<reward_target>("reward_target")
                                                .base<engine::component>()
                                                .op("revive", &reward_target::revive)
                                                .done();
        return d;
    }
    const engine::class_desc& desc() const override { return static_desc(); }
    void revive() { ++revives; }
    int revives = 0;
};

struct ads_test : ::testing::Test {
    services_test::world w;
    services_test::scripted_ads* service = nullptr;
    ads_manager* ads = nullptr;

    void SetUp() override {
        auto& o = w.scene().create("ads");
        auto p = std::make_unique<services_test::scripted_ads>(w.scene());
        service = p.get();
        // The provider is given before the component wakes: add it inactive, then activate.
        o.set_active(false);
        ads = &o.add_component<ads_manager>();
        ads->useProvider(std::move(p));
        o.set_active(true);
        w.frame();
        service->listener->onInitialized();
    }
    // The first arrival in town of the launch, which never shows an ad.
    void firstArrival() { ads->showInterstitialAd(); }
};

TEST_F(ads_test, starts_the_service_with_the_settings_key_and_the_install_id) {
    EXPECT_EQ(service->key.size(), 86u);
    EXPECT_EQ(service->user, engine::install_id(w.prefs()));
    ASSERT_EQ(service->loads.size(), 2u); // one of each kind once initialised
    EXPECT_EQ(ads_manager::instance, ads);
    EXPECT_TRUE(ads->object().survives_scene_load());
}

TEST_F(ads_test, a_second_manager_destroys_itself) {
    auto& copy = w.scene().create("ads2");
    copy.add_component<ads_manager>();
    w.frame();
    EXPECT_EQ(ads_manager::instance, ads);
    EXPECT_EQ(w.scene().find("ads2"), nullptr);
}

TEST_F(ads_test, an_interstitial_closed_at_noon_blocks_others_until_after_one_minute_and_one_second) {
    firstArrival();
    w.clock.set(noon);
    ads->setInterstitialLastTimeToNow();
    service->ready[0] = true;
    w.clock.set(noon + engine::ticks_per_minute + engine::ticks_per_second); // 12:01:01
    ads->showInterstitialAd();
    EXPECT_TRUE(service->shows.empty());
    w.clock.advance(1); // just after
    ads->showInterstitialAd();
    ASSERT_EQ(service->shows.size(), 1u);
    EXPECT_EQ(service->shows[0], ad_kind::interstitial);

    // Closing it restarts the interval and loads the next one.
    service->showing = false;
    const std::size_t loads = service->loads.size();
    service->listener->onAdHidden(ad_kind::interstitial);
    EXPECT_EQ(ads_manager::lastTime(), w.clock.now());
    EXPECT_EQ(service->loads.size(), loads + 1);
}

TEST_F(ads_test, no_interstitial_on_the_first_arrival_nor_for_a_player_with_noads) {
    service->ready[0] = true;
    ads->showInterstitialAd(); // first arrival: the interval has long passed, an ad is ready, none shows
    EXPECT_TRUE(service->shows.empty());
    w.prefs().set_int("noAds", 1);
    ads->showInterstitialAd();
    EXPECT_TRUE(service->shows.empty());
    w.prefs().set_int("noAds", 0);
    w.clock.advance(2 * engine::ticks_per_second); // a later arrival, the missing time having read as a minute ago
    ads->showInterstitialAd();
    EXPECT_EQ(service->shows.size(), 1u);
}

TEST_F(ads_test, saved_times_that_are_missing_unreadable_or_in_the_future) {
    // Missing: written as an interval ago, so the interval counts as passed.
    w.prefs().delete_key("ads_lastTime");
    EXPECT_EQ(ads_manager::lastTime(), noon - ads_manager::genTime);
    EXPECT_LT(ads_manager::leftTime(), engine::ticks_per_second + 1);
    // Not a number: the earliest time.
    w.prefs().set_string("ads_lastTime", "yesterday");
    EXPECT_EQ(ads_manager::lastTime(), 0);
    EXPECT_LT(ads_manager::leftTime(), 0);
    // In the future (a clock set back): now, and stored so.
    w.prefs().set_string("ads_lastTime", engine::ticks_text(noon + 30 * engine::ticks_per_day));
    EXPECT_EQ(ads_manager::lastTime(), noon);
    EXPECT_EQ(w.prefs().get_string("ads_lastTime"), engine::ticks_text(noon));
}

TEST_F(ads_test, failed_loads_wait_2_4_8_seconds_and_a_success_resets_the_delay) {
    auto retryAfterFailure = [&](double expected) {
        const std::size_t before = service->loads.size();
        const double failedAt = w.scene().clock().real_time;
        service->listener->onAdLoadFailed(ad_kind::interstitial, 204);
        // Not yet a frame before the delay, a new load on the frame it passes.
        w.run(expected - 2.0 / 60);
        EXPECT_EQ(service->loads.size(), before) << expected;
        w.run(3.0 / 60);
        ASSERT_EQ(service->loads.size(), before + 1) << expected;
        EXPECT_EQ(service->loads.back().kind, ad_kind::interstitial);
        EXPECT_NEAR(service->loads.back().at - failedAt, expected, 1.5 / 60);
    };
    retryAfterFailure(2);
    retryAfterFailure(4);
    retryAfterFailure(8);
    service->listener->onAdLoaded(ad_kind::interstitial);
    EXPECT_EQ(ads->retryAttempt_i, 0);
    retryAfterFailure(2);
    EXPECT_EQ(ads->retryAttempt_r, 0); // each kind counts its own
}

TEST(ads_retry, the_delay_doubles_up_to_64_seconds_and_stays_there) {
    const int expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(ads_manager::retryDelay(n), expected[n]) << n;
    EXPECT_EQ(ads_manager::retryDelay(1000), 64);
}

TEST_F(ads_test, a_reward_goes_to_the_operation_that_asked_and_an_early_close_gives_none) {
    auto& target = w.scene().create("game").add_component<reward_target>();
    service->ready[1] = true;
    ads->showRewardAd(&target.object(), "revive");
    ASSERT_EQ(service->shows.size(), 1u);
    service->listener->onAdReward("sandbox", 1);
    service->listener->onAdHidden(ad_kind::rewarded);
    EXPECT_EQ(target.revives, 1);

    // Closed before the reward: nothing.
    service->showing = false;
    service->ready[1] = true;
    ads->showRewardAd(&target.object(), "revive");
    service->listener->onAdHidden(ad_kind::rewarded);
    service->listener->onAdReward("sandbox", 1); // a late report finds no one waiting
    EXPECT_EQ(target.revives, 1);
}

TEST_F(ads_test, a_reward_after_its_receiver_went_away_is_ignored) {
    auto& o = w.scene().create("game");
    o.add_component<reward_target>();
    service->ready[1] = true;
    ads->showRewardAd(&o, "revive");
    o.destroy();
    w.frame(); // gone at the end of the frame, as a scene reload takes it
    kolva_test::log_capture log;
    service->listener->onAdReward("sandbox", 1);
    EXPECT_TRUE(log.contains("went away"));
    EXPECT_FALSE(ads->rewardGbj);
}

TEST_F(ads_test, no_ad_ready_says_cantAd_and_an_undescribed_reward_shows_nothing) {
    auto& target = w.scene().create("game").add_component<reward_target>();
    ads->showRewardAd(&target.object(), "revive");
    EXPECT_TRUE(service->shows.empty());
    EXPECT_EQ(w.popup->message, kolva::localStr::getStr("cantAd"));

    service->ready[1] = true;
    kolva_test::log_capture log;
    ads->showRewardAd(&target.object(), "reviv");
    EXPECT_TRUE(service->shows.empty());
    EXPECT_TRUE(log.contains("no such operation"));
}

// ---- the sandbox service ----

struct sandbox_test : ::testing::Test {
    services_test::world w;
    engine::null_audio* device = nullptr;
    std::unique_ptr<engine::audio_system> out;
    engine::audio_system* previous = nullptr;
    ads_manager* ads = nullptr;
    kolva::sandbox_ad_provider* sandbox = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<engine::null_audio>();
        device = backend.get();
        out = std::make_unique<engine::audio_system>(std::move(backend));
        previous = engine::audio_system::attach(out.get());
    }
    void TearDown() override { engine::audio_system::attach(previous); }
    void start(bool failLoads = false) {
        kolva::ad_settings s;
        s.provider = "sandbox";
        s.failLoads = failLoads;
        auto p = std::make_unique<kolva::sandbox_ad_provider>(s);
        sandbox = p.get();
        auto& o = w.scene().create("ads");
        o.set_active(false);
        ads = &o.add_component<ads_manager>();
        ads->useProvider(std::move(p));
        o.set_active(true);
        w.run(2); // initialised, and both kinds loaded (1.5 s)
    }
    kolva::ui_testAd* overlay() {
        engine::game_object* o = w.scene().find("testAd");
        return o ? o->get_component<kolva::ui_testAd>() : nullptr;
    }
};

TEST_F(sandbox_test, the_reward_comes_only_when_the_countdown_ends_and_the_game_is_held_meanwhile) {
    start();
    auto& target = w.scene().create("game").add_component<reward_target>();
    ASSERT_TRUE(ads->rewardAdIsReady());
    ads->showRewardAd(&target.object(), "revive");
    w.frame();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(ads->isShowingAd());
    EXPECT_GT(w.scene().clock().holds, 0);
    EXPECT_TRUE(device->paused);
    const double gameTime = w.scene().clock().time;
    w.run(4.8);
    EXPECT_EQ(target.revives, 0);
    EXPECT_DOUBLE_EQ(w.scene().clock().time, gameTime); // game time stood still
    w.run(0.3);
    EXPECT_EQ(target.revives, 1);
    overlay()->close();
    w.frame();
    w.frame();
    EXPECT_FALSE(ads->isShowingAd());
    EXPECT_EQ(w.scene().clock().holds, 0);
    EXPECT_FALSE(device->paused);
    EXPECT_GT(w.scene().clock().time, gameTime);
    EXPECT_EQ(w.scene().find("testAd"), nullptr);
    EXPECT_EQ(target.revives, 1);
}

TEST_F(sandbox_test, closing_early_gives_no_reward) {
    start();
    auto& target = w.scene().create("game").add_component<reward_target>();
    ads->showRewardAd(&target.object(), "revive");
    w.run(2);
    ASSERT_NE(overlay(), nullptr);
    overlay()->close();
    w.run(6);
    EXPECT_EQ(target.revives, 0);
    EXPECT_FALSE(ads->isShowingAd());
}

TEST_F(sandbox_test, loads_made_to_fail_are_retried_with_growing_waits) {
    start(true);
    EXPECT_FALSE(ads->rewardAdIsReady());
    EXPECT_EQ(ads->retryAttempt_r, 1);
    EXPECT_NEAR(ads->retryIn(ad_kind::rewarded), 2 - 0.5, 0.05);
    w.run(2 + 1.5); // retried after 2 s, failed again 1.5 s later
    EXPECT_EQ(ads->retryAttempt_r, 2);
}

TEST_F(sandbox_test, offline_loads_fail_until_the_network_is_back) {
    w.net.online = false;
    start();
    EXPECT_FALSE(ads->rewardAdIsReady());
    w.net.online = true;
    w.run(4);
    EXPECT_TRUE(ads->rewardAdIsReady());
    EXPECT_EQ(ads->retryAttempt_r, 0);
}

} // namespace
